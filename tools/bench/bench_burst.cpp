// How a burst of search replies is received and listed, and how the window keeps up.
// Simulated displays on loopback answer one search with N replies of about 250 bytes, as
// fast as the system takes them or paced, to the main window with its real endpoint. In
// the same run the ordinary Qt receiver (a QUdpSocket on the main thread that drains every
// pending datagram at each readyRead, with the same receive-queue request) feeds the same
// window's reply handling, as the baseline. A 1 ms timer on the main thread records how
// long the event loop stalls meanwhile.
//
// Every case runs with two receive queues: the one the program asks for (4 MiB, which
// Linux doubles where net.core.rmem_max allows), and the one a stock laptop gives it
// (rmem_max 212,992: asking for exactly that gets the same doubled 416 KiB, without
// touching the machine's settings). Paced cases send at the rate a 100 Mbit/s segment
// delivers, 10,000 replies with both queues and 100,000 with the program's. One more case
// keeps the main thread busy for a second right after the search while 5,000 replies arrive.
//
// Hard bursts also run, alternating with the others, two floors of receiving alone: a
// bare loop of recvmmsg on a socket with the same queue request, in batches as large as
// the endpoint's, and the same loop copying each datagram into memory it allocated and
// touched before. The endpoint should lose no more than the copying floor (median over
// LossRuns runs, both queues). The main thread's time per listed row is set against
// reading the replies alone; at a paced rate, as its busy fraction.
//
// The benchmark fails (exit 1) when a window's table does not hold the rows it counted, or
// when the program's receiver, granted at least 4 MiB, lost a reply.
//
//   bench_burst [COUNT ...]     bursts of COUNT replies; 1000 5000 10000 unless told
#include "devicelink/messages.h"
#include "devicelink/udpendpoint.h"
#include "devicelist/devicerow.h"
#include "devsimprocess.h"
#include "figure.h"
#include "percentile.h"
#include "samplereplies.h"
#include "spread.h"
#include "stallmonitor.h"
#include "ui/mainwindow.h"

#include <QAbstractItemView>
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

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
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
// What a 100 Mbit/s segment delivers of 300-byte frames.
constexpr int PacedRate = 40000;
constexpr int PacedCount = 10000;
constexpr int LongListCount = 100000;
// A burst is over when no row has been listed for this long.
constexpr int QuietMs = 1500;
constexpr int Runs = 5;
// Losses vary much from run to run: hard bursts run more often.
constexpr int LossRuns = 10;
constexpr int BusyCount = 5000;
constexpr int BusyMs = 1000;
constexpr int FullQueueBytes = 4 * 1024 * 1024;
// A stock Debian or Ubuntu net.core.rmem_max; the kernel doubles what it grants.
constexpr int StockQueueRequest = 212992;

struct Queue
{
    QString name;
    int request;
};
const Queue ProgramQueue{u"program's 4 MiB request"_s, UdpEndpoint::ReceiveBufferRequest};
const Queue StockQueue{u"stock cap (212,992 asked)"_s, StockQueueRequest};

struct Case
{
    QString name;
    int count;
    int rate;   // replies a second; 0 for as fast as the system takes them
    int busyMs; // the main thread is kept from its event loop after the search
    QList<Queue> queues;
};

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// What one run measured.
struct Run
{
    int listed = 0;
    double toLastRowMs = 0;     // the search sent → the last row listed
    double afterLastSentMs = 0; // that less the displays' own sending time: an upper bound
    double cpuPerRowUs = 0;     // main-thread processor time per listed row
    double busyPercent = 0;     // at a paced rate: that time's share of the time to the last row
    double stallMaxMs = 0;
    double stallP99Ms = 0;
    QString fault; // what the window shows wrongly, if anything
};

