// The endpoint on loopback: binding, what is delivered and in which order, failures,
// the receive queue the system grants.
#include "devicelink/deviceframe.h"
#include "devicelink/receivequeuewarning.h"
#include "devicelink/socketerror.h"
#include "devicelink/udpendpoint.h"

#include <QFile>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkDatagram>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <thread>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using namespace quenvo;

namespace {

const QHostAddress Loopback(QHostAddress::LocalHost);

// A datagram long enough to be a request or a reply, naming `text`.
QByteArray frame(const QByteArray &text)
{
    return buildDeviceFrame({}, "{\"text\":\"" + text + "\"}");
}

// A peer that plays the display side of the conversation.
struct Peer
{
    QUdpSocket socket;
    Peer() { socket.bind(Loopback, 0); }
    quint16 port() const { return socket.localPort(); }
    void send(const QByteArray &bytes, quint16 to)
    {
        QCOMPARE(socket.writeDatagram(bytes, Loopback, to), bytes.size());
    }
};

// A copy of what the endpoint delivered of one datagram, kept past its batch.
struct Delivered
{
    QByteArray data;
    Ipv4Address sender;
    quint16 senderPort = 0;
    qint64 arrivalNs = 0;
    int interfaceIndex = 0;
};

// Keeps every datagram `endpoint` delivers, in order, while it exists.
struct Receiver
{
    QObject context;
    QList<Delivered> delivered;
    int batches = 0;

    explicit Receiver(UdpEndpoint &endpoint)
    {
        QObject::connect(&endpoint, &UdpEndpoint::datagramsReceived, &context, [this](DatagramBatch batch) {
            ++batches;
            for (const ReceivedDatagram &datagram : batch)
                delivered.append({datagram.data.toByteArray(), datagram.sender, datagram.senderPort,
                                  datagram.arrivalNs, datagram.interfaceIndex});
        });
    }
    QList<QByteArray> data() const
    {
        QList<QByteArray> list;
        for (const Delivered &datagram : delivered)
            list.append(datagram.data);
        return list;
    }
};

std::unique_ptr<UdpEndpoint> openEndpoint(quint16 destinationPort = 9, quint16 localPort = 0)
{
    auto endpoint = std::make_unique<UdpEndpoint>(Ipv4Address::localHost(), localPort,
                                                  Ipv4Address::localHost(), destinationPort);
    const SocketOutcome opened = endpoint->open();
    if (!opened)
        qWarning() << socketFailureText(opened.failure());
    return opened ? std::move(endpoint) : nullptr;
}

} // namespace

