/*
 * Exercises the commissioning layer on fixed lists of displays, with no real network except one
 * loopback search. checkChanges is run against a listing built from search replies and a plan of
 * changes, and each row's problems, overrides and target are compared. The tests also cover how a
 * report is compared with a target, the notes marking repeated or clashing listings, and the log
 * lines and failure texts in both languages. They also check the escaping of control characters,
 * the cap on kept search replies and the shared log file name. Tests that switch language switch
 * back to English, so later comparisons see English texts.
 */
#include "testdisplays.h"

#include "commissioning/changecheck.h"
#include "commissioning/changelog.h"
#include "commissioning/changeservice.h"
#include "commissioning/displaysearch.h"
#include "commissioning/listingnotes.h"
#include "commissioning/visibletext.h"
#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "devicelink/socketerror.h"
#include "devicelink/udpendpoint.h"
#include "ipaddress/addresschecks.h"
#include "ipaddress/macaddress.h"
#include "language/programlanguage.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QUdpSocket>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

SearchReply report(int last, const QString &ip, bool dhcp = false)
{
    SearchReply display;
    display.setMac(mac(last));
    display.setName(Cp936::encode(QStringLiteral("%1号梯").arg(last)));
    display.setIp(ip.toLatin1());
    display.setMask("255.255.255.0");
    display.setGateway("192.168.1.1");
    display.dhcp = dhcp;
    display.setModel("KRM-PWX");
    return display;
}

// Converts each reply through displayRecord in order, keeping repeats, so a display that answered
// twice is listed twice.
QList<DisplayRecord> records(const QList<SearchReply> &replies)
{
    QList<DisplayRecord> all;
    for (const SearchReply &reply : replies)
        all.append(displayRecord(reply));
    return all;
}

// Builds plan row `line` for the display with mac(last). A null ip, mask or gateway and an empty
// dhcp leave that field unset, so the target keeps the display's current value. `force` sets the
// row's own override.
DisplayChange change(int line, int last, const char *ip, const char *mask = nullptr,
                     const char *gateway = nullptr, std::optional<bool> dhcp = {}, bool force = false)
{
    DisplayChange change;
    change.line = line;
    change.mac = mac(last);
    if (ip)
        change.ip = address(ip);
    if (mask)
        change.mask = address(mask);
    if (gateway)
        change.gateway = address(gateway);
    change.dhcp = dhcp;
    change.force = force;
    return change;
}

// "kind" or "kind (override)" or "kind other", for a compact table.
QString described(const ChangeProblem &problem)
{
    QString text = ChangeProblem::keyword(problem.kind);
    if (!problem.otherMac.isEmpty())
        text += u' ' + QString::fromLatin1(MacAddress(problem.otherMac).text());
    // Only a line above zero is named; a clash with a display outside the plan names just its MAC.
    if (problem.otherLine > 0)
        text += QStringLiteral(" line %1").arg(problem.otherLine);
    // None adds nothing, so a problem that still holds the row back carries no bracketed override.
    switch (problem.overriddenBy) {
    case ChangeProblem::Override::AllowConflict:
        text += QStringLiteral(" (allow-conflict)");
        break;
    case ChangeProblem::Override::AllowUnusual:
        text += QStringLiteral(" (allow-unusual)");
        break;
    case ChangeProblem::Override::RowForce:
        text += QStringLiteral(" (force)");
        break;
    case ChangeProblem::Override::None:
        break;
    }
    return text;
}

} // namespace

// QtTest runs these slots in the order declared here, not the order of the definitions below. Each
// _data slot feeds its rows to the slot of the same name.
class TestCommissioning final : public QObject
{
    Q_OBJECT

private slots:
    void checkMarksEveryProblem_data();
    void checkMarksEveryProblem();
    void targetKeepsWhatTheChangeLeavesOut();
    void aDisplayAnsweringTwiceCountsOnce();
    void windowAndCommandLineShareOneLog();
    void checkGrowsLinearlyWithTheList();
    void reportShowsTarget_data();
    void reportShowsTarget();
    void listingMarksDuplicatesAndConflicts_data();
    void listingMarksDuplicatesAndConflicts();
    void listingNotesADisplayThatMoved();
    void leadingZerosAreTheSameAddress();
    void logLines();
    void logFailureTexts_data();
    void logFailureTexts();
    void socketFailureTextsInEitherLanguage();
    void visibleText_data();
    void visibleText();
    void searchKeepsAtMostItsCap();
};

