/*
 * Tests how a batch of chosen displays is given addresses and how each display's state text is
 * formed. assignBatchAddresses walks upward from a start address, skipping the gateway, the
 * machine's own addresses and addresses held by listed displays outside the batch.
 * proposeBatchSettings picks start, mask and gateway from the chosen displays' reported settings.
 * The DisplayStates tests take a set of displays through waiting, refused, restarted and not-sent
 * states. They also check the text that names reported values which differ from those sent.
 */
#include "testdisplays.h"

#include "commissioning/batchaddresses.h"
#include "commissioning/displaystates.h"
#include "devicelink/codepage936.h"

#include <QTest>

using namespace quenvo;

namespace {

// Builds a record with fixed settings and DHCP off; each address is stored exactly as readAddress
// returns it.
DisplayRecord display(int last, const char *ip, const char *mask = "255.255.255.0",
                      const char *gateway = "192.168.1.1")
{
    DisplayRecord record;
    record.mac = mac(last);
    record.ip = readAddress(ip);
    record.mask = readAddress(mask);
    record.gateway = readAddress(gateway);
    record.dhcp = false;
    return record;
}

// Turns results into text, so a failing comparison prints readable addresses.
QStringList texts(const QList<Ipv4Address> &addresses)
{
    QStringList list;
    for (const Ipv4Address a : addresses)
        list.append(a.toString());
    return list;
}

} // namespace

// Lets the optional problem be stored in a test data column.
Q_DECLARE_METATYPE(std::optional<BatchRangeProblem>)

class TestBatchAddresses final : public QObject
{
    Q_OBJECT

private slots:
    void assignsAddresses_data();
    void assignsAddresses();
    void proposesSettings_data();
    void proposesSettings();
    void statesStayWithTheirDisplay();
    void answeredOtherNamesWhatDiffers();
};

void TestBatchAddresses::assignsAddresses_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<int>("chosenCount"); // displays 1.. chosen, in this order
    QTest::addColumn<QStringList>("own");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<std::optional<BatchRangeProblem>>("problem");

    // Listed beside the chosen ones: display 100 at .12 (outside the batch) and chosen display
    // 1 at .10, 2 at .11, 3 at .13, 4 at .14.
    const std::optional<BatchRangeProblem> none;
    // Nothing from .20 upward is held, so three hosts in a row are given.
    QTest::newRow("consecutive from the start")
        << "192.168.1.20"
        << "255.255.255.0"
        << "192.168.1.1" << 3 << QStringList{} << QStringList{"192.168.1.20", "192.168.1.21", "192.168.1.22"}
        << none;
    // Addresses held by chosen displays are given out again; only .12, held by display 100 outside
    // the batch, is skipped, which yields .10, .11, .13, .14.
    QTest::newRow("a display outside the batch keeps its address")
        << "192.168.1.10"
        << "255.255.255.0"
        << "192.168.1.1" << 4 << QStringList{}
        << QStringList{"192.168.1.10", "192.168.1.11", "192.168.1.13", "192.168.1.14"} << none;
    // The start .1 is free, .2 is the gateway and .3 is an own address, so .4 and .5 follow.
    QTest::newRow("gateway and own address skipped")
        << "192.168.1.1"
        << "255.255.255.0"
        << "192.168.1.2" << 3 << QStringList{"192.168.1.3"}
        << QStringList{"192.168.1.1", "192.168.1.4", "192.168.1.5"} << none;
    // .254 is the last host before the broadcast .255, so exactly three fit.
    QTest::newRow("range ends at the last host")
        << "192.168.1.252"
        << "255.255.255.0"
        << "0.0.0.0" << 3 << QStringList{} << QStringList{"192.168.1.252", "192.168.1.253", "192.168.1.254"}
        << none;
    // Only .253 and .254 fit before .255, and a short range returns no addresses at all rather
    // than a partial list.
    QTest::newRow("broadcast address never given") << "192.168.1.253"
                                                   << "255.255.255.0"
                                                   << "0.0.0.0" << 3 << QStringList{} << QStringList{}
                                                   << std::optional(BatchRangeProblem::TooFewAddresses);
    // Hosts .9 to .14: the gateway, the own address and display 100's leave three.
    QTest::newRow("skipped addresses count against the range")
        << "192.168.1.9"
        << "255.255.255.248"
        << "192.168.1.9" << 4 << QStringList{"192.168.1.13"} << QStringList{}
        << std::optional(BatchRangeProblem::TooFewAddresses);
    // The network address is refused as a start before any address is walked.
    QTest::newRow("network address as start") << "192.168.1.0"
                                              << "255.255.255.0"
                                              << "0.0.0.0" << 1 << QStringList{} << QStringList{}
                                              << std::optional(BatchRangeProblem::StartNotUsable);
    // A broken mask is reported as its own problem, not as an unusable start.
    QTest::newRow("mask with a hole") << "192.168.1.20"
                                      << "255.0.255.0"
                                      << "0.0.0.0" << 1 << QStringList{} << QStringList{}
                                      << std::optional(BatchRangeProblem::MaskNotContiguous);
    // Both the /31 and /32 rows show that a start in a subnet with no usable host is reported as
    // StartNotUsable.
    QTest::newRow("a /31 holds no host for a display") << "10.0.0.4"
                                                       << "255.255.255.254"
                                                       << "0.0.0.0" << 2 << QStringList{} << QStringList{}
                                                       << std::optional(BatchRangeProblem::StartNotUsable);
    QTest::newRow("a /32 holds no host for a display") << "10.0.0.4"
                                                       << "255.255.255.255"
                                                       << "0.0.0.0" << 1 << QStringList{} << QStringList{}
                                                       << std::optional(BatchRangeProblem::StartNotUsable);
    // The last host of 128.0.0.0/1 is 255.255.255.254: the walk ends there, never wraps.
    QTest::newRow("top of the address space ends the walk")
        << "255.255.255.253"
        << "128.0.0.0"
        << "0.0.0.0" << 3 << QStringList{} << QStringList{}
        << std::optional(BatchRangeProblem::TooFewAddresses);
}

