// How the window keeps up while it changes a building's worth of displays at once: 1,000
// simulated displays on loopback are listed by a search, then all chosen and given new
// addresses with 批量修改 and confirmed. A 1 ms timer on the main thread records the
// longest gap in its ticks during each, so the batch's stall stands beside the listing's,
// the floor, in the same run. Run it on a real X server (xvfb-run), not offscreen: the
// rows are drawn as a technician would see them.
//
// The benchmark fails (exit 1) when a run does not list every display or does not confirm
// every one; the goal (the batch's longest stall at most twice the listing's) is reported.
//
//   bench_changerun [COUNT]     1000 displays unless told
#include "devsimprocess.h"
#include "figure.h"
#include "spread.h"
#include "stallmonitor.h"
#include "ui/changerundialog.h"
#include "ui/ipaddressedit.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cstdio>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

constexpr int Runs = 5;
// A search is over when no row has come for this long.
constexpr int QuietMs = 1000;

struct Run
{
    double listingStallMs = 0;
    double batchStallMs = 0;
    double batchSeconds = 0;
    int listed = 0;
    int confirmed = 0;
};

bool listAll(MainWindow &window, int count)
{
    window.search();
    QElapsedTimer sinceLast;
    sinceLast.start();
    int last = 0;
    while (sinceLast.elapsed() < QuietMs) {
        QTest::qWait(20);
        if (window.foundCount() != last) {
            last = window.foundCount();
            sinceLast.start();
        }
    }
    return window.foundCount() == count;
}

void fillBatch(ChangeRunDialog &dialog, int run)
{
    // Each run moves every display to a subnet of its own, so every change changes something.
    dialog.findChild<IpAddressEdit *>(u"batchMaskEdit"_s)->setIpString(u"255.255.0.0"_s);
    dialog.findChild<IpAddressEdit *>(u"batchGatewayEdit"_s)->setIpString(u"10.%1.0.1"_s.arg(run + 1));
    auto *start = dialog.findChild<IpAddressEdit *>(u"startAddressEdit"_s);
    start->setIpString(u"10.%1.0.10"_s.arg(run + 1));
    emit start->addressChanged();
}

Run measure(int count, int run)
{
    Run result;
    DevsimProcess displays;
    if (!displays.start(QStringLiteral(QUENVO_DEVSIM),
                        {u"--address"_s, u"127.0.0.1"_s, u"--port"_s, u"0"_s, u"--reply-to-sender"_s,
                         u"--generate"_s, QString::number(count)}))
        return result;
    MainWindow window(std::make_unique<UdpEndpoint>(Ipv4Address::localHost(), 0, Ipv4Address::localHost(),
                                                    displays.port()));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return result;

    StallMonitor listing;
    listing.start();
    const bool allListed = listAll(window, count);
    listing.stop();
    result.listed = window.foundCount();
    result.listingStallMs = listing.percentileMs(100);
    if (!allListed)
        return result;

    QTest::keyClick(window.findChild<QWidget *>(u"deviceTable"_s), Qt::Key_A, Qt::ControlModifier);
    window.batchChangeSelected();
    fillBatch(window.changeRunDialog(), run);
    StallMonitor batch;
    QElapsedTimer clock;
    batch.start();
    clock.start();
    QTest::mouseClick(window.changeRunDialog().findChild<QPushButton *>(u"startButton"_s), Qt::LeftButton);
    while (window.changeService().isRunning())
        QTest::qWait(20);
    batch.stop();
    result.batchSeconds = clock.elapsed() / 1e3;
    result.batchStallMs = batch.percentileMs(100);
    for (const CheckedChange &checked : window.changeService().checkedChanges())
        result.confirmed +=
            window.displayStates().state(checked.change.mac) == DisplayStates::State::Confirmed;
    return result;
}

std::vector<double> values(const std::vector<Run> &runs, double Run::*member)
{
    std::vector<double> list;
    for (const Run &run : runs)
        list.push_back(run.*member);
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QTextStream out(stdout);
    if (QGuiApplication::platformName() != u"xcb"_s) {
        out << "bench_changerun draws on a real X server: run it with xvfb-run, not on "
            << QGuiApplication::platformName() << ".\n";
        return 2;
    }
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    // The window's settings and change log go to test folders, never the user's own.
    QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    QStandardPaths::setTestModeEnabled(true);
    MessageBox::setTestAnswer([](MessageBox::Kind, const QString &) {});

    std::vector<Run> runs;
    bool sound = true;
    for (int run = 0; run < Runs; ++run) {
        runs.push_back(measure(count, run));
        const Run &last = runs.back();
        out << "run " << run + 1 << ": listed " << last.listed << ", confirmed " << last.confirmed << " in "
            << QString::number(last.batchSeconds, 'f', 1) << " s; longest stall listing "
            << QString::number(last.listingStallMs, 'f', 1) << " ms, batch "
            << QString::number(last.batchStallMs, 'f', 1) << " ms\n";
        out.flush();
        sound = sound && last.listed == count && last.confirmed == count;
    }
    std::vector<double> ratios;
    for (const Run &run : runs)
        ratios.push_back(run.listingStallMs > 0 ? run.batchStallMs / run.listingStallMs : 0);
    const Spread ratio = spreadOf(ratios);
    const QString listingStall = spreadText(spreadOf(values(runs, &Run::listingStallMs)), 1);
    const QString batchStall = spreadText(spreadOf(values(runs, &Run::batchStallMs)), 1);
    const QString batchSeconds = spreadText(spreadOf(values(runs, &Run::batchSeconds)), 1);
    out << "\n"
        << count << " displays, " << Runs << " runs (min / median / max)\n"
        << "longest stall listing the replies (floor): " << listingStall << " ms\n"
        << "longest stall during the batch:            " << batchStall << " ms\n"
        << "batch / listing:                           " << spreadText(ratio, 2) << "\n"
        << "batch from 开始 to the last outcome:        " << batchSeconds << " s\n"
        << "goal batch ≤ 2× listing (median): " << (ratio.median <= 2 ? "met" : "not met") << "\n";
    printFigure(out, {u"Batch of %1 changes from the window (Xvfb): longest stall from 开始 to the last "
                      u"outcome (%2 s)"_s.arg(QString::number(count), batchSeconds),
                      batchStall + u" ms"_s,
                      u"longest stall listing the %1 replies %2 ms"_s.arg(count).arg(listingStall),
                      ratioText(ratio), u"≤ 2×"_s, ratio.median <= 2});
    if (!sound)
        out << "FAILED: a run did not list or confirm every display\n";
    return sound ? 0 : 1;
}