// Each row picks one plan line from the fixed listing and plan built in checkMarksEveryProblem,
// sets the two global overrides, and gives the expected problems in order and whether the row may
// be sent.
void TestCommissioning::checkMarksEveryProblem_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("allowConflict");
    QTest::addColumn<bool>("allowUnusual");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<bool>("maySend");

    const QStringList none;
    QTest::newRow("fine") << 2 << false << false << none << true;
    QTest::newRow("no change") << 3 << false << false << none << true;
    QTest::newRow("unknown MAC") << 4 << true << true << QStringList{"not-listed"} << false;
    QTest::newRow("two planned with one IP, first")
        << 5 << false << false << QStringList{"same-address-twice 00-1A-2B-3C-4D-05 line 6"} << false;
    QTest::newRow("two planned with one IP, second, nothing overrides it")
        << 6 << true << true << QStringList{"same-address-twice 00-1A-2B-3C-4D-04 line 5"} << false;
    QTest::newRow("IP of a display outside the plan")
        << 7 << false << false << QStringList{"address-in-use 00-1A-2B-3C-4D-63"} << false;
    // allowConflict marks the clash as overridden and lets the row be sent.
    QTest::newRow("IP of a display outside the plan, allowed")
        << 7 << true << false << QStringList{"address-in-use 00-1A-2B-3C-4D-63 (allow-conflict)"} << true;
    QTest::newRow("network address") << 8 << false << false << QStringList{"not-usable-host"} << false;
    QTest::newRow("network address, allowed")
        << 8 << false << true << QStringList{"not-usable-host (allow-unusual)"} << true;
    QTest::newRow("gateway of another subnet")
        << 9 << false << false << QStringList{"gateway-outside-subnet"} << false;
    QTest::newRow("DHCP on, no dhcp value") << 10 << true << true << QStringList{"dhcp-not-given"} << false;
    QTest::newRow("DHCP on, dhcp 0 given") << 11 << false << false << none << true;
    // Two planned displays trading addresses take no address from each other.
    QTest::newRow("swap, first") << 12 << false << false << none << true;
    QTest::newRow("swap, second") << 13 << false << false << none << true;
    // A planned display that keeps its address holds it against another planned one.
    QTest::newRow("takes the address another keeps")
        << 14 << false << false << QStringList{"same-address-twice 00-1A-2B-3C-4D-0E line 15"} << false;
    QTest::newRow("keeps its address")
        << 15 << false << false << QStringList{"same-address-twice 00-1A-2B-3C-4D-0D line 14"} << false;
    QTest::newRow("no answer, bad planned address")
        << 16 << false << false << QStringList{"not-listed", "not-usable-host"} << false;
    QTest::newRow("this computer's address") << 17 << true << true << QStringList{"own-address"} << false;
    // The address a refused change leaves where it is.
    QTest::newRow("address of a refused display")
        << 18 << false << false << QStringList{"address-in-use 00-1A-2B-3C-4D-09"} << false;
    // Written with leading zeros by the display, the same address all the same.
    QTest::newRow("same address written otherwise")
        << 19 << false << false << QStringList{"address-in-use 00-1A-2B-3C-4D-62"} << false;
    QTest::newRow("row forced") << 20 << false << false
                                << QStringList{"gateway-outside-subnet (force)",
                                               "address-in-use 00-1A-2B-3C-4D-61 (force)"}
                                << true;
    QTest::newRow("row forced, one address twice")
        << 21 << false << false << QStringList{"same-address-twice 00-1A-2B-3C-4D-15 line 22"} << false;
    QTest::newRow("gateway 0.0.0.0 is none") << 23 << false << false << none << true;
    QTest::newRow("switch to DHCP") << 24 << false << false << none << true;
    QTest::newRow("no DHCP value reported, fixed address kept") << 25 << false << false << none << true;
    QTest::newRow("mask with holes") << 26 << false << false << QStringList{"mask-not-contiguous"} << false;
    // A name cut for the list would go back to the display with every request.
    QTest::newRow("cut name sent back") << 27 << true << true << QStringList{"name-cut"} << false;
    QTest::newRow("cut name, a new one given") << 28 << false << false << none << true;
}