// Times the search and the last row, and the main thread's processor time meanwhile.
class RunClock final
{
public:
    void start()
    {
        m_cpuAtStart = threadCpuMs();
        m_clock.start();
    }
    void rowListed()
    {
        m_toLastRowMs = m_clock.nsecsElapsed() / 1e6;
        m_cpuAtLastRow = threadCpuMs();
    }
    double toLastRowMs() const { return m_toLastRowMs; }
    double cpuMs() const { return m_cpuAtLastRow - m_cpuAtStart; }

private:
    QElapsedTimer m_clock;
    double m_toLastRowMs = 0;
    double m_cpuAtStart = 0;
    double m_cpuAtLastRow = 0;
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

// Runs the event loop until every reply is listed, or none has been for QuietMs.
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
    // Whatever the window shows once a burst is over, with the event loop running all along:
    // QTest::qWait sleeps 10 ms at a time, which the stall figures would count as the window's.
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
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

// Empty when the window shows what it counted: as many rows holding a device, and the count.
QString displayFault(MainWindow &window)
{
    int rows = 0;
    for (int row = 0; row < window.deviceTable().rowCount(); ++row)
        rows += window.deviceTable().holdsDevice(row);
    if (rows != window.foundCount())
        return u"%1 replies counted, %2 rows listed"_s.arg(window.foundCount()).arg(rows);
    if (window.findChild<QLabel *>(u"deviceCountLabel"_s)->text() !=
        u"设备数量：%1"_s.arg(window.foundCount()))
        return u"the device count label does not show the count"_s;
    return {};
}

void showWindow(MainWindow &window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "the window was not shown; painting is not measured\n");
    QTest::qWait(50);
}

void finishRun(Run &run, MainWindow &window, const RunClock &clock, const StallMonitor &stalls,
               DevsimProcess &displays, const Case &c)
{
    run.listed = window.foundCount();
    run.toLastRowMs = clock.toLastRowMs();
    run.afterLastSentMs = clock.toLastRowMs() - senderBurstMs(displays);
    // The busy second's processor time depends on how much of it the machine gave: none counts.
    run.cpuPerRowUs = run.listed > 0 && c.busyMs == 0 ? clock.cpuMs() * 1e3 / run.listed : qQNaN();
    // At a paced rate the time per row is set by the arrivals as much as by the work: what
    // tells is how much of the time the main thread was busy.
    run.busyPercent = c.rate > 0 && run.toLastRowMs > 0 ? clock.cpuMs() / run.toLastRowMs * 100 : qQNaN();
    run.stallMaxMs = stalls.percentileMs(100);
    run.stallP99Ms = stalls.percentileMs(99);
    run.fault = displayFault(window);
}

// The main window with its own endpoint, as the program runs it. Returns the granted queue.
int measureEndpoint(Run &run, const Case &c, const Queue &queue)
{
    DevsimProcess displays;
    if (!displays.start(QStringLiteral(QUENVO_DEVSIM), simulatorArguments(c.count, c.rate)))
        return 0;
    auto endpoint =
        std::make_unique<UdpEndpoint>(Ipv4Address::localHost(), 0, Ipv4Address::localHost(), displays.port());
    endpoint->setReceiveBufferRequest(queue.request);
    MainWindow window(std::move(endpoint));
    showWindow(window);

    RunClock clock;
    // Rows are listed per batch and shown once per frame: the later of both counts.
    QObject::connect(&window.endpoint(), &UdpEndpoint::datagramsReceived, &window,
                     [&] { clock.rowListed(); });
    QObject::connect(window.findChild<QAbstractItemView *>(u"deviceTable"_s)->model(),
                     &QAbstractItemModel::rowsInserted, &window, [&] { clock.rowListed(); });
    StallMonitor stalls;
    stalls.start();
    clock.start();
    window.search();
    keepMainThreadBusy(c.busyMs);
    waitUntilQuiet(window, c.count);
    stalls.stop();
    finishRun(run, window, clock, stalls, displays, c);
    return window.endpoint().receiveBufferBytes();
}

