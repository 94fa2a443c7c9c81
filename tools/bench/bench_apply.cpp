// An apply of a whole building, timed: N simulated displays in a network namespace that
// answer by broadcast as real ones do, each given a new address through the change service
// and confirmed by its shared search rounds. Printed against one 2-second search and against
// the floor of the same run: the first search, the sending, then one search round that all
// displays answer. Needs root for the namespaces; elsewhere it prints SKIPPED.
//
//   bench_apply [--displays N] [--runs R]
#include "networklab.h"
#include "spread.h"

#include "commissioning/changeservice.h"
#include "commissioning/displaysearch.h"
#include "devicelink/deviceframe.h"
#include "devicelink/messages.h"
#include "devicelink/udpendpoint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

#include <unistd.h>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

const QString NamePrefix = u"qvbench-"_s;
// Every DisplaySearch here, the baseline and the apply's first search, is started with this
// duration.
constexpr int SearchMs = 2000;
// Upper bound for every wait in a run; when it runs out, the run returns nullopt instead of
// hanging.
constexpr int RunLimitMs = 120000;

struct RunFigures
{
    double searchMs = 0; // one 2-second search
    double applyMs = 0;  // the apply: its first search, sending, confirming
    double floorMs = 0;  // its first search, its sending, then one round all displays answer
    // Counts outcomes that are both Confirmed and sent; decoded and rounds are copied from the
    // change service's counters after the apply.
    int confirmed = 0;
    qint64 decoded = 0;
    int rounds = 0;
};

// Two namespaces joined by one veth pair, laptop0 on the laptop side and eth0 on the displays
// side. Returns the first failing step's text, or nullopt when every step succeeded.
std::optional<QString> buildNetwork(NetworkLab &lab)
{
    for (const QString &role : {u"laptop"_s, u"displays"_s}) {
        if (auto failure = lab.addNamespace(role))
            return failure;
    }
    // One command creates both ends of the pair and places each end in its own namespace.
    if (auto failure = runCommand(u"ip"_s, {u"link"_s, u"add"_s, u"laptop0"_s, u"netns"_s,
                                            lab.name(u"laptop"_s), u"type"_s, u"veth"_s, u"peer"_s, u"name"_s,
                                            u"eth0"_s, u"netns"_s, lab.name(u"displays"_s)}))
        return failure;
    for (const auto &[role, device, cidr] : {std::tuple{u"laptop"_s, u"laptop0"_s, u"10.50.0.1/16"_s},
                                             std::tuple{u"displays"_s, u"eth0"_s, u"10.50.0.2/16"_s}}) {
        if (auto failure = lab.ip(role, {u"addr"_s, u"add"_s, cidr, u"dev"_s, device}))
            return failure;
        if (auto failure = lab.ip(role, {u"link"_s, u"set"_s, device, u"up"_s}))
            return failure;
    }
    return std::nullopt;
}

// How long one search takes until `count` displays have answered it.
std::optional<double> oneRound(UdpEndpoint &endpoint, int count)
{
    int answered = 0;
    // Serves as the connection's context: it is destroyed on return, so the lambda, which captures
    // the local `answered`, cannot fire afterwards.
    QObject context;
    QObject::connect(&endpoint, &UdpEndpoint::datagramsReceived, &context, [&](DatagramBatch batch) {
        for (const ReceivedDatagram &datagram : batch) {
            const QByteArrayView mac = DeviceFrame::macBytes(datagram.data);
            // Only frames with a full-length MAC whose first byte is 2 are counted, as the
            // simulator's MACs generated from 02-00-00-00-20-00 are; any other datagram is
            // ignored.
            if (mac.size() == DeviceFrame::MacSize && mac[0] == 2)
                ++answered;
        }
    });
    QElapsedTimer clock;
    clock.start();
    endpoint.sendDatagram(searchRequestFrame());
    if (!QTest::qWaitFor([&] { return answered >= count; }, RunLimitMs))
        return std::nullopt;
    return double(clock.nsecsElapsed()) / 1e6;
}