// One listing and one plan serve every row. checkChanges runs once with the row's overrides, the
// result for the row's plan line is found, and its described problems and maySend are compared.
void TestCommissioning::checkMarksEveryProblem()
{
    QFETCH(int, line);
    QFETCH(bool, allowConflict);
    QFETCH(bool, allowUnusual);
    QFETCH(QStringList, problems);
    QFETCH(bool, maySend);

    QList<DisplayRecord> listed;
    // Display n sits at 192.168.1.(100+n), e.g. display 5 at .105. Display 3 is absent, display 16
    // is added below, and the rest have DHCP off.
    for (int last : {1, 2, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26})
        listed.append(record(last, qPrintable(QStringLiteral("192.168.1.%1").arg(100 + last))));
    // Displays 9 and 10 are on DHCP; display 16 reports no DHCP value at all.
    listed.append(record(9, "192.168.1.109", true));
    listed.append(record(10, "192.168.1.110", true));
    listed.append(record(16, "192.168.1.116", std::nullopt));
    listed.append(record(98, "192.168.001.098")); // not in the plan
    listed.append(record(99, "192.168.1.199"));   // not in the plan
    listed.append(record(97, "192.168.1.197"));   // not in the plan
    // Displays 27 and 28 carry a name ending in an ellipsis and marked nameCut, as a listing shows
    // a shortened name.
    for (int last : {27, 28}) {
        DisplayRecord cut = record(last, qPrintable(QStringLiteral("192.168.1.%1").arg(100 + last)));
        cut.name = "long name cut\xe2\x80\xa6";
        cut.nameCut = true;
        listed.append(cut);
    }
    DisplayChange renamed = change(28, 28, "192.168.1.228");
    renamed.name = QStringLiteral("三号梯");

    // Most plan lines sit one above their display's number, which is how the data rows above pair
    // a line with a display.
    DisplayChange named = change(2, 1, "192.168.1.201");
    named.name = QStringLiteral("大堂");
    // No address is given, so display 14 keeps .114 and only its name changes.
    DisplayChange unchanged = change(15, 14, nullptr);
    unchanged.name = QStringLiteral("新名");
    const QList<DisplayChange> changes = {
        named,
        change(3, 2, "192.168.1.102"),
        change(4, 3, "192.168.1.203"),
        change(5, 4, "192.168.1.50"),
        change(6, 5, "192.168.1.50"),
        change(7, 6, "192.168.1.199"),
        change(8, 7, "192.168.1.0"),
        change(9, 8, nullptr, nullptr, "192.168.2.1"),
        change(10, 9, "192.168.1.209"),
        change(11, 10, "192.168.1.210", nullptr, nullptr, false),
        change(12, 11, "192.168.1.112"),
        change(13, 12, "192.168.1.111"),
        change(14, 13, "192.168.1.114"),
        unchanged,
        change(16, 3 + 100, "10.0.0.255", "255.255.255.0", "10.0.0.1"),
        change(17, 15, "192.168.1.77"),
        change(18, 17, "192.168.1.109"), // display 9's (line 10), refused, so kept
        change(19, 18, "192.168.1.98"),
        change(20, 19, "192.168.1.197", nullptr, "10.0.0.1", {}, true),
        change(21, 20, "192.168.1.220", nullptr, nullptr, {}, true),
        change(22, 21, "192.168.1.220", nullptr, nullptr, {}, true),
        change(23, 23, nullptr, nullptr, "0.0.0.0"),
        change(24, 24, nullptr, nullptr, nullptr, true),
        change(25, 16, nullptr, nullptr, "192.168.1.1", false),
        change(26, 25, nullptr, "255.0.255.0"),
        change(27, 27, "192.168.1.227"),
        renamed,
    };
    const QList<DisplayChange> &plan = changes;

    CheckOptions options;
    options.allowConflict = allowConflict;
    options.allowUnusual = allowUnusual;
    options.ownAddresses = {address("192.168.1.77"), Ipv4Address::localHost()};
    const QList<CheckedChange> checked = checkChanges(listed, plan, options);
    // checkChanges returns one checked change for each plan row, whatever its problems.
    QCOMPARE(checked.size(), plan.size());
    const auto found = std::find_if(checked.cbegin(), checked.cend(),
                                    [&](const CheckedChange &c) { return c.change.line == line; });
    QVERIFY(found != checked.cend());
    QStringList described;
    for (const ChangeProblem &problem : found->problems)
        described.append(::described(problem));
    QCOMPARE(described, problems);
    QCOMPARE(found->maySend(), maySend);
}