// The same window and reply handling fed by the ordinary Qt receiver.
int measureNaive(Run &run, const Case &c, const Queue &queue)
{
    DevsimProcess displays;
    if (!displays.start(QStringLiteral(QUENVO_DEVSIM), simulatorArguments(c.count, c.rate)))
        return 0;
    // The window's own endpoint listens on a port nobody sends to.
    MainWindow window(
        std::make_unique<UdpEndpoint>(Ipv4Address::localHost(), 0, Ipv4Address::localHost(), 9));
    showWindow(window);
    QUdpSocket naive;
    if (!naive.bind(QHostAddress::LocalHost, 0))
        return 0;
    naive.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, queue.request);

    RunClock clock;
    QObject::connect(&naive, &QUdpSocket::readyRead, &window, [&] {
        bool listed = false;
        while (naive.hasPendingDatagrams()) {
            window.listReply(naive.receiveDatagram().data());
            listed = true;
        }
        if (listed)
            clock.rowListed();
    });
    StallMonitor stalls;
    stalls.start();
    clock.start();
    naive.writeDatagram(searchRequestFrame(), QHostAddress::LocalHost, displays.port());
    keepMainThreadBusy(c.busyMs);
    waitUntilQuiet(window, c.count);
    stalls.stop();
    finishRun(run, window, clock, stalls, displays, c);
    return naive.socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt();
}

// What a floor of receiving alone got of a burst.
struct BareRun
{
    int received = 0;
    int granted = 0;
};

// Receives a burst on this thread with nothing else to do: poll, then recvmmsg in batches
// as large as the endpoint's until the socket is drained, until every reply came or none
// has for a while. With `copy`, each datagram is copied behind the last into memory
// allocated and touched before the burst.
BareRun receiveBare(const Case &c, const Queue &queue, bool copy)
{
    BareRun run;
    DevsimProcess displays;
    if (!displays.start(QStringLiteral(QUENVO_DEVSIM), simulatorArguments(c.count, c.rate)))
        return run;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return run;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &queue.request, sizeof queue.request);
    socklen_t length = sizeof run.granted;
    ::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &run.granted, &length);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return {};
    }

    constexpr int Batch = DatagramSocket::ReceiveBatch;
    constexpr qsizetype Slot = DatagramSocket::MaxDatagramSize + 1;
    std::vector<char> scratch(Batch * Slot); // zero-filled: touched
    std::vector<char> owned(copy ? std::size_t(c.count) * 1024 : 0);
    std::array<iovec, Batch> iov{};
    std::array<mmsghdr, Batch> messages{};
    for (int i = 0; i < Batch; ++i) {
        iov[i] = {scratch.data() + i * Slot, std::size_t(Slot)};
        messages[i].msg_hdr.msg_iov = &iov[i];
        messages[i].msg_hdr.msg_iovlen = 1;
    }

    const QByteArray search = searchRequestFrame();
    address.sin_port = htons(displays.port());
    ::sendto(fd, search.data(), search.size(), 0, reinterpret_cast<const sockaddr *>(&address),
             sizeof address);
    std::size_t used = 0;
    pollfd readable{fd, POLLIN, 0};
    while (run.received<c.count && ::poll(&readable, 1, run.received == 0 ? 10000 : 300)> 0) {
        int read = 0;
        while ((read = ::recvmmsg(fd, messages.data(), Batch, MSG_DONTWAIT, nullptr)) > 0) {
            for (int i = 0; i < read; ++i) {
                const std::size_t size = messages[i].msg_len;
                if (copy && used + size <= owned.size()) {
                    std::memcpy(owned.data() + used, iov[i].iov_base, size);
                    used += size;
                }
            }
            run.received += read;
        }
    }
    ::close(fd);
    return run;
}

// Main-thread time to read one reply alone, the floor of listing one: the mean over a
// few thousand different replies, as the listing figure is a mean.
double decodeUsPerRow()
{
    static const std::vector<QByteArray> replies = sampleReplies(10000);
    const double start = threadCpuMs();
    for (const QByteArray &reply : replies) {
        if (!readDeviceRow(reply))
            std::abort(); // every sample is a search reply
    }
    return (threadCpuMs() - start) * 1e3 / double(replies.size());
}

