// New rows are shown at most once per frame: after a quiet frame once the requesting event
// is done, else once when the frame ends, and never for nothing.
#include "ui/framepacer.h"

#include <QTest>

using namespace quenvo;

class TestFramePacer final : public QObject
{
    Q_OBJECT

private slots:
    void atMostOncePerFrame()
    {
        int shown = 0;
        FramePacer pacer(30, [&] { ++shown; });
        pacer.request();
        pacer.request(); // more of the same delivery
        QCOMPARE(shown, 0);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(shown, 1); // after a quiet frame: once the delivery is done, not a frame later
        pacer.request();
        pacer.request();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(shown, 1); // within the frame: waits for its end
        QTRY_COMPARE(shown, 2);
        QTest::qWait(100); // frames with no request show nothing
        QCOMPARE(shown, 2);
        pacer.request();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(shown, 3);
    }

    void goneBeforeItRuns()
    {
        // A window closed right after a delivery takes its pacer along: nothing runs.
        int shown = 0;
        {
            FramePacer pacer(30, [&] { ++shown; });
            pacer.request();
        }
        QCoreApplication::sendPostedEvents();
        QCOMPARE(shown, 0);
    }

    void frameOfAScreenThatDoesNotSay() { QCOMPARE(FramePacer::frameMs(nullptr), 17); }
};

QTEST_GUILESS_MAIN(TestFramePacer)
#include "test_framepacer.moc"
