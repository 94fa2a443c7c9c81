#include "commissioning/listingnotes.h"
#include "commissioning/macaddress.h"
#include "commissioning/plannedchange.h"
#include "commissioning/verification.h"
#include "devicelink/codepage936.h"
#include "language/programlanguage.h"

#include <QTest>
#include <QTimeZone>

using namespace quenvo;

namespace {

QByteArray mac(int last)
{
    return QByteArray::fromHex("001A2B3C4D") + char(last);
}

SearchReply report(int last, const QString &ip, bool dhcp = false)
{
    SearchReply display;
    display.mac = mac(last);
    display.name = Cp936::encode(QStringLiteral("%1号梯").arg(last));
    display.ip = ip.toLatin1();
    display.mask = "255.255.255.0";
    display.gateway = "192.168.1.1";
    display.dhcp = dhcp;
    display.model = "KRM-PWX";
    return display;
}

QList<DisplayRecord> records(const QList<SearchReply> &replies)
{
    QList<DisplayRecord> all;
    for (const SearchReply &reply : replies)
        all.append(displayRecord(reply));
    return all;
}

PlanRow planRow(int line, int last, std::optional<QString> ip, std::optional<QString> mask = {},
                std::optional<QString> gateway = {}, std::optional<QString> name = {})
{
    return {line, mac(last), {std::move(ip), std::move(mask), std::move(gateway), std::move(name)}};
}

QString kindName(const PlanProblem &problem)
{
    switch (problem.kind) {
    case PlanProblem::Kind::NoAnswer:
        return QStringLiteral("no answer");
    case PlanProblem::Kind::DhcpOn:
        return QStringLiteral("dhcp");
    case PlanProblem::Kind::SameIpInPlan:
        return QStringLiteral("same ip as line ") + problem.other;
    case PlanProblem::Kind::IpUsedOutsidePlan:
        return QStringLiteral("ip used by ") + problem.other;
    case PlanProblem::Kind::Address:
        return QStringLiteral("address: ") + addressProblemText(problem.addressProblem);
    }
    return {};
}

} // namespace

class TestCommissioning final : public QObject
{
    Q_OBJECT

private slots:
    void parseMac_data();
    void parseMac();
    void dryRunMarksEveryProblem_data();
    void dryRunMarksEveryProblem();
    void plannedSettingsKeepWhatThePlanLeavesOut();
    void aDisplayAnsweringTwiceCountsOnce();
    void listingMarksDuplicatesAndConflicts_data();
    void listingMarksDuplicatesAndConflicts();
    void leadingZerosAreTheSameAddress();
    void changeLogLine();
};

void TestCommissioning::parseMac_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes"); // empty: no MAC address

    const QByteArray bytes = QByteArray::fromHex("001A2B3C4D5E");
    QTest::newRow("dashes") << "00-1A-2B-3C-4D-5E" << bytes;
    QTest::newRow("colons, lower case") << "00:1a:2b:3c:4d:5e" << bytes;
    QTest::newRow("twelve digits") << "001a2B3C4d5E" << bytes;
    QTest::newRow("blanks around") << " 00-1A-2B-3C-4D-5E\t" << bytes;
    QTest::newRow("mixed separators") << "00-1A:2B-3C-4D-5E" << QByteArray();
    QTest::newRow("five groups") << "00-1A-2B-3C-4D" << QByteArray();
    QTest::newRow("seven groups") << "00-1A-2B-3C-4D-5E-6F" << QByteArray();
    QTest::newRow("eleven digits") << "001A2B3C4D5" << QByteArray();
    QTest::newRow("not hexadecimal") << "00-1A-2B-3C-4D-5G" << QByteArray();
    QTest::newRow("one-digit group") << "0-1A-2B-3C-4D-5E" << QByteArray();
    QTest::newRow("dots") << "001A.2B3C.4D5E" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
}

void TestCommissioning::parseMac()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(quenvo::parseMac(text).value_or(QByteArray()), bytes);
}