struct Series
{
    int sent = 0;
    int granted = 0;
    std::vector<Run> runs;
    std::vector<double> decodeUs; // measured beside every run
    std::vector<int> bareLost;    // the bare recvmmsg loop, beside every run of hard bursts
    std::vector<int> copyLost;    // the same copying each datagram

    std::vector<double> lost() const
    {
        std::vector<double> result;
        for (const Run &run : runs)
            result.push_back(sent - run.listed);
        return result;
    }

    std::vector<double> values(double Run::*figure) const
    {
        std::vector<double> result;
        for (const Run &run : runs)
            result.push_back(run.*figure);
        return result;
    }
    QString lostPerRun() const
    {
        QStringList lost;
        for (const Run &run : runs)
            lost << QString::number(sent - run.listed);
        return lost.join(u' ');
    }
    int lossyRuns() const
    {
        return int(
            std::count_if(runs.begin(), runs.end(), [&](const Run &run) { return run.listed < sent; }));
    }
};

class Report final
{
public:
    Report() : m_out(stdout) {}

    void header()
    {
        m_out
            << "Each case runs " << Runs << " times per receiver and queue (hard bursts " << LossRuns
            << "), the receivers alternating. Figures over the runs\n"
               "as min / median / max. lost: per run. to last row: the search sent -> the last row listed.\n"
               "after last: that less the displays' own sending time (an upper bound of how long listing\n"
               "lags the last datagram). cpu/row: main-thread processor time from the search to the last\n"
               "row, per listed row (not in the busy case); at a paced rate instead busy %: that time's\n"
               "share of the time to the last row (the 1 ms and 5 ms timers of the benchmark included);\n"
               "x decode: either / the same for reading the replies alone, measured beside each run. stall: "
               "gaps between the ticks of a 1 ms timer on the main\n"
               "thread, per run the longest and the 99th percentile. queue: what the system granted.\n"
               "ours: the main window's endpoint. Qt drain: a QUdpSocket on the main thread reading every\n"
               "pending datagram at each readyRead, with the same request. bare: recvmmsg alone on a socket\n"
               "with the same request, in batches as large as ours; bare+copy: the same copying each "
               "datagram\n"
               "into memory it allocated and touched before.\n";
    }

    void caseTitle(const Case &c, const Queue &queue)
    {
        m_out << "\n" << c.name << ", " << queue.name << Qt::endl;
        line(u"receiver"_s, {u"queue"_s, u"lost per run"_s, u"to last row ms"_s, u"after last ms"_s,
                             c.rate > 0 ? u"busy %"_s : u"cpu/row µs"_s, u"x decode"_s, u"stall max ms"_s,
                             u"stall p99 ms"_s});
    }

    void series(const QString &receiver, const Series &s)
    {
        std::vector<double> ratio;
        for (std::size_t i = 0; i < s.runs.size(); ++i)
            ratio.push_back(s.runs[i].cpuPerRowUs / s.decodeUs[i]);
        const bool timed = !qIsNaN(s.runs.front().cpuPerRowUs);
        const bool paced = !qIsNaN(s.runs.front().busyPercent);
        line(receiver, {QString::number(s.granted / 1024) + u" KiB"_s, s.lostPerRun(),
                        spreadText(spreadOf(s.values(&Run::toLastRowMs)), 0),
                        spreadText(spreadOf(s.values(&Run::afterLastSentMs)), 0),
                        paced   ? spreadText(spreadOf(s.values(&Run::busyPercent)), 1)
                        : timed ? spreadText(spreadOf(s.values(&Run::cpuPerRowUs)), 1)
                                : u"-"_s,
                        timed ? spreadText(spreadOf(ratio), 1) : u"-"_s,
                        spreadText(spreadOf(s.values(&Run::stallMaxMs)), 1),
                        spreadText(spreadOf(s.values(&Run::stallP99Ms)), 1)});
    }

