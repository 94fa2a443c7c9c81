// How long the program takes to start, against the least a Qt Widgets program takes: each
// start is a new process, from its launch to its exit once the window has been shown; the
// two programs alternate. Loading libraries is most of it, so the program's own share is
// what its libraries and window add to the minimal one's.
//
//   bench_startup [RUNS]     20 unless told
#include "spread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>

#include <cstdio>
#include <optional>
#include <vector>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

std::optional<double> startMs(const QString &program)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = app.arguments().size() > 1 ? app.arguments().at(1).toInt() : 20;
    if (runs <= 0) {
        std::fprintf(stderr, "usage: bench_startup [RUNS]\n");
        return 2;
    }
    const QString minimal = QStringLiteral(QUENVO_STARTUP_MINIMAL);
    const QString program = QStringLiteral(QUENVO_STARTUP_MAINWINDOW);
    // One start of each first, so that neither pays for a cold disk cache.
    if (!startMs(minimal) || !startMs(program)) {
        std::fprintf(stderr, "a start-up program failed\n");
        return 1;
    }
    std::vector<double> minimalMs, programMs, ratio;
    for (int run = 0; run < runs; ++run) {
        const std::optional<double> floor = startMs(minimal);
        const std::optional<double> ours = startMs(program);
        if (!floor || !ours) {
            std::fprintf(stderr, "a start-up program failed\n");
            return 1;
        }
        minimalMs.push_back(*floor);
        programMs.push_back(*ours);
        ratio.push_back(*ours / *floor);
    }
    QTextStream out(stdout);
    out << runs << " starts each, alternating, launch to exit after the first show; min / median / max.\n"
        << "minimal Qt Widgets window: " << spreadText(spreadOf(minimalMs), 1) << " ms\n"
        << "main window with its endpoint: " << spreadText(spreadOf(programMs), 1) << " ms\n"
        << "ratio, per pair: " << spreadText(spreadOf(ratio), 2) << Qt::endl;
    return 0;
}
