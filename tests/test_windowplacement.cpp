// Where a window goes on a screen smaller than the one it was placed for.
#include "ui/windowplacement.h"

#include <QTest>

using namespace quenvo;

// Each data row gives a window frame, the area it must fit and the top-left corner it must end at.
// A window that fits keeps its corner. One that overruns is moved back just far enough. On an axis
// where it cannot fit, it starts at the area's edge.
class TestWindowPlacement final : public QObject
{
    Q_OBJECT

private slots:
    void placeInside_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("placed");
        // The main window's frame, 768 × 471 at 590, 268, and the dialog's, 316 × 395 at 711, 312.
        const QRect mainWindow(590, 268, 768, 471);
        const QRect dialog(711, 312, 316, 395);
        const QRect fullHd(0, 0, 1920, 1040); // a panel of 40 pixels at the bottom
        // 590 + 768 = 1358 and 268 + 471 = 739 both stay inside 1920 × 1040, so the corner is
        // kept.
        QTest::newRow("fits: stays") << mainWindow << fullHd << QPoint(590, 268);
        QTest::newRow("dialog fits: stays") << dialog << fullHd << QPoint(711, 312);
        // 590 + 768 = 1358 overruns 1280, so x becomes 1280 − 768 = 512; 268 + 471 = 739 fits in
        // 760, so y stays.
        QTest::newRow("1280 × 800 with a panel: moved left, not up")
            << mainWindow << QRect(0, 0, 1280, 760) << QPoint(512, 268);
        QTest::newRow("1280 × 800 at 2×: 640 × 400, too small both ways")
            << mainWindow << QRect(0, 0, 640, 400) << QPoint(0, 0);
        // x: 711 + 316 = 1027 > 640 gives 640 − 316 = 324; y: 312 + 395 = 707 > 400 gives 400 −
        // 395 = 5.
        QTest::newRow("dialog at 2× of 1280 × 800: moved left and up")
            << dialog << QRect(0, 0, 640, 400) << QPoint(324, 5);
        // The window starts left of and above the area, so both coordinates rise to the area's
        // corner, 48, 32.
        QTest::newRow("a panel on the left and at the top: moved right and down")
            << QRect(10, 5, 300, 200) << QRect(48, 32, 1232, 768) << QPoint(48, 32);
        QTest::newRow("a second screen to the right: moved onto it")
            << QRect(1900, 100, 300, 200) << QRect(1920, 0, 1280, 1024) << QPoint(1920, 100);
        // 2000 is wider than 1280, so x takes the area's left, 0, while y = 10 stays since 10 +
        // 200 fits in 800.
        QTest::newRow("wider than the area: its left edge at the area's")
            << QRect(500, 10, 2000, 200) << QRect(0, 0, 1280, 800) << QPoint(0, 10);
        QTest::newRow("exactly as large: at the area's corner")
            << QRect(5, 5, 1280, 800) << QRect(0, 0, 1280, 800) << QPoint(0, 0);
    }

    void placeInside()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, available);
        QFETCH(QPoint, placed);
        const QRect result = quenvo::placeInside(window, available);
        QCOMPARE(result.topLeft(), placed);
        QCOMPARE(result.size(), window.size());
        // Containment is demanded only when the window fits both ways; a larger window must still
        // keep its size, checked just above.
        if (window.width() <= available.width() && window.height() <= available.height())
            QVERIFY(available.contains(result));
    }
};

// Runs the tests without an application object, which placeInside does not need.
QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "test_windowplacement.moc"
