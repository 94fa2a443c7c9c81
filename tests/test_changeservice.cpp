// The change service against simulated displays on loopback: what it sends, how it
// confirms, and what it makes of displays that do not do as asked.
#include "devsimprocess.h"
#include "testdisplays.h"

#include "commissioning/changelog.h"
#include "commissioning/changeservice.h"
#include "commissioning/macaddress.h"
#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "devicelink/messages.h"
#include "devicelink/searchreply.h"
#include "devicelink/udpendpoint.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

// Gives display n's MAC from the BuildingMacs set as text, the form the simulator's command line
// and the change log's second field use.
QString macString(int n)
{
    return QString::fromLatin1(macText(mac(n, BuildingMacs)));
}

// Display n of a small building: 192.168.1.(100 + n)/24, gateway .1, DHCP off.
QStringList devices(int count)
{
    // Builds one --device argument per display, numbered from 1, so display n has the same MAC
    // here as in building(n) and ipChange(n, ...).
    QStringList arguments;
    for (int n = 1; n <= count; ++n)
        arguments << u"--device"_s
                  << u"name=%1号梯,mac=%2,ip=192.168.1.%3,mask=255.255.255.0,gw=192.168.1.1,dhcp=0"_s.arg(n)
                         .arg(macString(n))
                         .arg(100 + n);
    return arguments;
}

// Gives the records the service is told the building holds, matching devices(count) display for
// display: same MAC, address 192.168.1.(100 + n), DHCP off.
QList<DisplayRecord> building(int count)
{
    QList<DisplayRecord> records;
    for (int n = 1; n <= count; ++n)
        records.append(record(n, qPrintable(u"192.168.1.%1"_s.arg(100 + n)), false, BuildingMacs));
    return records;
}

// Sets only the MAC and the new address; every other field keeps its default, so a test that wants
// more, such as a name or gateway, sets it on the result.
DisplayChange ipChange(int n, const char *ip)
{
    DisplayChange change;
    change.mac = mac(n, BuildingMacs);
    change.ip = address(ip);
    return change;
}

// A search reply as a display sends it.
QByteArray reply(const DisplayRecord &display)
{
    // Carries the record's name, address, mask, gateway and DHCP flag, with DHCP as "1" or "0" and
    // off when unset; the text is encoded back to code page 936 and framed under the display's own
    // MAC.
    const QString text =
        uR"({"CMD":"ReSearch","DevInfo":{"DevName":"%1","DevIP":"%2","DevMGW":"%3","GATE":"%4","DHCP":"%5","DevType":"KRM-PWX"}})"_s
            .arg(Cp936::decode(display.name), display.ip->toString(), display.mask->toString(),
                 display.gateway->toString(), display.dhcp.value_or(false) ? u"1"_s : u"0"_s);
    return buildDeviceFrame(display.mac, Cp936::encode(text));
}

// Tells a search from every other request by the "Searchnode" text in the frame's payload;
// anything else goes to onRequest.
bool isSearch(const QByteArray &datagram)
{
    return DeviceFrame::payload(datagram).toByteArray().contains("Searchnode");
}

// A display played by the test itself, for behaviour the simulator does not have: it
// answers every search with `answer` (when set) and each other request with `onRequest`.
struct ScriptedDisplay
{
    // Bound to loopback port 0, so the system picks a free port; tests hand localPort() to run()
    // as the display's port.
    UdpEndpoint endpoint{Ipv4Address::localHost(), 0, Ipv4Address::localHost(), 0};
    std::optional<DisplayRecord> answer;
    std::function<void(const QByteArray &, quint16)> onRequest;