// The target takes each field the change leaves out from the listed record. changeDescription
// writes each changed field as "field old -> new", joined by ", ", and "no change" when nothing
// differs.
void TestCommissioning::targetKeepsWhatTheChangeLeavesOut()
{
    // This display reports no DHCP value.
    const DisplayRecord current = record(1, "192.168.1.101", std::nullopt);
    const QList<CheckedChange> checked =
        checkChanges({current}, {change(2, 1, "10.0.0.5", nullptr, "0.0.0.0")}, {});
    const DisplayRecord &target = checked.first().target;
    QCOMPARE(target.ip, address("10.0.0.5"));
    QCOMPARE(target.mask, address("255.255.255.0"));
    QCOMPARE(target.gateway, Ipv4Address::any());
    QCOMPARE(target.name, current.name);
    // A display that reported no DHCP value is given a fixed address: "0".
    QCOMPARE(target.dhcp, std::optional<bool>(false));
    // dhcp going from unreported to false does not appear in the description, only ip and gateway
    // do.
    QCOMPARE(changeDescription(current, target),
             QStringLiteral("ip 192.168.1.101 -> 10.0.0.5, gateway 192.168.1.1 -> 0.0.0.0"));
    QVERIFY(checked.first().changesSomething());
    QCOMPARE(changeDescription(target, target), QStringLiteral("no change"));
}

void TestCommissioning::aDisplayAnsweringTwiceCountsOnce()
{
    // The same display listed twice must not look like two displays with one address.
    const QList<DisplayRecord> listed = {record(1, "192.168.1.101"), record(2, "192.168.1.102"),
                                         record(2, "192.168.1.102")};
    // Moving display 1 onto .102 gives one address-in-use naming display 2, not one for each of
    // its two listings.
    const QList<CheckedChange> checked = checkChanges(listed, {change(2, 1, "192.168.1.102")}, {});
    QCOMPARE(checked.first().problems.size(), 1);
    QCOMPARE(described(checked.first().problems.first()), QStringLiteral("address-in-use 00-1A-2B-3C-4D-02"));
    // Display 2 leaving .102 is not blocked by its own second listing.
    QVERIFY(checkChanges(listed, {change(2, 2, "192.168.1.150")}, {}).first().problems.isEmpty());
}

// Counts that grow with the square of the list betray a comparison of every pair: a plan of
// 20,000 rows all giving one address, against a search where 20,000 displays report it, and
// a chain of 20,000 changes each taking the address of the next, the last one's kept by a
// display outside the plan.
void TestCommissioning::checkGrowsLinearlyWithTheList()
{
    constexpr int Count = 20000;
    // Four fixed bytes followed by n's high and low bytes, so every n below 65536 gets its own
    // MAC; n = 300 ends in 0x01, 0x2C.
    const auto macOf = [](int n) { return QByteArray::fromHex("02000000") + char(n >> 8) + char(n & 0xFF); };
    QList<DisplayRecord> listed;
    QList<DisplayChange> sameAddress;
    QList<DisplayChange> chain;
    for (int n = 0; n < Count; ++n) {
        DisplayRecord display;
        display.mac = macOf(n);
        display.ip = Ipv4Address{0x0A000000u + quint32(n) + 1};
        display.mask = address("255.0.0.0");
        display.gateway = Ipv4Address::any();
        display.dhcp = false;
        listed.append(display);
        DisplayChange same;
        same.mac = display.mac;
        same.ip = address("10.200.0.1");
        same.line = n + 2;
        sameAddress.append(same);
        DisplayChange next = same;
        // Chain row n asks for the address of display n+1.
        next.ip = Ipv4Address{display.ip->value + 1};
        chain.append(next);
    }
    // The extra display holds the address after the last listed one, so the last chain row clashes
    // with a display outside the plan.
    DisplayRecord outside = listed.last();
    outside.mac = macOf(Count);
    outside.ip = Ipv4Address{outside.ip->value + 1};
    listed.append(outside);

    qsizetype problems = 0;
    for (const CheckedChange &checked : checkChanges(listed, sameAddress, {})) {
        QVERIFY(!checked.maySend());
        problems += checked.problems.size();
    }
    // Exactly one problem per row, Count in all: a row is not charged once for every other row
    // that gives the same address.
    QCOMPARE(problems, qsizetype(Count));

    const QList<CheckedChange> checked = checkChanges(listed, chain, {});
    problems = 0;
    for (const CheckedChange &change : checked) {
        QVERIFY(!change.maySend());
        problems += change.problems.size();
    }
    QCOMPARE(problems, qsizetype(Count));
    // The last row is refused for the outside display's address, so its display keeps its own,
    // which refuses the row before it, and so on back. The first row names display 1 and the last
    // names the outside display.
    QCOMPARE(checked.first().problems.first().otherMac, macOf(1));
    QCOMPARE(checked.last().problems.first().otherMac, outside.mac);
}