class TestUdpEndpoint final : public QObject
{
    Q_OBJECT

private slots:
    void sizesAtTheLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("delivered");
        // Nothing shorter than a frame header and "{}" can be a request or a reply.
        QTest::newRow("empty, dropped") << 0 << false;
        QTest::newRow("11 bytes, dropped") << 11 << false;
        QTest::newRow("12 bytes, the smallest") << 12 << true;
        QTest::newRow("8192 bytes, whole") << 8192 << true;
        QTest::newRow("8193 bytes, dropped") << 8193 << false;
        QTest::newRow("60000 bytes, dropped") << 60000 << false;
    }

    void sizesAtTheLimit()
    {
        QFETCH(int, size);
        QFETCH(bool, delivered);
        auto endpoint = openEndpoint();
        QVERIFY(endpoint);
        Receiver receiver(*endpoint);
        Peer peer;
        QByteArray bytes(size, 'x');
        if (size > 0)
            bytes.back() = 'z';
        peer.send(bytes, endpoint->localPort());
        peer.send(frame("after"), endpoint->localPort());
        QTRY_COMPARE(receiver.delivered.size(), delivered ? 2 : 1);
        if (delivered)
            QCOMPARE(receiver.delivered.first().data, bytes);
        QCOMPARE(receiver.delivered.last().data, frame("after"));
        QCOMPARE(receiver.delivered.last().sender, Ipv4Address::localHost());
        QCOMPARE(receiver.delivered.last().senderPort, peer.port());
    }

    // Each datagram names the interface it came in on; the list read when a search round
    // begins tells its name and addresses.
    void datagramsNameTheirInterface()
    {
        auto endpoint = openEndpoint();
        QVERIFY(endpoint);
        endpoint->beginSearchRound();
        Receiver receiver(*endpoint);
        Peer peer;
        peer.send(frame("on loopback"), endpoint->localPort());
        QTRY_COMPARE(receiver.delivered.size(), 1);
        const LocalInterface *interface =
            findInterface(endpoint->localInterfaces(), receiver.delivered.first().interfaceIndex);
        QVERIFY(interface);
        QVERIFY(interface->loopback);
        QVERIFY(interface->addresses.contains(Subnet{Ipv4Address::localHost(), 8}));
        QCOMPARE(endpoint->droppedInSearchRound(), 0);
    }

    // Replies that arrive while the main thread is busy are all delivered afterwards, in
    // order of arrival, one batch after the other.
    void burstWhileBusyLosesNothing()
    {
        auto endpoint = openEndpoint();
        QVERIFY(endpoint);
        QList<int> order;
        bool handlerRunning = false;
        bool overlapped = false;
        connect(endpoint.get(), &UdpEndpoint::datagramsReceived, this, [&](DatagramBatch batch) {
            overlapped = overlapped || handlerRunning;
            handlerRunning = true;
            for (const ReceivedDatagram &datagram : batch)
                order.append(datagram.data.toByteArray().toInt());
            handlerRunning = false;
        });
        Peer peer;
        constexpr int Count = 3000;
        for (int i = 0; i < Count; ++i)
            peer.send(QByteArray::number(i).leftJustified(250, ' '), endpoint->localPort());
        QThread::msleep(300); // the main thread is busy: nothing may be delivered now
        QVERIFY(order.isEmpty());
        QTRY_COMPARE(order.size(), Count);
        for (int i = 0; i < Count; ++i)
            QCOMPARE(order.at(i), i);
        QVERIFY(!overlapped);
    }

    // A burst that arrives while the main thread is busy is handed over in batches with one
    // wake-up, in order, each datagram once; a second burst like it reuses the memory the
    // first took.
    void burstsComeInBatchesAndReuseMemory()
    {
        auto endpoint = openEndpoint();
        QVERIFY(endpoint);
        QList<int> order;
        int batches = 0;
        connect(endpoint.get(), &UdpEndpoint::datagramsReceived, this, [&](DatagramBatch batch) {
            ++batches;
            for (const ReceivedDatagram &datagram : batch) {
                QCOMPARE(datagram.sender, Ipv4Address::localHost());
                order.append(datagram.data.toByteArray().trimmed().toInt());
            }
        });
        Peer peer;
        constexpr int Count = 2000;
        qsizetype blocksAfterFirst = 0;
        for (int burst = 0; burst < 2; ++burst) {
            order.clear();
            batches = 0;
            const qint64 handOversBefore = endpoint->counters().handOvers;
            for (int i = 0; i < Count; ++i)
                peer.send(QByteArray::number(i).leftJustified(250, ' '), endpoint->localPort());
            QThread::msleep(300); // everything is read and queued meanwhile
            QTRY_COMPARE(order.size(), Count);
            for (int i = 0; i < Count; ++i)
                QCOMPARE(order.at(i), i);
            QVERIFY2(batches < Count / 10, qPrintable(QString::number(batches)));
            const EndpointCounters counters = endpoint->counters();
            QCOMPARE(counters.handOvers - handOversBefore, 1);
            if (burst == 0)
                blocksAfterFirst = counters.ringBlocks;
        }
        QVERIFY(blocksAfterFirst > 0);
        QCOMPARE(endpoint->counters().ringBlocks, blocksAfterFirst);
    }

    // Each datagram carries when the system received it, on the clock a receiver reads when
    // it sends: a reply tells which request it came after, however long it waited in the
    // queue behind a busy main thread.
    void arrivalTimesTellWhatCameBefore()
    {
        auto endpoint = openEndpoint();
        QVERIFY(endpoint);
        Receiver receiver(*endpoint);
        Peer peer;
        const qint64 before = DatagramSocket::arrivalClockNs();
        peer.send(frame("first"), endpoint->localPort());
        QThread::msleep(50);
        const qint64 between = DatagramSocket::arrivalClockNs();
        peer.send(frame("second"), endpoint->localPort());
        QThread::msleep(200); // both wait behind the busy main thread
        const qint64 busyUntil = DatagramSocket::arrivalClockNs();
        QTRY_COMPARE(receiver.delivered.size(), 2);
        QCOMPARE(receiver.data(), (QList<QByteArray>{frame("first"), frame("second")}));
        const qint64 first = receiver.delivered[0].arrivalNs;
        const qint64 second = receiver.delivered[1].arrivalNs;
        QVERIFY2(before <= first && first < between,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(before).arg(first).arg(between)));
        QVERIFY2(between <= second && second < busyUntil,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(between).arg(second).arg(busyUntil)));
    }

    // A receiver that does much for each datagram (a confirmed change is logged and redrawn)
    // gets a queued burst slice by slice, also within one block of the queue: the window
    // keeps moving between slices, every datagram still arrives once and in order, and a
    // search begun between slices drops the rest.
    void slowReceiversGetABurstSliceBySlice()
    {
        auto endpoint = openEndpoint();
        QVERIFY(endpoint);
        constexpr int Count = 300; // a block holds about 230 of them
        QList<int> order;
        int sinceTick = 0;
        int mostWithoutTick = 0;
        connect(endpoint.get(), &UdpEndpoint::datagramsReceived, this, [&](DatagramBatch batch) {
            for (const ReceivedDatagram &datagram : batch) {
                order.append(datagram.data.toByteArray().trimmed().toInt());
                mostWithoutTick = std::max(mostWithoutTick, ++sinceTick);
                QElapsedTimer busy;
                busy.start();
                while (busy.nsecsElapsed() < 200'000) {
                }
            }
        });
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] { sinceTick = 0; });
        tick.start(0);
        Peer peer;
        for (int i = 0; i < Count; ++i)
            peer.send(QByteArray::number(i).leftJustified(250, ' '), endpoint->localPort());
        QThread::msleep(200); // all queued while the main thread is busy
        QTRY_COMPARE(order.size(), Count);
        for (int i = 0; i < Count; ++i)
            QCOMPARE(order.at(i), i);
        // At 0.2 ms each a slice of about a frame takes some dozens, whatever the load.
        QVERIFY2(mostWithoutTick <= 80, qPrintable(QString::number(mostWithoutTick)));

        order.clear();
        qsizetype before = -1;
        disconnect(&tick, nullptr, this, nullptr);
        connect(&tick, &QTimer::timeout, this, [&] {
            if (before < 0 && !order.isEmpty()) {
                endpoint->discardReceived();
                before = order.size();
            }
        });
        const qint64 earlier = endpoint->counters().earlier;
        for (int i = 0; i < Count; ++i)
            peer.send(QByteArray::number(i).leftJustified(250, ' '), endpoint->localPort());
        QThread::msleep(200);
        QTRY_VERIFY(before >= 0);
        QTest::qWait(200);
        QCOMPARE(order.size(), before);
        QVERIFY(before < Count);
        QCOMPARE(endpoint->counters().earlier - earlier, Count - before);
    }

    // A search begun by a receiver drops what was queued while its batch was delivered.
    void discardWhileDeliveringDropsTheRest()
    {
        auto endpoint = openEndpoint();
        QVERIFY(endpoint);
        Peer peer;
        Receiver receiver(*endpoint);
        connect(endpoint.get(), &UdpEndpoint::datagramsReceived, this, [&](DatagramBatch batch) {
            if (batch.front().data != frame("first"))
                return;
            for (const char *name : {"second", "third"})
                peer.send(frame(name), endpoint->localPort());
            QThread::msleep(200); // both queued behind the batch being delivered
            endpoint->discardReceived();
        });
        peer.send(frame("first"), endpoint->localPort());
        QTRY_COMPARE(receiver.delivered.size(), 1);
        peer.send(frame("after"), endpoint->localPort());
        QTRY_COMPARE(receiver.delivered.size(), 2);
        QCOMPARE(receiver.data(), (QList<QByteArray>{frame("first"), frame("after")}));
        QCOMPARE(endpoint->counters().earlier, 2);
    }

    // A modal dialog runs its own event loop; replies keep arriving in it.
    void deliveredInsideAModalLoop()
    {
        auto endpoint = openEndpoint();
        QVERIFY(endpoint);
        Receiver receiver(*endpoint);
        Peer peer;
        QEventLoop modal;
        QTimer::singleShot(0, this, [&] { peer.send(frame("reply"), endpoint->localPort()); });
        connect(endpoint.get(), &UdpEndpoint::datagramsReceived, &modal, &QEventLoop::quit);
        QTimer::singleShot(5000, &modal, &QEventLoop::quit);
        modal.exec();
        QCOMPARE(receiver.data(), QList<QByteArray>{frame("reply")});
    }

    // Closing still hands over what was received before it, and nothing after.
    void closeDeliversWhatCameBefore()
    {
        auto endpoint = openEndpoint();
        QVERIFY(endpoint);
        Receiver receiver(*endpoint);
        Peer peer;
        const quint16 port = endpoint->localPort();
        peer.send(frame("first"), port);
        peer.send(frame("second"), port);
        QThread::msleep(200); // received by the listener, not yet delivered
        QVERIFY(receiver.delivered.isEmpty());
        endpoint->close();
        QCOMPARE(receiver.data(), (QList<QByteArray>{frame("first"), frame("second")}));
        QVERIFY(!endpoint->isActive());
        peer.send(frame("late"), port);
        QTest::qWait(200);
        QCOMPARE(receiver.delivered.size(), 2);
    }

    // A second copy of the program cannot have the port; once the first is gone, its
    // next send opens the endpoint and goes out.
    void secondEndpointRetriesOnSend()
    {
        auto first = openEndpoint();
        QVERIFY(first);
        const quint16 port = first->localPort();
        Peer peer;
        UdpEndpoint second(Ipv4Address::localHost(), port, Ipv4Address::localHost(), peer.port());
        QCOMPARE(second.open(), SocketOutcome(failed(SocketFailure::addressInUse())));
        QCOMPARE(second.sendDatagram("hello"), SocketOutcome(failed(SocketFailure::addressInUse())));
        QVERIFY(!second.isActive());

        first.reset();
        QCOMPARE(second.sendDatagram("hello"), SocketOutcome());
        QVERIFY(second.isActive());
        QTRY_VERIFY(peer.socket.hasPendingDatagrams());
        const QNetworkDatagram datagram = peer.socket.receiveDatagram();
        QCOMPARE(datagram.data(), QByteArray("hello"));
        QCOMPARE(datagram.senderPort(), port);

        Receiver receiver(second);
        peer.send(frame("reply"), port);
        QTRY_COMPARE(receiver.delivered.size(), 1);
    }

    void sendFailures()
    {
        auto endpoint = openEndpoint();
        QVERIFY(endpoint);
        QCOMPARE(endpoint->sendDatagram(QByteArray(70000, 'x')),
                 SocketOutcome(failed(SocketFailure::packageTooBig())));
    }

    void receiveBufferIsEnlarged()
    {
        auto endpoint = openEndpoint();
        QVERIFY(endpoint);
        // Linux's default queue is 212,992 bytes; even a system that caps the request at
        // that grants twice as much.
        QVERIFY(endpoint->receiveBufferBytes() > 212992);
        qInfo("receive buffer granted: %d bytes", endpoint->receiveBufferBytes());
    }