    bool open()
    {
        if (!endpoint.open())
            return false;
        // The endpoint is the connection's context, so the lambda goes when the endpoint does; it
        // captures this, so the struct must stay where it is once opened.
        QObject::connect(&endpoint, &UdpEndpoint::datagramReceived, &endpoint,
                         [this](const QByteArray &datagram, Ipv4Address, quint16 port) {
                             if (!isSearch(datagram)) {
                                 if (onRequest)
                                     onRequest(datagram, port);
                             } else if (answer) {
                                 // Replies to the port the search came from, which is the
                                 // service's own endpoint in run().
                                 endpoint.sendDatagramTo(Ipv4Address::localHost(), port, reply(*answer));
                             }
                         });
        return true;
    }
};

// Takes the first argument of each outcomeReady emission, in the order the signals came.
QList<ChangeOutcome> outcomesOf(const QSignalSpy &spy)
{
    QList<ChangeOutcome> outcomes;
    for (const QList<QVariant> &arguments : spy)
        outcomes.append(arguments.first().value<ChangeOutcome>());
    return outcomes;
}

// Returns Kind(-1) when the display has no outcome, so a comparison against any real kind fails
// rather than matching by accident.
ChangeOutcome::Kind kindOf(const QList<ChangeOutcome> &outcomes, const QByteArray &display)
{
    for (const ChangeOutcome &outcome : outcomes) {
        if (outcome.mac == display)
            return outcome.kind;
    }
    return ChangeOutcome::Kind(-1);
}

// Rounds every 200 ms keep a run short; a test that expects silence passes a shorter confirm
// timeout so its run ends sooner.
ChangeTiming quickTiming(int confirmMs = 3000)
{
    ChangeTiming timing;
    timing.roundIntervalMs = 200;
    timing.confirmTimeoutMs = confirmMs;
    return timing;
}

} // namespace