// Which values of a report are not what a change asked; a report that differs in none
// shows the change.
void TestCommissioning::reportShowsTarget_data()
{
    QTest::addColumn<DisplayRecord>("report");
    QTest::addColumn<DisplayRecord>("target");
    QTest::addColumn<ReportedValues>("differing");

    using Value = ReportedValue;
    const DisplayRecord target = record(1, "10.0.0.5");
    QTest::newRow("same") << target << target << ReportedValues();
    DisplayRecord other = target;
    other.ip = address("10.0.0.6");
    QTest::newRow("other ip") << other << target << ReportedValues(Value::Ip);
    other = target;
    other.name = "x";
    QTest::newRow("other name") << other << target << ReportedValues(Value::Name);
    other = target;
    other.dhcp.reset();
    // A report with no DHCP value does not count as differing on DHCP.
    QTest::newRow("no DHCP value reported") << other << target << ReportedValues();
    other.dhcp = true;
    QTest::newRow("on DHCP") << other << target << ReportedValues(Value::Dhcp);
    other = target;
    other.mask = address("255.255.0.0");
    other.gateway = Ipv4Address::any();
    // ReportedValue flags combine with |, so a report can differ in several values at once.
    QTest::newRow("other mask and no gateway") << other << target << (Value::Mask | Value::Gateway);
    DisplayRecord toDhcp = target;
    toDhcp.dhcp = true;
    other = record(1, "172.16.0.9", true);
    other.gateway = Ipv4Address::any();
    // Once the target asks for DHCP, the reported address, mask and gateway no longer count; only
    // dhcp itself does.
    QTest::newRow("switched to DHCP, whatever its addresses") << other << toDhcp << ReportedValues();
    other.dhcp = false;
    QTest::newRow("not switched to DHCP") << other << toDhcp << ReportedValues(Value::Dhcp);
    DisplayRecord noGateway = target;
    noGateway.gateway = Ipv4Address::any();
    other = target;
    other.gateway.reset();
    QTest::newRow("no gateway reported is 0.0.0.0") << other << noGateway << ReportedValues();
    QTest::newRow("0.0.0.0 is no gateway") << noGateway << other << ReportedValues();
}

void TestCommissioning::reportShowsTarget()
{
    QFETCH(DisplayRecord, report);
    QFETCH(DisplayRecord, target);
    QFETCH(ReportedValues, differing);
    // reportShows is true exactly when valuesNotShown is empty.
    QCOMPARE(valuesNotShown(report, target), differing);
    QCOMPARE(reportShows(report, target), !differing);
}

void TestCommissioning::listingMarksDuplicatesAndConflicts_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QString>("manyFirst");
    QTest::addColumn<QString>("manyLast");
    QTest::addColumn<QStringList>("three");

    // Each note belongs to a listing row, in listing order, and rows are numbered from 1; a row
    // with nothing to note gets an empty string.
    QTest::newRow("Chinese") << Language::Chinese
                             << QStringList{"", "IP冲突，与序号 4", "重复，同序号 1", "IP冲突，与序号 2", ""}
                             << "IP冲突，与序号 2、3、4等39台设备"
                             << "IP冲突，与序号 1、2、3等39台设备"
                             << QStringList{"IP冲突，与序号 2、3", "IP冲突，与序号 1、3",
                                            "IP冲突，与序号 1、2"};
    QTest::newRow("English") << Language::English
                             << QStringList{"", "IP conflict with number 4", "listed again, as number 1",
                                            "IP conflict with number 2", ""}
                             << "IP conflict with number 2, 3, 4 … (39 displays)"
                             << "IP conflict with number 1, 2, 3 … (39 displays)"
                             << QStringList{"IP conflict with number 2, 3", "IP conflict with number 1, 3",
                                            "IP conflict with number 1, 2"};
}