// The order matters: start the simulator, enter the laptop namespace, open the endpoint, time a
// plain search, then the apply, then one more round for the floor.
std::optional<RunFigures> runOnce(NetworkLab &lab, int count, int run)
{
    if (!lab.startSimulator(u"displays"_s, {u"--generate"_s, QString::number(count), u"--first-mac"_s,
                                            u"02-00-00-00-20-00"_s, u"--first-ip"_s, u"10.50.1.1"_s}))
        return std::nullopt;
    // The endpoint is opened only after entering, so it is created inside the laptop namespace.
    if (!lab.enter(u"laptop"_s))
        return std::nullopt;
    UdpEndpoint endpoint;
    if (!endpoint.open())
        return std::nullopt;
    RunFigures figures;

    DisplaySearch baseline(endpoint);
    QElapsedTimer clock;
    clock.start();
    bool searched = false;
    QObject::connect(&baseline, &DisplaySearch::finished, &baseline, [&] { searched = true; });
    baseline.start(SearchMs);
    if (!QTest::qWaitFor([&] { return searched; }, RunLimitMs))
        return std::nullopt;
    figures.searchMs = double(clock.nsecsElapsed()) / 1e6;
    // If the plain search did not see every display, the ratios would compare unlike runs, so the
    // run is abandoned.
    if (baseline.reports().size() < count) {
        std::printf("run %d: only %lld of %d displays answered the search\n", run,
                    qint64(baseline.reports().size()), count);
        return std::nullopt;
    }

    // The apply as the command line runs it: a search, then the service.
    DisplaySearch first(endpoint);
    ChangeService service(endpoint);
    bool finished = false;
    // Each requestSent overwrites this value, so after the apply it holds the time of the last
    // send, measured on the restarted clock.
    double lastSentMs = 0;
    QObject::connect(&service, &ChangeService::requestSent, &service,
                     [&] { lastSentMs = double(clock.nsecsElapsed()) / 1e6; });
    QObject::connect(&service, &ChangeService::outcomeReady, &service, [&](const ChangeOutcome &outcome) {
        // The bool is added as 0 or 1.
        figures.confirmed += outcome.kind == ChangeOutcome::Kind::Confirmed && outcome.sent;
    });
    QObject::connect(&service, &ChangeService::finished, &service, [&] { finished = true; });
    // The changes are built and handed to the service only once the first search has finished, as
    // the command line does.
    QObject::connect(&first, &DisplaySearch::finished, &service, [&] {
        QList<DisplayChange> changes;
        const QList<DisplayRecord> listed = first.records();
        for (int i = 0; i < listed.size(); ++i) {
            DisplayChange change;
            change.mac = listed[i].mac;
            change.ip = Ipv4Address{(10u << 24) | (60u << 16) | quint32(i / 250) << 8 | quint32(i % 250 + 1)};
            change.mask = Ipv4Address{0xFFFF0000u};
            change.gateway = Ipv4Address::any();
            change.dhcp = false;
            changes.push_back(change);
        }
        service.applyChanges(listed, changes, {});
    });
    // The clock is restarted here, so applyMs includes the apply's own first search.
    clock.restart();
    first.start(SearchMs);
    if (!QTest::qWaitFor([&] { return finished; }, RunLimitMs))
        return std::nullopt;
    figures.applyMs = double(clock.nsecsElapsed()) / 1e6;
    figures.decoded = service.counters().repliesDecoded;
    figures.rounds = service.counters().roundsSent;
    const std::optional<double> round = oneRound(endpoint, count);
    if (!round)
        return std::nullopt;
    // For example, a last send at 2300 ms followed by a 40 ms round gives a floor of 2340 ms.
    figures.floorMs = lastSentMs + *round;
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int count = 1000;
    int runs = 3;
    const QStringList arguments = QCoreApplication::arguments();
    // Options are read in pairs, and an unknown flag is skipped along with its value. A value that
    // is not a number converts to 0, which the check below rejects.
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == u"--displays")
            count = arguments[i + 1].toInt();
        else if (arguments[i] == u"--runs")
            runs = arguments[i + 1].toInt();
    }
    // With at most 60000 displays, the third address byte reaches at most 59999 / 250 = 239.
    if (count < 1 || count > 60000 || runs < 1) {
        std::fprintf(stderr, "usage: bench_apply [--displays N] [--runs R]\n");
        return 2;
    }
    // Not running as root is reported as skipped, with exit code 0, rather than as a failure.
    if (::geteuid() != 0) {
        std::printf("SKIPPED: creating network namespaces needs root\n");
        return 0;
    }
    // Namespaces with this prefix left behind by an earlier run are removed before the new ones
    // are made.
    NetworkLab::removeLeftovers(NamePrefix);
    NetworkLab lab(NamePrefix);
    if (auto failure = buildNetwork(lab)) {
        std::printf("SKIPPED: cannot create network namespaces: %s\n", qPrintable(*failure));
        return 0;
    }

    std::vector<double> ratios;
    std::vector<double> floorRatios;
    std::vector<double> decodedPerDisplay;
    std::vector<double> applyMs;
    std::vector<double> floorMs;
    bool wrong = false;
    std::printf("apply of %d displays answering by broadcast, %d runs\n", count, runs);
    for (int run = 1; run <= runs; ++run) {
        const std::optional<RunFigures> figures = runOnce(lab, count, run);
        // A single run that cannot be made ends the benchmark with 1, before any summary is
        // printed.
        if (!figures) {
            std::printf("run %d: could not be made\n", run);
            return 1;
        }
        std::printf("run %d: search %.0f ms, apply %.0f ms (%d rounds), floor %.0f ms, confirmed %d of %d, "
                    "replies decoded %lld\n",
                    run, figures->searchMs, figures->applyMs, figures->rounds, figures->floorMs,
                    figures->confirmed, count, figures->decoded);
        // An unconfirmed display does not stop the runs; it is reported after the summary and
        // turns the exit code to 1.
        wrong = wrong || figures->confirmed != count;
        ratios.push_back(figures->applyMs / figures->searchMs);
        // A value near 1 means the apply took about as long as its first search, its sending and a
        // single answered round.
        floorRatios.push_back(figures->applyMs / figures->floorMs);
        decodedPerDisplay.push_back(double(figures->decoded) / count);
        applyMs.push_back(figures->applyMs);
        floorMs.push_back(figures->floorMs);
    }
    // Each line shows min, median and max of the values, with two decimals.
    const auto print = [](const char *what, const std::vector<double> &values, const char *goal) {
        std::printf("%-30s min / median / max  %s%s\n", what, qPrintable(spreadText(spreadOf(values), 2)),
                    goal);
    };
    print("apply ms", applyMs, "");
    print("floor ms", floorMs, "");
    print("apply / one 2-second search", ratios, "  (goal <= 5)");
    print("apply / floor", floorRatios, "");
    print("replies decoded / N", decodedPerDisplay, "  (goal <= 5)");
    if (wrong) {
        std::printf("WRONG: not every display was confirmed\n");
        return 1;
    }
    return 0;
}