void TestCommissioning::dryRunMarksEveryProblem_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QStringList>("problems");

    QTest::newRow("fine") << 2 << QStringList{};
    QTest::newRow("no change") << 3 << QStringList{};
    QTest::newRow("unknown MAC") << 4 << QStringList{"no answer"};
    QTest::newRow("two planned with one IP, first") << 5 << QStringList{"same ip as line 6"};
    QTest::newRow("two planned with one IP, second") << 6 << QStringList{"same ip as line 5"};
    QTest::newRow("IP of a display outside the plan") << 7 << QStringList{"ip used by 00-1A-2B-3C-4D-63"};
    QTest::newRow("network address") << 8
                                     << QStringList{"address: " +
                                                    addressProblemText(AddressProblem::NotUsableHost)};
    QTest::newRow("gateway of another subnet")
        << 9 << QStringList{"address: " + addressProblemText(AddressProblem::GatewayOutsideSubnet)};
    QTest::newRow("DHCP on") << 10 << QStringList{"dhcp"};
    // Two planned displays trading addresses take no address from each other.
    QTest::newRow("swap, first") << 11 << QStringList{};
    QTest::newRow("swap, second") << 12 << QStringList{};
    // A planned display that keeps its address holds it against another planned one.
    QTest::newRow("takes the address another keeps") << 13 << QStringList{"same ip as line 14"};
    QTest::newRow("keeps its address") << 14 << QStringList{"same ip as line 13"};
    QTest::newRow("no answer, bad planned address")
        << 15 << QStringList{"no answer", "address: " + addressProblemText(AddressProblem::NotUsableHost)};
}

void TestCommissioning::dryRunMarksEveryProblem()
{
    QFETCH(int, line);
    QFETCH(QStringList, problems);

    const QList<SearchReply> reports = {
        report(1, "192.168.1.101"),  report(2, "192.168.1.102"),       report(4, "192.168.1.104"),
        report(5, "192.168.1.105"),  report(6, "192.168.1.106"),       report(7, "192.168.1.107"),
        report(8, "192.168.1.108"),  report(9, "192.168.1.109", true), report(10, "192.168.1.110"),
        report(11, "192.168.1.111"), report(12, "192.168.1.112"),      report(13, "192.168.1.113"),
        report(99, "192.168.1.199"), // not in the plan
    };
    const QList<PlanRow> plan = {
        planRow(2, 1, "192.168.1.201", {}, {}, QStringLiteral("大堂")),
        planRow(3, 2, "192.168.1.102"),
        planRow(4, 3, "192.168.1.203"),
        planRow(5, 4, "192.168.1.50"),
        planRow(6, 5, "192.168.1.50"),
        planRow(7, 6, "192.168.1.199"),
        planRow(8, 7, "192.168.1.0"),
        planRow(9, 8, {}, {}, "192.168.2.1"),
        planRow(10, 9, "192.168.1.209"),
        planRow(11, 10, "192.168.1.111"),
        planRow(12, 11, "192.168.1.110"),
        planRow(13, 12, "192.168.1.113"),
        planRow(14, 13, {}, {}, {}, QStringLiteral("新名")),
        planRow(15, 14, "10.0.0.255", "255.255.255.0", "10.0.0.1"),
    };

    const QList<PlannedChange> changes = comparePlan(plan, reports);
    QCOMPARE(changes.size(), plan.size());
    const PlannedChange &change = changes[line - 2];
    QCOMPARE(change.row.line, line);
    QStringList found;
    for (const PlanProblem &problem : change.problems)
        found.append(kindName(problem));
    QCOMPARE(found, problems);
    QCOMPARE(change.mayBeSent(false), problems.isEmpty());
    // Only a display that answered can be forced.
    QCOMPARE(change.mayBeSent(true), !problems.contains(QStringLiteral("no answer")));
}