void TestCommissioning::listingMarksDuplicatesAndConflicts()
{
    QFETCH(Language, language);
    QFETCH(QStringList, notes);
    QFETCH(QString, manyFirst);
    QFETCH(QString, manyLast);
    QFETCH(QStringList, three);
    // useLanguage changes the texts for the rest of the process, hence the reset to English at the
    // end.
    useLanguage(language);

    // Display 3 writes the address of display 2 with leading zeros: the same address.
    const QList<SearchReply> reports = {report(1, "192.168.1.101"), report(2, "192.168.1.150"),
                                        report(1, "192.168.1.101"), report(3, "192.168.001.150"),
                                        report(4, "192.168.1.104")};
    // Row 3 repeats display 1 and is noted as listed again, not as a clash with row 1. Rows 2 and
    // 4 clash because .150 and .001.150 are one address; rows 1 and 5 get nothing.
    QCOMPARE(listingNotes(records(reports)), notes);

    // Forty displays on one factory address: a few numbers and the count, not 39 notes.
    QList<SearchReply> factory;
    for (int i = 1; i <= 40; ++i)
        factory.append(report(i, "192.168.1.254"));
    // Each of 40 displays on one address names the first three others and then the count of 39,
    // the displays other than itself.
    const QStringList many = listingNotes(records(factory));
    QCOMPARE(many.first(), manyFirst);
    QCOMPARE(many.last(), manyLast);
    // With three displays every other one is named, with no count.
    QCOMPARE(listingNotes(records(factory.first(3))), three);
    useLanguage(Language::English);
}

// Every kind of log failure, word for word, in either language.
void TestCommissioning::logFailureTexts_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<ChangeLogFailure>("failure");
    QTest::addColumn<QString>("text");

    using Kind = ChangeLogFailure::Kind;
    // FolderNotMade carries no system message. The other two kinds append the system's text
    // unchanged in either language.
    const ChangeLogFailure noFolder{Kind::FolderNotMade, u"/x/changes.log"_s};
    const ChangeLogFailure notOpened{Kind::CannotOpen, u"/x/changes.log"_s, u"Permission denied"_s};
    const ChangeLogFailure notLogged{Kind::NotLogged, u"/x/changes.log"_s, u"No space left on device"_s};
    QTest::newRow("no folder, English")
        << Language::English << noFolder
        << u"/x/changes.log cannot be opened for appending: its folder cannot be made"_s;
    QTest::newRow("not opened, English")
        << Language::English << notOpened
        << u"/x/changes.log cannot be opened for appending: Permission denied"_s;
    QTest::newRow("not logged, English")
        << Language::English << notLogged
        << u"/x/changes.log: the change was not logged: No space left on device"_s;
    QTest::newRow("no folder, Chinese")
        << Language::Chinese << noFolder << u"无法打开 /x/changes.log 追加记录：无法创建其所在的文件夹"_s;
    QTest::newRow("not opened, Chinese")
        << Language::Chinese << notOpened << u"无法打开 /x/changes.log 追加记录：Permission denied"_s;
    QTest::newRow("not logged, Chinese")
        << Language::Chinese << notLogged << u"/x/changes.log：修改未记入记录：No space left on device"_s;
}

void TestCommissioning::logFailureTexts()
{
    QFETCH(Language, language);
    QFETCH(ChangeLogFailure, failure);
    QFETCH(QString, text);
    useLanguage(language);
    QCOMPARE(changeLogFailureText(failure), text);
    useLanguage(Language::English);
}

