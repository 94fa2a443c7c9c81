// How a burst of search replies is received and listed, and how the window keeps up.
// Simulated displays on loopback answer one search with N replies of about 250 bytes,
// as fast as the system takes them or paced, to the main window with its real endpoint;
// in the same run a naive receiver (one QUdpSocket on the main thread, the system's
// default receive queue, one datagram handled per event-loop pass) feeds the same reply
// handling and table, as the baseline. A 1 ms timer on the main thread records how long
// the event loop stalls meanwhile.
//
// One more case keeps the main thread busy for a second right after the search, as a slow
// repaint or a busy machine would, while 5,000 replies arrive.
//
//   bench_burst [COUNT ...]     bursts of COUNT replies; 1000 5000 10000 unless told
#include "devicelink/deviceframe.h"
#include "devicelink/messages.h"
#include "devicelink/udpendpoint.h"
#include "devsimprocess.h"
#include "percentile.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

// A display with a long name gives a reply of about 250 bytes, a full-sized one.
const QString LongReplyDevice =
    u"name=三号楼东侧乘客电梯二十六层楼层显示器（主控制柜旁）,mac=00-1A-2B-3C-4D-5E,"
    u"ip=192.168.100.201,mask=255.255.255.0,gw=192.168.100.1,dhcp=0,"
    u"model=FD-300A-LCD-10.4-NETWORK-REV5"_s;
// 250-byte replies on a 100 Mbit/s segment, back to back.
constexpr int PacedRate = 40000;
constexpr int PacedCount = 10000;
// A burst is over when no row has been listed for this long.
constexpr int QuietMs = 1500;
constexpr int Runs = 5;
constexpr int BusyCount = 5000;
constexpr int BusyMs = 1000;

struct Case
{
    QString name;
    int count;
    int rate;           // replies a second; 0 for as fast as the system takes them
    bool defaultBuffer; // the endpoint keeps the system's receive queue size
    int busyMs;         // the main thread is kept from its event loop after the search
};

// Gaps between the ticks of a 1 ms timer on the main thread: how long the window could
// not react. The gaps of every run of a case are kept together.
class StallMonitor final
{
public:
    StallMonitor()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            m_gapsMs.push_back(m_sinceTick.nsecsElapsed() / 1e6);
            m_sinceTick.start();
        });
    }

    void start()
    {
        m_sinceTick.start();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }

    double longestMs() const { return percentileMs(100); }
    double percentileMs(double p) const
    {
        if (m_gapsMs.empty())
            return 0;
        std::vector<double> sorted = m_gapsMs;
        std::sort(sorted.begin(), sorted.end());
        return nearestRankPercentile(sorted, p);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    std::vector<double> m_gapsMs;
};

// One case over all its runs: the worst run counts, since a goal must hold every time.
struct Figures
{
    int runs = 0;
    int runsWithLoss = 0;
    int sent = 0;
    int listed = 0;             // in the worst run
    double toLastRowMs = 0;     // the search sent → the last row listed, longest run
    double afterLastSentMs = 0; // that less the displays' own burst, longest run
    int bufferBytes = 0;
    bool labelShowsCount = true;
    StallMonitor stalls;

    int lost() const { return sent - listed; }

    void addRun(int listedThisRun, double toLastRow, double senderBurst, bool label)
    {
        listed = runs == 0 ? listedThisRun : std::min(listed, listedThisRun);
        ++runs;
        runsWithLoss += listedThisRun < sent;
        toLastRowMs = std::max(toLastRowMs, toLastRow);
        // An upper bound: it also holds the trip of the search to the displays.
        afterLastSentMs = std::max(afterLastSentMs, toLastRow - senderBurst);
        labelShowsCount = labelShowsCount && label;
    }
};

QStringList simulatorArguments(int count, int rate)
{
    QStringList arguments = {u"--address"_s,  u"127.0.0.1"_s,         u"--port"_s,
                             u"0"_s,          u"--reply-to-sender"_s, u"--device"_s,
                             LongReplyDevice, u"--repeat"_s,          QString::number(count)};
    if (rate > 0)
        arguments << u"--rate"_s << QString::number(rate);
    return arguments;
}