class TestChangeService final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Port 0 lets the simulator choose its port, which displays.port() then gives to run(); the
    // display arguments follow the fixed ones.
    static bool startDisplays(DevsimProcess &displays, const QStringList &arguments)
    {
        return displays.start(
            QStringLiteral(QUENVO_DEVSIM),
            QStringList{u"--address"_s, u"127.0.0.1"_s, u"--port"_s, u"0"_s, u"--reply-to-sender"_s} +
                arguments);
    }

    // Runs `start` on a service talking to `port` and waits for the run to finish.
    struct Run
    {
        // Every outcome emitted during the run, in order.
        QList<ChangeOutcome> outcomes;
        // The change log's non-empty lines, read back after the service and log are gone.
        QStringList log;
        // The service's counters as they stood when the run finished.
        ChangeCounters counters;
    };
    // Every address is within this computer's reach unless `reach` says otherwise, whatever
    // the routes of the machine that runs the test.
    Run run(
        quint16 port, const std::function<void(ChangeService &)> &start,
        const ChangeTiming &timing = quickTiming(), const std::function<void(ChangeService &)> &during = {},
        ChangeService::ReachRule reach = [](Ipv4Address) { return std::nullopt; })
    {
        // Sends from a free loopback port to the display's port; a failed open returns an empty
        // Run, which then fails the caller's outcome checks.
        UdpEndpoint endpoint(Ipv4Address::localHost(), 0, Ipv4Address::localHost(), port);
        if (!endpoint.open())
            return {};
        // Each run writes its own numbered log, so lines of an earlier run in the same test case
        // never mix into this one's.
        const QString logName = m_dir.filePath(u"changes-%1.log"_s.arg(++m_runs));
        Run result;
        {
            ChangeLog log;
            if (!log.open(logName))
                return {};
            ChangeService service(endpoint, &log);
            service.setTiming(timing);
            service.setReachRule(reach);
            // The spies exist before start() runs, so outcomes emitted straight from applyChanges
            // or restartDisplays are still caught.
            QSignalSpy outcomes(&service, &ChangeService::outcomeReady);
            QSignalSpy finished(&service, &ChangeService::finished);
            start(service);
            if (during)
                during(service);
            // A run counts as done if finished arrived during the wait or had already arrived
            // before it; otherwise the empty Run fails the caller.
            if (!finished.wait(30000) && finished.isEmpty())
                return {};
            result.outcomes = outcomesOf(outcomes);
            result.counters = service.counters();
        }
        QFile file(logName);
        if (file.open(QIODevice::ReadOnly))
            result.log = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        return result;
    }

    // Numbers the log files, one per run, across the whole test case.
    int m_runs = 0;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Display 2 ignores set requests, so one change is taken and one is not; display 1 also gets a
    // new name.
    void confirmsWhatTheDisplayTook()
    {
        DevsimProcess displays;
        QVERIFY(startDisplays(displays, devices(3) + QStringList{u"--ignore-set"_s, macString(2)}));
        DisplayChange rename = ipChange(1, "192.168.1.201");
        rename.name = u"大堂"_s;
        const Run result = run(displays.port(), [&](ChangeService &service) {
            QVERIFY(service.applyChanges(building(3), {rename, ipChange(2, "192.168.1.202")}, {}));
            QVERIFY(service.isRunning());
        });
        QCOMPARE(result.outcomes.size(), 2);
        QCOMPARE(kindOf(result.outcomes, mac(1, BuildingMacs)), ChangeOutcome::Kind::Confirmed);
        // The display that took nothing: answered, with the values it had.
        QCOMPARE(kindOf(result.outcomes, mac(2, BuildingMacs)), ChangeOutcome::Kind::AnsweredOther);
        // Outcomes come in no fixed order, so the one for display 2 is picked by MAC.
        const ChangeOutcome &ignored =
            result.outcomes[0].mac == mac(2, BuildingMacs) ? result.outcomes[0] : result.outcomes[1];
        QVERIFY(ignored.sent);
        QCOMPARE(ignored.reported->ip, address("192.168.1.102"));

        // Every request has its "sent" line before its outcome line.
        QCOMPARE(result.log.size(), 4);
        const auto lineOf = [&](int n, const QString &keyword) {
            for (qsizetype i = 0; i < result.log.size(); ++i) {
                // Lines are tab-separated: field 1 the MAC, field 2 what changed, field 3 the
                // keyword.
                const QStringList fields = result.log[i].split(u'\t');
                if (fields.value(1) == macString(n) && fields.value(3) == keyword)
                    return i;
            }
            return qsizetype(-1);
        };
        QVERIFY2(lineOf(1, u"sent"_s) >= 0 && lineOf(1, u"sent"_s) < lineOf(1, u"confirmed"_s),
                 qPrintable(result.log.join(u'\n')));
        QVERIFY(lineOf(2, u"sent"_s) >= 0 && lineOf(2, u"sent"_s) < lineOf(2, u"answered-other"_s));
        QVERIFY2(result.log[lineOf(1, u"confirmed"_s)].split(u'\t')[2] ==
                     u"ip 192.168.1.101 -> 192.168.1.201, name \"1号梯\" -> \"大堂\""_s,
                 qPrintable(result.log.join(u'\n')));
    }

    // The display restarts on a set request and stays silent for 60 s, far longer than the 1200 ms
    // confirm timeout, so nothing can confirm the change.
    void aDisplayThatGoesSilentGivesNoAnswer()
    {
        DevsimProcess displays;
        QVERIFY(startDisplays(
            displays, devices(1) + QStringList{u"--restart-on-set"_s, u"--restart-silence"_s, u"60000"_s}));
        const Run result = run(
            displays.port(),
            [&](ChangeService &service) {
                service.applyChanges(building(1), {ipChange(1, "192.168.1.201")}, {});
            },
            quickTiming(1200));
        QCOMPARE(result.outcomes.size(), 1);
        QCOMPARE(result.outcomes.first().kind, ChangeOutcome::Kind::NoAnswer);
        QVERIFY(result.outcomes.first().sent);
        QVERIFY(result.log.last().endsWith(u"\tno-answer"_s));
    }

    // Moved where this computer's filter drops its answers, a silent display is no
    // unanswered one: its own outcome, with the route that lets its answers through.
    void aDisplayMovedOutOfReachSaysSo()
    {
        DevsimProcess displays;
        QVERIFY(startDisplays(
            displays, devices(1) + QStringList{u"--restart-on-set"_s, u"--restart-silence"_s, u"60000"_s}));
        // Records each address the reach rule is asked about.
        QList<Ipv4Address> asked;
        const Run result = run(
            displays.port(),
            [&](ChangeService &service) {
                DisplayChange moved = ipChange(1, "10.40.0.240");
                moved.gateway = Ipv4Address::any();
                QVERIFY(service.applyChanges(building(1), {moved}, {}));
            },
            quickTiming(1200), {},
            [&asked](Ipv4Address address) -> std::optional<ReversePathDrop> {
                asked.append(address);
                // Every address is reported as dropped by a loose reverse-path filter on eth0.
                return ReversePathDrop{"eth0", ReversePathMode::Loose, true, {}};
            });
        // The rule is asked once, and only about the new address, not the display's old one.
        QCOMPARE(asked, QList<Ipv4Address>{address("10.40.0.240")});
        QCOMPARE(result.outcomes.size(), 1);
        QCOMPARE(result.outcomes.first().kind, ChangeOutcome::Kind::SentOutOfReach);
        QCOMPARE(result.outcomes.first().outOfReach->interfaceName, QByteArray("eth0"));
        QVERIFY2(result.log.last().endsWith(u"\tsent-out-of-reach\tip route add 10.40.0.0/24 dev eth0"_s),
                 qPrintable(result.log.last()));
    }

    void refusedChangesAreNeverSent()
    {
        DevsimProcess displays;
        QVERIFY(startDisplays(displays, devices(2)));
        // The address of display 2, which keeps it.
        const Run result = run(displays.port(), [&](ChangeService &service) {
            service.applyChanges(building(2), {ipChange(1, "192.168.1.102")}, {});
        });
        QCOMPARE(result.outcomes.size(), 1);
        const ChangeOutcome &refused = result.outcomes.first();
        QCOMPARE(refused.kind, ChangeOutcome::Kind::Refused);
        QVERIFY(!refused.sent);
        QCOMPARE(refused.problems.size(), 1);
        QCOMPARE(refused.problems.first().kind, ChangeProblem::Kind::AddressInUse);
        QCOMPARE(refused.problems.first().otherMac, mac(2, BuildingMacs));
        QCOMPARE(result.log.size(), 1);
        QVERIFY2(result.log.first().endsWith(u"\trefused\taddress-in-use"_s), qPrintable(result.log.first()));
        // Gives a request that went out anyway time to reach the simulator before its log is
        // checked.
        QTest::qWait(200);
        QVERIFY(!displays.log().contains(u"SetDevInfo"_s));
    }

    // Each new address belongs to the other display at the start; both changes still go through
    // because each holder is moving away.
    void twoDisplaysSwapAddresses()
    {
        DevsimProcess displays;
        QVERIFY(startDisplays(displays, devices(2)));
        const Run result = run(displays.port(), [&](ChangeService &service) {
            service.applyChanges(building(2), {ipChange(1, "192.168.1.102"), ipChange(2, "192.168.1.101")},
                                 {});
        });
        QCOMPARE(kindOf(result.outcomes, mac(1, BuildingMacs)), ChangeOutcome::Kind::Confirmed);
        QCOMPARE(kindOf(result.outcomes, mac(2, BuildingMacs)), ChangeOutcome::Kind::Confirmed);
    }

    void cancelStopsSendingAndStillConfirmsWhatWasSent()
    {
        DevsimProcess displays;
        QVERIFY(startDisplays(displays, devices(20)));
        QList<DisplayChange> changes;
        for (int n = 1; n <= 20; ++n)
            changes.append(ipChange(n, qPrintable(u"192.168.1.%1"_s.arg(200 + n))));
        ChangeTiming timing = quickTiming();
        // One request every 50 ms spreads the 20 requests over about a second, leaving time to
        // cancel after the third.
        timing.requestsPerPace = 1;
        timing.paceIntervalMs = 50;
        int sentBeforeCancel = 0;
        const Run result = run(
            displays.port(), [&](ChangeService &service) { service.applyChanges(building(20), changes, {}); },
            timing,
            [&](ChangeService &service) {
                // The spy starts after start(), so it counts only requests sent once the event
                // loop runs; QTRY_VERIFY keeps that loop turning.
                QSignalSpy sent(&service, &ChangeService::requestSent);
                QTRY_VERIFY(sent.size() >= 3);
                service.cancel();
                // Read right after cancel(); the counts below match it only if no request went out
                // after cancel returned.
                sentBeforeCancel = int(sent.size());
            });
        QCOMPARE(result.outcomes.size(), 20);
        int confirmed = 0;
        int cancelled = 0;
        for (const ChangeOutcome &outcome : result.outcomes) {
            if (outcome.kind == ChangeOutcome::Kind::Confirmed && outcome.sent)
                ++confirmed;
            else if (outcome.kind == ChangeOutcome::Kind::Cancelled && !outcome.sent)
                ++cancelled;
        }
        // Each request sent before cancel still gets confirmed, and each unsent one ends as
        // Cancelled without being sent.
        QCOMPARE(confirmed, sentBeforeCancel);
        QCOMPARE(cancelled, 20 - sentBeforeCancel);
        QCOMPARE(result.log.count(u"\tsent"_s), 0); // keywords are fields, not line ends
        // Anchored at the line end, these match the keyword field alone, one line per request.
        QCOMPARE(result.log.filter(QRegularExpression(u"\tsent$"_s)).size(), sentBeforeCancel);
        QCOMPARE(result.log.filter(QRegularExpression(u"\tcancelled$"_s)).size(), 20 - sentBeforeCancel);
    }

    // A display that answers the moment its request arrives, before any round sent after it,
    // and shows the new values there: that reply answers no round after the request, and
    // the display's answers to the rounds show it kept its old values.
    void aReplyFromBeforeAnyLaterRoundNeverConfirms()
    {
        ScriptedDisplay display;
        QVERIFY(display.open());
        DisplayRecord before = record(1, "192.168.1.101", false, BuildingMacs);
        DisplayRecord after = before;
        after.ip = address("192.168.1.201");
        // Searches are answered with the old values throughout.
        display.answer = before;
        display.onRequest = [&](const QByteArray &, quint16 port) {
            // The request itself is answered at once with the new values, before any later round.
            display.endpoint.sendDatagramTo(Ipv4Address::localHost(), port, reply(after));
        };
        const Run result = run(
            display.endpoint.localPort(),
            [&](ChangeService &service) {
                service.applyChanges({before}, {ipChange(1, "192.168.1.201")}, {});
            },
            quickTiming(1000));
        QCOMPARE(result.outcomes.size(), 1);
        QCOMPARE(result.outcomes.first().kind, ChangeOutcome::Kind::AnsweredOther);
        QCOMPARE(result.outcomes.first().reported->ip, address("192.168.1.101"));
    }

    void restartIsConfirmedBySilenceThenAnAnswer()
    {
        DevsimProcess displays;
        // Each display falls silent for 700 ms after a restart and then answers again, within the
        // default 3000 ms confirm timeout.
        QVERIFY(startDisplays(displays, devices(2) + QStringList{u"--restart-silence"_s, u"700"_s}));
        const Run result = run(displays.port(), [&](ChangeService &service) {
            service.restartDisplays(building(2), {mac(1, BuildingMacs), mac(2, BuildingMacs)});
        });
        QCOMPARE(kindOf(result.outcomes, mac(1, BuildingMacs)), ChangeOutcome::Kind::Restarted);
        QCOMPARE(kindOf(result.outcomes, mac(2, BuildingMacs)), ChangeOutcome::Kind::Restarted);
        // Restart lines carry "restart" as what changed, one restart-sent and one restarted line
        // per display.
        QCOMPARE(result.log.filter(QRegularExpression(u"\trestart\trestart-sent$"_s)).size(), 2);
        QCOMPARE(result.log.filter(QRegularExpression(u"\trestart\trestarted$"_s)).size(), 2);
    }

    void aDisplayThatNeverFallsSilentDidNotRestart()
    {
        DevsimProcess displays;
        // A silence of 0 means the display keeps answering straight through, so no restart is
        // seen.
        QVERIFY(startDisplays(displays, devices(1) + QStringList{u"--restart-silence"_s, u"0"_s}));
        const Run result = run(
            displays.port(),
            [&](ChangeService &service) { service.restartDisplays(building(1), {mac(1, BuildingMacs)}); },
            quickTiming(1200));
        QCOMPARE(result.outcomes.size(), 1);
        QCOMPARE(result.outcomes.first().kind, ChangeOutcome::Kind::NotRestarted);
    }

    // A display that answers once as its restart request arrives, then stays silent: that
    // answer came before the round that would show it back, and says nothing of a restart.
    void aReplyFromBeforeTheRestartNeverConfirmsIt()
    {
        ScriptedDisplay display;
        QVERIFY(display.open());
        const DisplayRecord before = record(1, "192.168.1.101", false, BuildingMacs);
        display.answer = before;
        display.onRequest = [&](const QByteArray &, quint16 port) {
            // The one reply comes as the request arrives; clearing answer makes every search after
            // it go unanswered.
            display.endpoint.sendDatagramTo(Ipv4Address::localHost(), port, reply(before));
            display.answer.reset();
        };
        const Run result = run(
            display.endpoint.localPort(),
            [&](ChangeService &service) { service.restartDisplays({before}, {mac(1, BuildingMacs)}); },
            quickTiming(1200));
        QCOMPARE(result.outcomes.size(), 1);
        // That early reply proves nothing, and the silence that follows never ends, so the outcome
        // is NoAnswer, not Restarted.
        QCOMPARE(result.outcomes.first().kind, ChangeOutcome::Kind::NoAnswer);
    }

    // Only replies of waiting displays are decoded; the rest are passed over on their header.
    void repliesOfOtherDisplaysAreNotDecoded()
    {
        DevsimProcess displays;
        QVERIFY(startDisplays(displays,
                              devices(1) + QStringList{u"--ignore-set"_s, macString(1), u"--generate"_s,
                                                       u"200"_s, u"--first-mac"_s, u"02-00-00-00-02-00"_s,
                                                       u"--first-ip"_s, u"10.0.0.1"_s}));
        const Run result = run(
            displays.port(),
            [&](ChangeService &service) {
                service.applyChanges(building(1), {ipChange(1, "192.168.1.201")}, {});
            },
            quickTiming(1000));
        QCOMPARE(kindOf(result.outcomes, mac(1, BuildingMacs)), ChangeOutcome::Kind::AnsweredOther);
        const ChangeCounters &counters = result.counters;
        // Each round after the first sees at least 201 replies, 200 generated ones and display
        // 1's; for example 4 rounds must see at least 603.
        QVERIFY2(counters.roundsSent >= 3 && counters.datagramsSeen >= 201 * (counters.roundsSent - 1),
                 qPrintable(u"%1 rounds, %2 seen"_s.arg(counters.roundsSent).arg(counters.datagramsSeen)));
        QVERIFY(counters.repliesDecoded >= 1);
        // At most one decoded reply per round: only the waiting display's reply is decoded, the
        // other 200 are passed over.
        QVERIFY(counters.repliesDecoded <= counters.roundsSent);
    }
};

QTEST_GUILESS_MAIN(TestChangeService)
#include "test_changeservice.moc"