// The system's words for a failed send read the same in the window and the command line,
// whichever language they use.
void TestCommissioning::socketFailureTextsInEitherLanguage()
{
    // The expected texts are the same for both languages, so the system's words are never
    // translated.
    for (const Language language : {Language::Chinese, Language::English}) {
        useLanguage(language);
        QCOMPARE(socketFailureText(SocketFailure::socketError(10051)),
                 u"Socket Error # 10051\r\nNetwork is unreachable."_s);
        QCOMPARE(socketFailureText(SocketFailure::addressInUse()),
                 u"Could not bind socket. Address and port are already in use."_s);
    }
    useLanguage(Language::English);
}

// A display that answers again from another's address shares it, as the window marks it:
// both are noted, the display by the number of its first listing.
void TestCommissioning::listingNotesADisplayThatMoved()
{
    // Display 1 answers first from .10 and then from .20, which display 2 holds. Its second row
    // carries both notes, joined by "; ".
    const QList<SearchReply> moved = {report(1, "192.168.1.10"), report(2, "192.168.1.20"),
                                      report(1, "192.168.1.20")};
    QCOMPARE(listingNotes(records(moved)),
             (QStringList{"", "IP conflict with number 1",
                          "listed again, as number 1; IP conflict with number 2"}));
}

// The window marks these two as a conflict; the listings and the change checks agree.
void TestCommissioning::leadingZerosAreTheSameAddress()
{
    const QList<SearchReply> reports = {report(1, "192.168.1.10"), report(2, "192.168.001.010")};
    QCOMPARE(listingNotes(records(reports)),
             (QStringList{"IP conflict with number 2", "IP conflict with number 1"}));

    // A display given the address that another one reports with leading zeros conflicts.
    const QList<SearchReply> listed = {report(2, "192.168.001.010"), report(3, "192.168.1.3")};
    // Display 3 planned onto .10 clashes with display 2, which is listed as 192.168.001.010.
    const QList<CheckedChange> checked = checkChanges(records(listed), {change(2, 3, "192.168.1.10")}, {});
    QStringList found;
    for (const ChangeProblem &problem : checked.first().problems)
        found.append(described(problem));
    QCOMPARE(found, QStringList{"address-in-use 00-1A-2B-3C-4D-02"});
    // A display that reports its planned address with leading zeros has it already.
    const DisplayRecord current = displayRecord(report(4, "192.168.001.010"));
    // Display 4 already reports the planned .10 with leading zeros, so the change alters nothing
    // and the report shows the target.
    const CheckedChange unchanged = checkChanges({current}, {change(2, 4, "192.168.1.10")}, {}).first();
    QVERIFY(!unchanged.changesSomething());
    QVERIFY(reportShows(current, unchanged.target));
}

void TestCommissioning::logLines()
{
    // A fixed time with a +08:00 offset, so the ISO timestamp in each line is known.
    const QDateTime time(QDate(2026, 12, 17), QTime(5, 30, 1), QTimeZone(8 * 3600));
    const DisplayRecord current = record(1, "192.168.1.101");
    // A name that would forge a line of its own.
    DisplayChange renamed = change(2, 1, "10.0.0.5");
    // Log fields are split by tabs and lines by line breaks. The expected line shows the newline,
    // tab and ESC turned into the visible symbols U+240A, U+2409 and U+241B.
    renamed.name = QStringLiteral("a\n2026\tforged\x1b[31m");
    const CheckedChange checked = checkChanges({current}, {renamed}, {}).first();
    QCOMPARE(
        sentLogLine(time, checked),
        QStringLiteral("2026-12-17T05:30:01+08:00\t00-1A-2B-3C-4D-01\tip 192.168.1.101 -> 10.0.0.5, name "
                       "\"1号梯\" -> \"a\u240A2026\u2409forged\u241B[31m\"\tsent"));
    ChangeOutcome outcome;
    outcome.mac = mac(1);
    outcome.kind = ChangeOutcome::Kind::AnsweredOther;
    outcome.reported = current;
    // An outcome line has five tab-separated fields: time, MAC, change, outcome keyword, and the
    // values the display reported.
    const QStringList fields = outcomeLogLine(time, checked, outcome).split(u'\t');
    QCOMPARE(fields.size(), 5);
    QCOMPARE(fields[3], QStringLiteral("answered-other"));
    QCOMPARE(fields[4],
             QStringLiteral("ip 192.168.1.101, mask 255.255.255.0, gateway 192.168.1.1, dhcp 0, name "
                            "\"1号梯\""));
    // Left out of a run: the change it would have made, and why it was held back.
    QCOMPARE(notSentLogLine(time, checked).split(u'\t').mid(2),
             (QStringList{fields[2], QStringLiteral("not-sent"), QStringLiteral("gateway-outside-subnet")}));
    // A restart line holds the time, the MAC, the word "restart" and the given text.
    QCOMPARE(restartLogLine(time, mac(1), QStringLiteral("restarted")),
             QStringLiteral("2026-12-17T05:30:01+08:00\t00-1A-2B-3C-4D-01\trestart\trestarted"));
}