double senderBurstMs(DevsimProcess &displays)
{
    static const QRegularExpression sent(u"sent \\d+ replies in ([0-9.]+) ms"_s);
    return sent.match(displays.takeLine(u"sent "_s, 30000)).captured(1).toDouble();
}

// Runs the event loop until no row has been listed for QuietMs.
void waitUntilQuiet(const MainWindow &window, int expected)
{
    QEventLoop loop;
    QTimer poll;
    int lastCount = -1;
    QElapsedTimer sinceChange;
    sinceChange.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (window.foundCount() != lastCount) {
            lastCount = window.foundCount();
            sinceChange.start();
        }
        if (window.foundCount() >= expected || sinceChange.elapsed() >= QuietMs)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
}

// Keeps the main thread from its event loop, spinning rather than sleeping like real work.
void keepMainThreadBusy(int ms)
{
    QElapsedTimer busy;
    busy.start();
    while (busy.elapsed() < ms) {
    }
}

bool labelShowsCount(MainWindow &window)
{
    return window.findChild<QLabel *>(u"deviceCountLabel"_s)->text() ==
           u"设备数量：%1"_s.arg(window.foundCount());
}

void showWindow(MainWindow &window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "the window was not shown; painting is not measured\n");
    QTest::qWait(50);
}

// The main window with its own endpoint, as the program runs it.
bool measureEndpoint(Figures &figures, const Case &c)
{
    DevsimProcess displays;
    if (!displays.start(QStringLiteral(QUENVO_DEVSIM), simulatorArguments(figures.sent, c.rate)))
        return false;
    auto endpoint =
        std::make_unique<UdpEndpoint>(Ipv4Address::localHost(), 0, Ipv4Address::localHost(), displays.port());
    if (c.defaultBuffer)
        endpoint->setReceiveBufferRequest(0);
    MainWindow window(std::move(endpoint));
    showWindow(window);
    figures.bufferBytes = window.endpoint().receiveBufferBytes();

    QElapsedTimer clock;
    double toLastRowMs = 0;
    QObject::connect(&window.endpoint(), &UdpEndpoint::datagramReceived, &window,
                     [&] { toLastRowMs = clock.nsecsElapsed() / 1e6; });
    figures.stalls.start();
    clock.start();
    window.search();
    keepMainThreadBusy(c.busyMs);
    waitUntilQuiet(window, figures.sent);
    figures.stalls.stop();
    figures.addRun(window.foundCount(), toLastRowMs, senderBurstMs(displays), labelShowsCount(window));
    return true;
}

// The same window and reply handling fed by the naive receiver.
bool measureNaive(Figures &figures, const Case &c)
{
    DevsimProcess displays;
    if (!displays.start(QStringLiteral(QUENVO_DEVSIM), simulatorArguments(figures.sent, c.rate)))
        return false;
    // The window's own endpoint listens on a port nobody sends to.
    MainWindow window(
        std::make_unique<UdpEndpoint>(Ipv4Address::localHost(), 0, Ipv4Address::localHost(), 9));
    showWindow(window);
    QUdpSocket naive;
    if (!naive.bind(QHostAddress::LocalHost, 0))
        return false;
    figures.bufferBytes = naive.socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt();

    QElapsedTimer clock;
    double toLastRowMs = 0;
    QObject::connect(&naive, &QUdpSocket::readyRead, &window, [&] {
        if (!naive.hasPendingDatagrams())
            return;
        window.listReply(naive.receiveDatagram().data());
        toLastRowMs = clock.nsecsElapsed() / 1e6;
    });
    figures.stalls.start();
    clock.start();
    naive.writeDatagram(buildDeviceFrame({}, searchRequestText()), QHostAddress::LocalHost, displays.port());
    keepMainThreadBusy(c.busyMs);
    waitUntilQuiet(window, figures.sent);
    figures.stalls.stop();
    figures.addRun(window.foundCount(), toLastRowMs, senderBurstMs(displays), labelShowsCount(window));
    return true;
}

