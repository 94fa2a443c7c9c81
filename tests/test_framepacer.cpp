// New rows are shown at most once per frame: at once after a quiet frame, else once when
// the frame ends, and never for nothing.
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
        QCOMPARE(shown, 1); // after a quiet frame: at once
        pacer.request();
        pacer.request();
        QCOMPARE(shown, 1); // within the frame: waits for its end
        QTRY_COMPARE(shown, 2);
        QTest::qWait(100); // frames with no request show nothing
        QCOMPARE(shown, 2);
        pacer.request();
        QCOMPARE(shown, 3);
    }

    void frameOfAScreenThatDoesNotSay() { QCOMPARE(FramePacer::frameMs(nullptr), 17); }
};

QTEST_GUILESS_MAIN(TestFramePacer)
#include "test_framepacer.moc"