    void comparison(const Series &ours, const Series &naive)
    {
        // Like with like: rows listed per second of the burst, whatever each receiver lost.
        const auto rate = [](const Series &s) {
            std::vector<double> perSecond;
            for (const Run &run : s.runs)
                perSecond.push_back(run.toLastRowMs > 0 ? run.listed / run.toLastRowMs * 1e3 : 0);
            return spreadOf(perSecond).median;
        };
        m_out << "rows listed per second, median: ours " << qRound(rate(ours)) << ", Qt drain "
              << qRound(rate(naive)) << "; lossy runs: ours " << ours.lossyRuns() << "/" << ours.runs.size()
              << ", Qt drain " << naive.lossyRuns() << "/" << naive.runs.size() << Qt::endl;
    }

    void text(const QString &text) { m_out << text << Qt::endl; }

    // The floors' losses beside ours, and the goal: ours no more than the copying floor's
    // median. Losses of zero make ratios per run meaningless: the medians are compared.
    void lossFloors(const Case &c, const Queue &queue, const Series &ours)
    {
        const auto asDoubles = [](const std::vector<int> &values) {
            return std::vector<double>(values.begin(), values.end());
        };
        const auto perRun = [](const std::vector<int> &values) {
            QStringList lost;
            for (int value : values)
                lost << QString::number(value);
            return lost.join(u' ');
        };
        const QString granted = QString::number(ours.granted / 1024) + u" KiB"_s;
        line(u"bare"_s, {granted, perRun(ours.bareLost), u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s});
        line(u"bare+copy"_s,
             {granted, perRun(ours.copyLost), u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s});
        const Spread lost = spreadOf(ours.lost());
        const Spread copy = spreadOf(asDoubles(ours.copyLost));
        const Spread bare = spreadOf(asDoubles(ours.bareLost));
        const QString ratio = copy.median > 0   ? QString::number(lost.median / copy.median, 'f', 2) + u"×"_s
                              : lost.median > 0 ? u"∞"_s
                                                : u"0 / 0"_s;
        printFigure(m_out,
                    {c.name + u", "_s + queue.name +
                         u": lost, %1 runs (%2 KiB granted)"_s.arg(ours.runs.size()).arg(ours.granted / 1024),
                     spreadText(lost, 0),
                     u"bare loop copying %1; bare loop %2"_s.arg(spreadText(copy, 0), spreadText(bare, 0)),
                     ratio + u" (medians)"_s, u"≤ 1× the copying loop"_s, lost.median <= copy.median});
    }

