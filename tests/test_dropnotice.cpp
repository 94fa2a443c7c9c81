// No reply lost without a word: a receive queue far too small for a burst of replies on
// loopback, and the window and the command line must say whenever fewer were listed than
// the simulated displays sent, and never when all were. How many are lost depends on the
// machine's load; what is checked does not: the notice agrees with the count listed.
#include "devsimprocess.h"

#include "ui/mainwindow.h"

#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

// The smallest queue the system grants holds a few datagrams.
constexpr int TinyQueue = 1;
constexpr int SettleMs = 500;
constexpr int ListTimeoutMs = 10000;

bool startDisplays(DevsimProcess &displays, int count)
{
    return displays.start(QStringLiteral(QUENVO_DEVSIM),
                          {u"--address"_s, u"127.0.0.1"_s, u"--port"_s, u"0"_s, u"--reply-to-sender"_s,
                           u"--generate"_s, QString::number(count)});
}

// The count a drop notice gives, 0 without one.
qint64 droppedInNotice(const QString &text, const QRegularExpression &pattern)
{
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

} // namespace

class TestDropNotice final : public QObject
{
    Q_OBJECT

private slots:
    void window_data()
    {
        QTest::addColumn<int>("queue"); // 0: the program's own request
        QTest::addColumn<int>("displays");
        QTest::newRow("tiny queue, a burst") << TinyQueue << 3000;
        QTest::newRow("the program's queue, a few displays") << 0 << 20;
    }

    void window()
    {
        QFETCH(int, queue);
        QFETCH(int, displays);
        DevsimProcess simulator;
        QVERIFY(startDisplays(simulator, displays));
        auto endpoint = std::make_unique<UdpEndpoint>(Ipv4Address::localHost(), 0, Ipv4Address::localHost(),
                                                      simulator.port());
        if (queue > 0)
            endpoint->setReceiveBufferRequest(queue);
        MainWindow window(std::move(endpoint));
        window.search();
        // Listed once the count stops growing.
        int listed = -1;
        QVERIFY(QTest::qWaitFor(
            [&] {
                const int before = listed;
                QTest::qWait(SettleMs);
                listed = window.foundCount();
                return listed == before && listed > 0;
            },
            ListTimeoutMs));
        window.finishSearchRound();

        const QLabel *notices = window.findChild<QLabel *>(u"noticePanel"_s);
        const qint64 dropped =
            droppedInNotice(notices->toolTip(), QRegularExpression(u"本次搜索丢失了 (\\d+) 个应答"_s));
        qInfo("%d of %d listed, the notice says %lld lost", listed, displays, dropped);
        if (listed < displays) {
            QVERIFY(dropped > 0);
            QCOMPARE(notices->text(), u"⚠"_s);
            QVERIFY(notices->toolTip().contains(u"请再搜索一次"_s));
            QVERIFY(notices->toolTip().contains(u"sysctl -w net.core.rmem_max="_s));
        } else {
            QCOMPARE(dropped, 0);
        }
        QVERIFY(dropped <= displays - listed); // never more than went missing
        if (queue == 0)
            QCOMPARE(listed, displays);

        // The next search takes the notice back until it loses replies itself.
        if (dropped > 0) {
            window.search();
            QVERIFY(!notices->toolTip().contains(u"本次搜索丢失了"_s));
        }
    }

    void commandLine_data()
    {
        QTest::addColumn<int>("queue");
        QTest::addColumn<int>("displays");
        QTest::newRow("tiny queue, a burst") << TinyQueue << 3000;
        QTest::newRow("the program's queue, a few displays") << 4 * 1024 * 1024 << 20;
    }

    void commandLine()
    {
        QFETCH(int, queue);
        QFETCH(int, displays);
        DevsimProcess simulator;
        QVERIFY(startDisplays(simulator, displays));
        QProcess quenvo;
        quenvo.start(QStringLiteral(QUENVO_EXECUTABLE),
                     {u"search"_s, u"--lang"_s, u"en"_s, u"--format"_s, u"csv"_s, u"--wait"_s, u"2"_s,
                      u"--receive-queue"_s, QString::number(queue), u"--bind"_s, u"127.0.0.1:0"_s, u"--to"_s,
                      u"127.0.0.1:%1"_s.arg(simulator.port())});
        QVERIFY(quenvo.waitForFinished(60000));
        const int listed = int(quenvo.readAllStandardOutput().count("\r\n")) - 1;
        const QString errors = QString::fromUtf8(quenvo.readAllStandardError());
        const qint64 dropped = droppedInNotice(
            errors, QRegularExpression(u"(\\d+) replies were lost because the receive queue"_s));
        qInfo("%d of %d listed, the command says %lld lost", listed, displays, dropped);
        if (listed < displays) {
            QVERIFY2(dropped > 0, qPrintable(errors));
            QCOMPARE(quenvo.exitCode(), 1);
        } else {
            QCOMPARE(dropped, 0);
            QCOMPARE(quenvo.exitCode(), 0);
        }
        QVERIFY(dropped <= displays - listed);
    }
};

QTEST_MAIN(TestDropNotice)
#include "test_dropnotice.moc"