#ifdef __linux__
    // The listener's short time slice is its own: whatever nice value the program was started
    // with stays, and a kernel that knows no slice per thread is left as it is.
    void listenerSliceKeepsNiceValue()
    {
        struct Attributes
        {
            quint32 size, policy;
            quint64 flags;
            qint32 nice;
            quint32 priority;
            quint64 runtimeNs, deadlineNs, periodNs;
        };
        Attributes before{}, after{};
        std::thread thread([&] {
            ::setpriority(PRIO_PROCESS, 0, 3); // a thread may always lower its own priority
            ::syscall(SYS_sched_getattr, 0, &before, sizeof before, 0);
            DatagramSocket::preferPromptWakeUps();
            ::syscall(SYS_sched_getattr, 0, &after, sizeof after, 0);
        });
        thread.join();
        QCOMPARE(after.nice, 3);
        QCOMPARE(after.policy, before.policy);
        // Kernels before 6.12 report no slice for ordinary threads.
        if (before.runtimeNs == 0)
            QSKIP("SKIPPED: this kernel has no time slice per thread");
        QCOMPARE(after.runtimeNs, quint64(100'000));
    }
#endif

    // Every kind of failure as the failure box shows it, word for word.
    void failureTexts_data()
    {
        QTest::addColumn<SocketFailure>("failure");
        QTest::addColumn<QString>("text");
        QTest::newRow("unreachable") << SocketFailure::socketError(10051)
                                     << QStringLiteral("Socket Error # 10051\r\nNetwork is unreachable.");
        QTest::newRow("access") << SocketFailure::socketError(10013)
                                << QStringLiteral("Socket Error # 10013\r\nAccess denied.");
        QTest::newRow("no description")
            << SocketFailure::socketError(10099) << QStringLiteral("Socket Error # 10099\r\n");
        QTest::newRow("cannot allocate")
            << SocketFailure::cannotAllocate(10024) << QStringLiteral("Cannot allocate socket.");
        QTest::newRow("address in use")
            << SocketFailure::addressInUse()
            << QStringLiteral("Could not bind socket. Address and port are already in use.");
        QTest::newRow("too big") << SocketFailure::packageTooBig() << QStringLiteral("Package Size Too Big.");
        QTest::newRow("not all sent")
            << SocketFailure::notAllBytesSent() << QStringLiteral("Not all bytes sent.");
        QTest::newRow("thread") << SocketFailure::threadCreation(
                                       QStringLiteral("Resource temporarily unavailable"))
                                << QStringLiteral("Thread creation error: Resource temporarily unavailable");
    }

    void failureTexts()
    {
        QFETCH(SocketFailure, failure);
        QFETCH(QString, text);
        QCOMPARE(socketFailureText(failure), text);
    }

    // A search lists only what came after it: replies still queued, and those still in
    // the system's queue, from before it are dropped.
    void discardDropsWhatCameBefore()
    {
        auto endpoint = openEndpoint();
        QVERIFY(endpoint);
        Receiver receiver(*endpoint);
        Peer peer;
        constexpr int Count = 2000;
        for (int i = 0; i < Count; ++i)
            peer.send(frame("before " + QByteArray::number(i)), endpoint->localPort());
        QThread::msleep(50); // some read by the listener, maybe some still in the system's queue
        endpoint->discardReceived();
        peer.send(frame("after"), endpoint->localPort());
        QTRY_COMPARE(receiver.delivered.size(), 1);
        QTest::qWait(100);
        QCOMPARE(receiver.data(), QList<QByteArray>{frame("after")});
        QVERIFY(endpoint->counters().earlier > 0);
    }

    void receiveQueueWarnings_data()
    {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("granted");
        QTest::addColumn<QString>("warning");
#ifdef _WIN32
        // Windows reports what it holds, has no cap to raise and no sysctl.
        QTest::newRow("granted in full") << 4194304 << 4194304 << QString();
        QTest::newRow("system default asked for") << 0 << 65536 << QString();
        QTest::newRow("granted less")
            << 4194304 << 425984
            << QStringLiteral("接收队列只有 416 KiB（请求 4096 KiB）：大量设备同时应答时会丢失应答。");
        QTest::newRow("one byte short") << 4194304 << 4194303 << QStringLiteral("4095 KiB");
#else
        // Linux reports twice what it holds for datagrams.
        QTest::newRow("granted in full") << 4194304 << 8388608 << QString();
        QTest::newRow("system default asked for") << 0 << 425984 << QString();
        QTest::newRow("capped at a stock system's maximum")
            << 4194304 << 425984
            << QStringLiteral("接收队列只有 208 KiB（请求 4096 KiB）：大量设备同时应答时会丢失应答。"
                              "修复：sysctl -w net.core.rmem_max=4194304（需要 root）；"
                              "安装包在 /usr/lib/sysctl.d/ 中附带此设置，开机时生效。");
        QTest::newRow("one byte short") << 4194304 << 8388606 << QStringLiteral("4095 KiB");
#endif
    }

    void receiveQueueWarnings()
    {
        QFETCH(int, requested);
        QFETCH(int, granted);
        QFETCH(QString, warning);
        const std::optional<QString> text = receiveQueueWarning(requested, granted);
        QCOMPARE(text.has_value(), !warning.isEmpty());
        if (text && warning.size() < 20)
            QVERIFY2(text->contains(warning), qPrintable(*text));
        else if (text)
            QCOMPARE(*text, warning);
    }

#ifdef __linux__
    // A request beyond the system's maximum is capped, and the endpoint tells what it got.
    void receiveQueueCappedBySystem()
    {
        QFile maximumFile(QStringLiteral("/proc/sys/net/core/rmem_max"));
        if (!maximumFile.open(QIODevice::ReadOnly))
            QSKIP("SKIPPED: /proc/sys/net/core/rmem_max cannot be read");
        const int maximum = maximumFile.readAll().trimmed().toInt();
        if (maximum <= 0 || maximum > 256 * 1024 * 1024)
            QSKIP("SKIPPED: net.core.rmem_max is too large to ask for more");
        UdpEndpoint endpoint(Ipv4Address::localHost(), 0, Ipv4Address::localHost(), 9);
        endpoint.setReceiveBufferRequest(maximum * 2);
        QCOMPARE(endpoint.open(), SocketOutcome());
        QCOMPARE(endpoint.receiveBufferBytes(), maximum * 2); // the maximum, doubled for bookkeeping
        const std::optional<QString> warning =
            receiveQueueWarning(endpoint.receiveBufferRequest(), endpoint.receiveBufferBytes());
        QVERIFY(warning);
        QVERIFY(warning->contains(QStringLiteral("sysctl -w net.core.rmem_max=%1").arg(maximum * 2)));
    }
#endif
};

QTEST_GUILESS_MAIN(TestUdpEndpoint)
#include "test_udpendpoint.moc"