void TestBatchAddresses::assignsAddresses()
{
    QFETCH(QString, start);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(int, chosenCount);
    QFETCH(QStringList, own);
    QFETCH(QStringList, expected);
    QFETCH(std::optional<BatchRangeProblem>, problem);

    // Display 100 sits between chosen displays, so its place in the list does not decide what is
    // skipped; the chosen order is 1 to chosenCount.
    const QList<DisplayRecord> listed = {display(1, "192.168.1.10"), display(100, "192.168.1.12"),
                                         display(2, "192.168.1.11"), display(3, "192.168.1.13"),
                                         display(4, "192.168.1.14")};
    QList<QByteArray> chosen;
    for (int i = 1; i <= chosenCount; ++i)
        chosen.append(mac(i));
    QList<Ipv4Address> ownAddresses;
    for (const QString &text : own)
        ownAddresses.append(address(text.toLatin1()));
    const BatchSettings settings{address(start.toLatin1()), address(mask.toLatin1()),
                                 address(gateway.toLatin1())};

    // Every row with a problem expects an empty address list.
    const BatchAddresses result = assignBatchAddresses(settings, chosen, listed, ownAddresses);
    QCOMPARE(result.problem, problem);
    QCOMPARE(texts(result.addresses), expected);
}

void TestBatchAddresses::proposesSettings_data()
{
    QTest::addColumn<QList<DisplayRecord>>("chosen");
    QTest::addColumn<std::optional<BatchSettings>>("expected");

    // The start is the lowest reported address, .20, not that of the first chosen display, .30.
    QTest::newRow("common subnet") << QList{display(1, "192.168.1.30"), display(2, "192.168.1.20"),
                                            display(3, "192.168.1.25")}
                                   << std::optional(BatchSettings{address("192.168.1.20"),
                                                                  address("255.255.255.0"),
                                                                  address("192.168.1.1")});
    // Two of three in 10.0.0.0/8: that subnet, its start among those two only.
    QTest::newRow("most displays' subnet")
        << QList{display(1, "192.168.1.5"), display(2, "10.0.0.9", "255.0.0.0", "10.0.0.1"),
                 display(3, "10.0.0.7", "255.0.0.0", "10.0.0.1")}
        << std::optional(BatchSettings{address("10.0.0.7"), address("255.0.0.0"), address("10.0.0.1")});
    QTest::newRow("gateway outside the subnet not proposed")
        << QList{display(1, "192.168.1.5", "255.255.255.0", "10.0.0.1")}
        << std::optional(BatchSettings{address("192.168.1.5"), address("255.255.255.0"), address("0.0.0.0")});
    // A DHCP display with no reported address gives no proposal at all.
    DisplayRecord onDhcp;
    onDhcp.mac = mac(9);
    onDhcp.dhcp = true;
    QTest::newRow("nothing reported") << QList{onDhcp} << std::optional<BatchSettings>();
}

