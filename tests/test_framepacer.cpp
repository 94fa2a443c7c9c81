// New rows are shown at most once per frame, when a frame in which they came ends, and
// never for nothing.
#include "ui/framepacer.h"

#include <QTest>

using namespace quenvo;

class TestFramePacer final : public QObject
{
    Q_OBJECT

private slots:
    void oncePerFrameAtItsEnd()
    {
        int shown = 0;
        FramePacer pacer(30, [&] { ++shown; });
        pacer.request();
        pacer.request(); // more of the same burst
        QCoreApplication::sendPostedEvents();
        QCOMPARE(shown, 0); // not at once: what comes within the frame goes with it
        QTRY_COMPARE(shown, 1);
        pacer.request();
        pacer.request();
        QCOMPARE(shown, 1); // within the next frame: waits for its end
        QTRY_COMPARE(shown, 2);
        QTest::qWait(100); // frames with no request show nothing
        QCOMPARE(shown, 2);
        pacer.request(); // after a quiet spell: a frame again, then once
        QCOMPARE(shown, 2);
        QTRY_COMPARE(shown, 3);
    }

    void goneBeforeItRuns()
    {
        // A window closed right after a delivery takes its pacer along: nothing runs.
        int shown = 0;
        {
            FramePacer pacer(30, [&] { ++shown; });
            pacer.request();
        }
        QTest::qWait(60);
        QCOMPARE(shown, 0);
    }

    void frameOfAScreenThatDoesNotSay() { QCOMPARE(FramePacer::frameMs(nullptr), 17); }
};

QTEST_GUILESS_MAIN(TestFramePacer)
#include "test_framepacer.moc"