void TestCommissioning::visibleText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("visible");
    // C0 controls and DEL become visible symbols (U+2400 plus the code; DEL is U+2421). C1 and
    // bidirectional controls become <U+XXXX>.
    QTest::newRow("plain") << QStringLiteral("1号梯 lobby") << QStringLiteral("1号梯 lobby");
    // The length 8 is passed so the embedded NUL stays in the string instead of ending it.
    QTest::newRow("NUL, LF, TAB, ESC")
        << QString::fromUtf16(u"a\0b\nc\td\x1b", 8) << QString::fromUtf16(u"a\u2400b\u240Ac\u2409d\u241B");
    QTest::newRow("DEL") << QString::fromUtf16(u"a\x7f") << QString::fromUtf16(u"a\u2421");
    QTest::newRow("C1") << QString::fromUtf16(u"a\u0085\u009b") << QStringLiteral("a<U+0085><U+009B>");
    QTest::newRow("bidirectional controls")
        << QString::fromUtf16(u"\u202Eabc\u2066") << QStringLiteral("<U+202E>abc<U+2066>");
}

void TestCommissioning::visibleText()
{
    QFETCH(QString, text);
    QFETCH(QString, visible);
    QCOMPARE(quenvo::visibleText(text), visible);
}

// A flood of replies cannot take the memory of a search: past its cap, replies are counted
// and neither kept nor handed on.
void TestCommissioning::searchKeepsAtMostItsCap()
{
    // A socket on a free loopback port sends the display replies to the endpoint.
    QUdpSocket displays;
    QVERIFY(displays.bind(QHostAddress::LocalHost, 0));
    UdpEndpoint endpoint(Ipv4Address::localHost(), 0, Ipv4Address::localHost(), displays.localPort());
    QCOMPARE(endpoint.open(), SocketOutcome());
    constexpr int Cap = 3;
    constexpr int Sent = 5;
    // All five replies are queued at the endpoint before the search starts.
    for (int display = 1; display <= Sent; ++display)
        displays.writeDatagram(buildDeviceFrame(mac(display), R"({"CMD":"ReSearch","DevInfo":{}})"),
                               QHostAddress::LocalHost, endpoint.localPort());
    DisplaySearch search(endpoint, Cap);
    int signalled = 0;
    connect(&search, &DisplaySearch::reportReceived, this, [&] { ++signalled; });
    QSignalSpy finished(&search, &DisplaySearch::finished);
    // finished.wait gives the search up to ten seconds to end.
    QCOMPARE(search.start(1000), SocketOutcome());
    QVERIFY(finished.wait(10000));
    QCOMPARE(search.reports().size(), Cap);
    QCOMPARE(signalled, Cap);
    // The three kept replies are signalled once each; the other two are only counted.
    QCOMPARE(search.repliesNotKept(), Sent - Cap);
}

// The window and the command line name themselves differently; their changes go to one log.
void TestCommissioning::windowAndCommandLineShareOneLog()
{
    // These names belong to the whole process, so they are saved here and put back before
    // comparing.
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName(QStringLiteral("Quenvo"));
    QCoreApplication::setApplicationName(QStringLiteral("Quenvo"));
    // The two pairs of names the window and the command line use must yield one path ending in
    // /quenvo/changes.log.
    const QString windows = ChangeLog::defaultFileName();
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("quenvo"));
    const QString commandLines = ChangeLog::defaultFileName();
    QCoreApplication::setOrganizationName(organization);
    QCoreApplication::setApplicationName(application);
    QCOMPARE(windows, commandLines);
    QVERIFY2(windows.endsWith(u"/quenvo/changes.log"), qPrintable(windows));
}

QTEST_GUILESS_MAIN(TestCommissioning)
#include "test_commissioning.moc"