void TestCommissioning::plannedSettingsKeepWhatThePlanLeavesOut()
{
    SearchReply current = report(1, "192.168.1.101", true);
    const NetworkSettings target =
        plannedSettings(current, {QStringLiteral("10.0.0.5"), {}, QStringLiteral("0.0.0.0"), {}});
    QCOMPARE(target.ipAddress, QStringLiteral("10.0.0.5"));
    QCOMPARE(target.subnetMask, QStringLiteral("255.255.255.0"));
    QCOMPARE(target.gateway, QStringLiteral("0.0.0.0"));
    QCOMPARE(target.deviceName, QStringLiteral("1号梯"));
    QVERIFY(target.dhcp);
    QCOMPARE(changeDescription(current, target),
             QStringLiteral("ip 192.168.1.101 -> 10.0.0.5, gateway 192.168.1.1 -> 0.0.0.0"));
    QVERIFY(!reportShows(current, target));
    current.ip = target.ipAddress.toLatin1();
    current.gateway = target.gateway.toLatin1();
    QVERIFY(reportShows(current, target));
    QCOMPARE(changeDescription(current, target), QStringLiteral("no change"));
}

void TestCommissioning::aDisplayAnsweringTwiceCountsOnce()
{
    // The same display listed twice must not look like two displays with one address.
    const QList<SearchReply> reports = {report(1, "192.168.1.101"), report(2, "192.168.1.102"),
                                        report(2, "192.168.1.102")};
    const QList<PlannedChange> changes = comparePlan({planRow(2, 1, "192.168.1.102")}, reports);
    QCOMPARE(changes.first().problems.size(), 1);
    QCOMPARE(kindName(changes.first().problems.first()), QStringLiteral("ip used by 00-1A-2B-3C-4D-02"));
    QVERIFY(comparePlan({planRow(2, 2, "192.168.1.150")}, reports).first().problems.isEmpty());
}

void TestCommissioning::listingMarksDuplicatesAndConflicts_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QString>("manyFirst");
    QTest::addColumn<QString>("manyLast");
    QTest::addColumn<QStringList>("three");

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
    useLanguage(language);

    const QList<SearchReply> reports = {report(1, "192.168.1.101"), report(2, "192.168.1.150"),
                                        report(1, "192.168.1.101"), report(3, "192.168.1.150"),
                                        report(4, "192.168.1.104")};
    QCOMPARE(listingNotes(records(reports)), notes);

    // Forty displays on one factory address: a few numbers and the count, not 39 notes.
    QList<SearchReply> factory;
    for (int i = 1; i <= 40; ++i)
        factory.append(report(i, "192.168.1.254"));
    const QStringList many = listingNotes(records(factory));
    QCOMPARE(many.first(), manyFirst);
    QCOMPARE(many.last(), manyLast);
    QCOMPARE(listingNotes(records(factory.first(3))), three);
    useLanguage(Language::English);
}

// The window marks these two as a conflict; the listings and the plan comparison agree.
void TestCommissioning::leadingZerosAreTheSameAddress()
{
    const QList<SearchReply> reports = {report(1, "192.168.1.10"), report(2, "192.168.001.010")};
    QCOMPARE(listingNotes(records(reports)),
             (QStringList{"IP conflict with number 2", "IP conflict with number 1"}));
    const QList<PlannedChange> changes = comparePlan({planRow(2, 3, "192.168.1.10")}, reports);
    QStringList found;
    for (const PlanProblem &problem : changes.first().problems)
        found.append(kindName(problem));
    found.sort();
    QCOMPARE(found,
             (QStringList{"ip used by 00-1A-2B-3C-4D-01", "ip used by 00-1A-2B-3C-4D-02", "no answer"}));
    // A display that reports its planned address with leading zeros has it already.
    SearchReply current = report(4, "192.168.001.010");
    const PlannedChange unchanged = comparePlan({planRow(2, 4, "192.168.1.10")}, {current}).first();
    QVERIFY(!unchanged.changesAddress());
    QVERIFY(reportShows(current, unchanged.target));
}

void TestCommissioning::changeLogLine()
{
    const QDateTime time(QDate(2026, 12, 17), QTime(5, 30, 1), QTimeZone(8 * 3600));
    QCOMPARE(quenvo::changeLogLine(time, "00-1A-2B-3C-4D-5E", "ip 192.168.1.101 -> 10.0.0.5", "verified"),
             QStringLiteral(
                 "2026-12-17T05:30:01+08:00\t00-1A-2B-3C-4D-5E\tip 192.168.1.101 -> 10.0.0.5\tverified"));
}

QTEST_GUILESS_MAIN(TestCommissioning)
#include "test_commissioning.moc"