    // The README's rows of a case: replies lost by both receivers, and on the program's
    // queue the main thread's cost against reading the replies alone.
    void figures(const Case &c, const Queue &queue, const Series &ours, const Series &naive)
    {
        const QString title = c.name + u", "_s + queue.name;
        const bool fullQueue = ours.granted >= FullQueueBytes;
        printFigure(m_out, {title + u": lost per run (%1 KiB granted)"_s.arg(ours.granted / 1024),
                            ours.lostPerRun(), u"Qt drain: "_s + naive.lostPerRun(), u"-"_s,
                            fullQueue ? u"0"_s : u"-"_s, ours.lossyRuns() == 0});
        if (queue.request != ProgramQueue.request || c.busyMs > 0)
            return;
        std::vector<double> ratio, floor;
        const bool paced = c.rate > 0;
        for (std::size_t i = 0; i < ours.runs.size(); ++i) {
            const Run &run = ours.runs[i];
            ratio.push_back(run.cpuPerRowUs / ours.decodeUs[i]);
            floor.push_back(paced ? run.listed * ours.decodeUs[i] / 1e3 / run.toLastRowMs * 100
                                  : ours.decodeUs[i]);
        }
        const double goal = paced ? 3 : 2;
        printFigure(
            m_out,
            {title + (paced ? u": main thread busy"_s : u": main-thread time per listed row"_s),
             paced ? spreadText(spreadOf(ours.values(&Run::busyPercent)), 1) + u" %"_s
                   : spreadText(spreadOf(ours.values(&Run::cpuPerRowUs)), 1) + u" µs"_s,
             u"reading the replies alone "_s + spreadText(spreadOf(floor), 1) + (paced ? u" %"_s : u" µs"_s),
             ratioText(spreadOf(ratio)), u"≤ %1×"_s.arg(goal), spreadOf(ratio).median <= goal});
    }

private:
    void line(const QString &receiver, const QStringList &cells)
    {
        m_out << qSetFieldWidth(10) << Qt::left << receiver << qSetFieldWidth(10) << Qt::right << cells[0]
              << qSetFieldWidth(0) << u' ' << qSetFieldWidth(32) << cells[1];
        for (const QString &cell : cells.mid(2))
            m_out << qSetFieldWidth(26) << cell;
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
        cases.append({u"burst %1"_s.arg(count), count, 0, 0, {ProgramQueue, StockQueue}});
    cases.append({u"paced %1/s x %2"_s.arg(PacedRate).arg(PacedCount),
                  PacedCount,
                  PacedRate,
                  0,
                  {ProgramQueue, StockQueue}});
    // A building's worth at the rate the link delivers: how far listing lags behind.
    cases.append({u"paced %1/s x %2"_s.arg(PacedRate).arg(LongListCount),
                  LongListCount,
                  PacedRate,
                  0,
                  {ProgramQueue}});
    cases.append({u"burst %1, main thread busy %2 s"_s.arg(BusyCount).arg(BusyMs / 1000),
                  BusyCount,
                  0,
                  BusyMs,
                  {ProgramQueue, StockQueue}});

    Report out;
    out.header();
    QStringList faults;
    for (const Case &c : cases) {
        for (const Queue &queue : c.queues) {
            Series ours;
            Series naive;
            ours.sent = naive.sent = c.count;
            const bool hardBurst = c.rate == 0 && c.busyMs == 0;
            // Alternating, so that a busy moment of the machine does not fall on one side only.
            for (int run = 0; run < (hardBurst ? LossRuns : Runs); ++run) {
                ours.runs.emplace_back();
                naive.runs.emplace_back();
                ours.granted = measureEndpoint(ours.runs.back(), c, queue);
                ours.decodeUs.push_back(decodeUsPerRow());
                if (hardBurst) {
                    const BareRun bare = receiveBare(c, queue, false);
                    const BareRun copy = receiveBare(c, queue, true);
                    if (bare.granted == 0 || copy.granted == 0) {
                        out.text(u"%1: the simulated displays did not start"_s.arg(c.name));
                        return 1;
                    }
                    ours.bareLost.push_back(c.count - bare.received);
                    ours.copyLost.push_back(c.count - copy.received);
                }
                naive.granted = measureNaive(naive.runs.back(), c, queue);
                naive.decodeUs.push_back(decodeUsPerRow());
                if (ours.granted == 0 || naive.granted == 0) {
                    out.text(u"%1: the simulated displays did not start"_s.arg(c.name));
                    return 1;
                }
            }
            out.caseTitle(c, queue);
            out.series(u"ours"_s, ours);
            out.series(u"Qt drain"_s, naive);
            if (hardBurst)
                out.lossFloors(c, queue, ours);
            out.comparison(ours, naive);
            out.figures(c, queue, ours, naive);
            for (const Series *s : {&ours, &naive}) {
                for (const Run &run : s->runs) {
                    if (!run.fault.isEmpty())
                        faults << u"%1, %2: %3"_s.arg(c.name, queue.name, run.fault);
                }
            }
            if (ours.granted >= FullQueueBytes && ours.lossyRuns() > 0)
                faults << u"%1: the endpoint lost replies with a %2 KiB queue"_s.arg(c.name).arg(
                    ours.granted / 1024);
        }
    }
    for (const QString &fault : faults)
        out.text(u"WRONG: "_s + fault);
    return faults.isEmpty() ? 0 : 1;
}