QString ratio(double baseline, double ours)
{
    return ours > 0 ? QString::number(baseline / ours, 'f', 1) + u'x' : u"-"_s;
}

QString ms(double value)
{
    return QString::number(value, 'f', 1) + u" ms"_s;
}

class Report final
{
public:
    Report() : m_out(stdout) {}

    void header()
    {
        m_out
            << "Each case runs " << Runs << " times. listed/lost: the worst run; lossy: runs that lost any.\n"
            << "to last row: the search sent -> the last row listed (longest run). after last: that less\n"
               "the displays' own sending time, an upper bound of how long listing lags the last datagram.\n"
               "buffer: the receive queue the system granted. stalls: gaps between the ticks of a 1 ms\n"
               "timer on the main thread, over all runs (in the busy case, its busy second is the longest).\n"
               "Device count label: shows the final count in every run.\n\n";
        line(u"case"_s, u"receiver"_s,
             {u"sent"_s, u"listed"_s, u"lost"_s, u"lossy"_s, u"to last row"_s, u"after last"_s, u"buffer"_s,
              u"stall max"_s, u"stall p99"_s, u"deviceCountLabel"_s});
    }

    void figures(const QString &caseName, const QString &receiver, const Figures &f)
    {
        line(caseName, receiver,
             {QString::number(f.sent), QString::number(f.listed), QString::number(f.lost()),
              u"%1/%2"_s.arg(f.runsWithLoss).arg(f.runs), ms(f.toLastRowMs), ms(f.afterLastSentMs),
              QString::number(f.bufferBytes / 1024) + u" KiB"_s, ms(f.stalls.longestMs()),
              ms(f.stalls.percentileMs(99)), f.labelShowsCount ? u"ok"_s : u"WRONG"_s});
    }

    void comparison(const QString &caseName, const Figures &ours, const Figures &naive)
    {
        m_out << qSetFieldWidth(24) << Qt::left << caseName << qSetFieldWidth(0) << "ratio naive/ours: lost "
              << naive.lost() << " vs " << ours.lost() << ", to last row "
              << ratio(naive.toLastRowMs, ours.toLastRowMs) << Qt::endl;
    }

    void text(const QString &text) { m_out << text << Qt::endl; }

private:
    void line(const QString &caseName, const QString &receiver, const QStringList &cells)
    {
        m_out << qSetFieldWidth(24) << Qt::left << caseName << qSetFieldWidth(18) << receiver;
        for (const QString &cell : cells)
            m_out << qSetFieldWidth(12) << Qt::right << cell;
        m_out << qSetFieldWidth(0) << Qt::endl;
    }

    QTextStream m_out;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QList<int> counts;
    for (const QString &argument : app.arguments().mid(1)) {
        bool ok = false;
        counts << argument.toInt(&ok);
        if (!ok || counts.last() <= 0) {
            std::fprintf(stderr, "usage: bench_burst [COUNT ...]\n");
            return 2;
        }
    }
    if (counts.isEmpty())
        counts = {1000, 5000, 10000};

    QList<Case> cases;
    for (int count : counts)
        cases.append({u"burst %1"_s.arg(count), count, 0, false, 0});
    cases.append({u"paced %1/s x %2"_s.arg(PacedRate).arg(PacedCount), PacedCount, PacedRate, true, 0});
    cases.append({u"burst %1, busy %2 s"_s.arg(BusyCount).arg(BusyMs / 1000), BusyCount, 0, false, BusyMs});

    Report out;
    out.header();
    for (const Case &c : cases) {
        Figures ours;
        Figures naive;
        ours.sent = naive.sent = c.count;
        // Alternating, so that a busy moment of the machine does not fall on one side only.
        for (int run = 0; run < Runs; ++run) {
            if (!measureEndpoint(ours, c) || !measureNaive(naive, c)) {
                out.text(u"%1: the simulated displays did not start"_s.arg(c.name));
                return 1;
            }
        }
        out.figures(c.name, c.defaultBuffer ? u"endpoint, default"_s : u"endpoint"_s, ours);
        out.figures(c.name, u"naive QUdpSocket"_s, naive);
        out.comparison(c.name, ours, naive);
    }
    return 0;
}
