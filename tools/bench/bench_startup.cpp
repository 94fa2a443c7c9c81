// How long the program takes to start, against the least a Qt program of its kind takes:
// each start is a new process, from its launch to its exit, alternating with its floor.
// The window (shown once, then gone) against a minimal Qt Widgets window, and, without a
// goal, against a minimal window with a menu bar and a line of Chinese text, which loads
// the same Qt plugins and font files as the program's window (the empty one loads
// neither: that much of the gap is any such window's); `quenvo
// --version` and `quenvo search --wait 0` (on loopback) against a Qt Core program that
// prints a line; and a search that prints CSV, which opens the file-format module, to show
// what a command that needs it pays. Loading libraries is most of it, so the program's own
// share is what its libraries and work add to the floor's.
//
//   bench_startup [RUNS]     20 unless told
#include "figure.h"
#include "spread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <vector>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

struct Start
{
    QString program;
    QStringList arguments;
};

std::optional<double> startMs(const Start &start)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(start.program, start.arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

// A loopback port that the benchmark's searches go to, held for its whole run.
quint16 loopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return 9;
    return ntohs(address.sin_port);
}

struct Pair
{
    QString name;
    QString floorName;
    Start floor;
    Start ours;
    std::optional<double> goal; // the median ratio to the floor
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = app.arguments().size() > 1 ? app.arguments().at(1).toInt() : 20;
    if (runs <= 0) {
        std::fprintf(stderr, "usage: bench_startup [RUNS]\n");
        return 2;
    }
    const Start core{QStringLiteral(QUENVO_STARTUP_CORE), {}};
    const QString quenvo = QStringLiteral(QUENVO_EXECUTABLE);
    const QStringList search{u"search"_s,
                             u"--wait"_s,
                             u"0"_s,
                             u"--bind"_s,
                             u"127.0.0.1:0"_s,
                             u"--to"_s,
                             u"127.0.0.1:%1"_s.arg(loopbackPort())};
    const QList<Pair> pairs = {
        {u"main window with its endpoint"_s,
         u"minimal Qt Widgets window"_s,
         {QStringLiteral(QUENVO_STARTUP_MINIMAL), {}},
         {QStringLiteral(QUENVO_STARTUP_MAINWINDOW), {}},
         1.15},
        {u"main window with its endpoint, against a window with a menu bar and Chinese text"_s,
         u"minimal Qt Widgets window with a menu bar and Chinese text"_s,
         {QStringLiteral(QUENVO_STARTUP_TEXTWINDOW), {}},
         {QStringLiteral(QUENVO_STARTUP_MAINWINDOW), {}},
         std::nullopt},
        {u"quenvo --version"_s, u"Qt Core program"_s, core, {quenvo, {u"--version"_s}}, 1.5},
        {u"quenvo search --wait 0"_s, u"Qt Core program"_s, core, {quenvo, search}, 1.5},
        {u"quenvo search --wait 0 --format csv"_s,
         u"Qt Core program"_s,
         core,
         {quenvo, search + QStringList{u"--format"_s, u"csv"_s}},
         std::nullopt},
    };
    QTextStream out(stdout);
    out << runs << " starts each, alternating with the floor, launch to exit; min / median / max.\n";
    for (const Pair &pair : pairs) {
        // One start of each first, so that neither pays for a cold disk cache.
        if (!startMs(pair.floor) || !startMs(pair.ours)) {
            std::fprintf(stderr, "a start-up program failed: %s\n", qPrintable(pair.name));
            return 1;
        }
        std::vector<double> floorMs, oursMs, ratio;
        for (int run = 0; run < runs; ++run) {
            const std::optional<double> floor = startMs(pair.floor);
            const std::optional<double> ours = startMs(pair.ours);
            if (!floor || !ours) {
                std::fprintf(stderr, "a start-up program failed: %s\n", qPrintable(pair.name));
                return 1;
            }
            floorMs.push_back(*floor);
            oursMs.push_back(*ours);
            ratio.push_back(*ours / *floor);
        }
        out << pair.name << ": " << spreadText(spreadOf(oursMs), 1) << " ms; floor, " << pair.floorName
            << ": " << spreadText(spreadOf(floorMs), 1)
            << " ms; ratio per pair: " << spreadText(spreadOf(ratio), 2) << Qt::endl;
        printFigure(out, {u"Start-up, "_s + pair.name, spreadText(spreadOf(oursMs), 1) + u" ms"_s,
                          pair.floorName + u" "_s + spreadText(spreadOf(floorMs), 1) + u" ms"_s,
                          ratioText(spreadOf(ratio)), pair.goal ? u"≤ %1×"_s.arg(*pair.goal) : u"-"_s,
                          !pair.goal || spreadOf(ratio).median <= *pair.goal});
    }
    return 0;
}