void TestBatchAddresses::proposesSettings()
{
    QFETCH(QList<DisplayRecord>, chosen);
    QFETCH(std::optional<BatchSettings>, expected);
    QCOMPARE(proposeBatchSettings(chosen), expected);
}

void TestBatchAddresses::statesStayWithTheirDisplay()
{
    DisplayStates states;
    // The second argument picks the wait text: false gives the waiting-for-confirmation text, true
    // the waiting-for-restart text.
    states.setAwaiting(mac(1), false);
    states.setAwaiting(mac(2), true);
    QCOMPARE(states.text(mac(1)), QStringLiteral("等待确认…"));
    QCOMPARE(states.text(mac(2)), QStringLiteral("等待重启…"));
    // A display never set has an empty text.
    QVERIFY(states.text(mac(3)).isEmpty());
    // Still waiting, or never asked: nothing to try again.
    QVERIFY(!states.isUnconfirmed(mac(1)) && !states.isUnconfirmed(mac(2)) && !states.isUnconfirmed(mac(3)));

    ChangeOutcome refused;
    refused.mac = mac(1);
    refused.kind = ChangeOutcome::Kind::Refused;
    ChangeProblem inUse;
    inUse.kind = ChangeProblem::Kind::AddressInUse;
    inUse.address = address("192.168.1.12");
    inUse.otherMac = mac(100);
    refused.problems = {inUse};
    // The refusal text names the address and the display holding it; mac(100) prints as
    // 00-1A-2B-3C-4D-64, where 0x64 is 100.
    states.setOutcome(refused);
    QCOMPARE(states.text(mac(1)), QStringLiteral("已拒绝：IP地址192.168.1.12已被00-1A-2B-3C-4D-64使用。"));
    // A refused change counts as unconfirmed, so it can be tried again.
    QVERIFY(states.isUnconfirmed(mac(1)));

    ChangeOutcome restarted;
    restarted.mac = mac(2);
    restarted.kind = ChangeOutcome::Kind::Restarted;
    restarted.restart = true;
    // A restart reported with restart set moves the display to Restarted, which is not
    // unconfirmed.
    states.setOutcome(restarted);
    QCOMPARE(states.state(mac(2)), std::optional(DisplayStates::State::Restarted));
    QCOMPARE(states.text(mac(2)), QStringLiteral("已重启"));
    QVERIFY(!states.isUnconfirmed(mac(2)));
    // A change that was not sent also counts as unconfirmed.
    states.setNotSent(mac(4), {});
    QCOMPARE(states.text(mac(4)), QStringLiteral("未发送"));
    QVERIFY(states.isUnconfirmed(mac(4)));

    // clear forgets every display's state.
    states.clear();
    QVERIFY(states.text(mac(1)).isEmpty());
}

void TestBatchAddresses::answeredOtherNamesWhatDiffers()
{
    DisplayRecord target = display(1, "10.0.0.5", "255.255.255.0", "10.0.0.1");
    DisplayRecord reported = display(1, "192.168.1.10", "255.255.255.0", "0.0.0.0");
    ChangeOutcome outcome;
    outcome.mac = mac(1);
    outcome.kind = ChangeOutcome::Kind::AnsweredOther;
    outcome.reported = reported;
    DisplayStates states;
    // Given the target, only differing values are named: the masks match, so just the IP and the
    // gateway appear.
    states.setOutcome(outcome, target);
    QCOMPARE(states.text(mac(1)), QStringLiteral("应答值不符：IP地址 192.168.1.10，网关 0.0.0.0"));

    // Every value named, in the column's order; a display that reports no value shows "—".
    reported.mask.reset();
    // With DHCP on and a name added, every value now differs; the name is CP936 bytes and is shown
    // decoded.
    reported.dhcp = true;
    reported.name = Cp936::encode(QStringLiteral("大堂"));
    QCOMPARE(DisplayStates::differences(reported, target),
             QStringLiteral("IP地址 192.168.1.10，子网掩码 —，网关 0.0.0.0，DHCP 开启，名称 大堂"));
}

// Runs with a core application, since no widgets are involved.
QTEST_GUILESS_MAIN(TestBatchAddresses)
#include "test_batchaddresses.moc"
