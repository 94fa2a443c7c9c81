// How long closing the window takes to end the program while a flood of valid replies
// arrives. The window runs in a process of its own (this program with --window), on
// loopback; this process floods it with search replies as fast as the system takes them,
// from a thread of its own, and the window closes itself as a window manager's close
// request would close it. The time runs from the close request to the process's exit, as
// the technician waits for it; the window's own clock splits it into its steps. The floor
// is the same close with no flood, alternating with the flooded one.
//
//   bench_close [RUNS [FLOOD_MS]]     5 runs after 3000 ms unless told
#include "figure.h"
#include "samplereplies.h"
#include "spread.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <thread>
#include <vector>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

// How long the window lists the flood before it is closed.
int floodMs = 3000;

qint64 monotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void printStep(const char *step)
{
    std::printf("%s %lld\n", step, static_cast<long long>(monotonicNs()));
    std::fflush(stdout);
}

// The window's side: lists what arrives, then closes itself after floodMs.
int runWindow(int argc, char *argv[])
{
    QApplication app(argc, argv);
    std::optional<MainWindow> window(
        std::in_place,
        std::make_unique<UdpEndpoint>(Ipv4Address::localHost(), 0, Ipv4Address::localHost(), 9));
    window->show();
    window->search();
    std::printf("port %d\n", window->endpoint().localPort());
    std::fflush(stdout);
    QTimer::singleShot(floodMs, &app, [&] {
        std::printf("listed %d\n", window->foundCount());
        printStep("close");
        window->close();
    });
    QApplication::exec();
    printStep("loop-left");
    window.reset();
    printStep("window-gone");
    return 0;
}

// Sends the replies round and round to the port until told to stop.
void flood(quint16 port, const std::atomic<bool> &stop)
{
    const std::vector<QByteArray> replies = sampleReplies(20000);
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    for (std::size_t i = 0; !stop; i = (i + 1) % replies.size())
        ::sendto(fd, replies[i].constData(), std::size_t(replies[i].size()), 0,
                 reinterpret_cast<const sockaddr *>(&to), sizeof to);
    ::close(fd);
}

struct CloseTimes
{
    double toExitMs = 0;     // close request to the process's end
    double loopMs = 0;       // close request to the event loop's end
    double windowMs = 0;     // taking the window and its endpoint apart
    double processEndMs = 0; // the rest: the application and the process
    int listed = 0;
};

std::optional<CloseTimes> closeOnce(const QString &self, bool flooded)
{
    QProcess window;
    window.setProcessChannelMode(QProcess::SeparateChannels);
    window.setProcessEnvironment([] {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        return environment;
    }());
    window.start(self, {u"--window"_s, QString::number(floodMs)});
    if (!window.waitForStarted() || !window.waitForReadyRead(10000))
        return std::nullopt;
    const QByteArray portLine = window.readLine().trimmed();
    if (!portLine.startsWith("port "))
        return std::nullopt;
    std::atomic<bool> stop = false;
    std::thread flooder;
    if (flooded)
        flooder = std::thread(flood, quint16(portLine.mid(5).toInt()), std::cref(stop));
    const bool finished = window.waitForFinished(floodMs + 30000);
    const qint64 exitNs = monotonicNs();
    stop = true;
    if (flooder.joinable())
        flooder.join();
    if (!finished || window.exitCode() != 0)
        return std::nullopt;
    std::map<QByteArray, qint64> steps;
    CloseTimes times;
    for (const QByteArray &line : window.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 2 && words[0] == "listed")
            times.listed = words[1].toInt();
        else if (words.size() == 2)
            steps[words[0]] = words[1].toLongLong();
    }
    if (!steps.contains("close") || !steps.contains("loop-left") || !steps.contains("window-gone"))
        return std::nullopt;
    times.toExitMs = (exitNs - steps["close"]) / 1e6;
    times.loopMs = (steps["loop-left"] - steps["close"]) / 1e6;
    times.windowMs = (steps["window-gone"] - steps["loop-left"]) / 1e6;
    times.processEndMs = (exitNs - steps["window-gone"]) / 1e6;
    return times;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 2 && std::strcmp(argv[1], "--window") == 0) {
        floodMs = std::atoi(argv[2]);
        return runWindow(argc, argv);
    }
    QCoreApplication app(argc, argv);
    const int runs = app.arguments().size() > 1 ? app.arguments().at(1).toInt() : 5;
    if (app.arguments().size() > 2)
        floodMs = app.arguments().at(2).toInt();
    if (runs <= 0 || floodMs <= 0) {
        std::fprintf(stderr, "usage: bench_close [RUNS [FLOOD_MS]]\n");
        return 2;
    }
    std::vector<double> quiet[4], flooded[4], listed;
    for (int run = 0; run < runs; ++run) {
        for (const bool flood : {false, true}) {
            const std::optional<CloseTimes> times = closeOnce(QCoreApplication::applicationFilePath(), flood);
            if (!times) {
                std::fprintf(stderr, "the window did not start, close or end cleanly\n");
                return 1;
            }
            std::vector<double>(&figures)[4] = flood ? flooded : quiet;
            figures[0].push_back(times->toExitMs);
            figures[1].push_back(times->loopMs);
            figures[2].push_back(times->windowMs);
            figures[3].push_back(times->processEndMs);
            if (flood)
                listed.push_back(times->listed);
        }
    }
    QTextStream out(stdout);
    out << runs << " closes each, alternating, after " << floodMs << " ms; ms, min / median / max.\n"
        << "rows listed when the flood's close came: " << spreadText(spreadOf(listed), 0) << "\n";
    const char *steps[4] = {"close request to exit", "  event loop left", "  window and endpoint gone",
                            "  application and process ended"};
    for (int step = 0; step < 4; ++step)
        out << qSetFieldWidth(34) << Qt::left << steps[step] << qSetFieldWidth(0) << "flood "
            << spreadText(spreadOf(flooded[step]), 1) << "   quiet " << spreadText(spreadOf(quiet[step]), 1)
            << Qt::endl;
    std::vector<double> ratio;
    for (int run = 0; run < runs; ++run)
        ratio.push_back(flooded[0][run] / quiet[0][run]);
    out << "close to exit, flood / quiet per pair: " << spreadText(spreadOf(ratio), 2) << Qt::endl;
    printFigure(out, {u"Close to exit under a flood of valid replies (%1 rows listed)"_s.arg(
                          spreadText(spreadOf(listed), 0)),
                      spreadText(spreadOf(flooded[0]), 1) + u" ms"_s,
                      u"the same close, no flood: "_s + spreadText(spreadOf(quiet[0]), 1) + u" ms"_s,
                      ratioText(spreadOf(ratio)), u"≤ 1000 ms"_s, spreadOf(flooded[0]).median <= 1000});
    return 0;
}
