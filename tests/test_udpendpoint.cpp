// The endpoint on loopback: binding, what is delivered and in which order, failures.
#include "devicelink/socketerror.h"
#include "devicelink/udpendpoint.h"

#include <QEventLoop>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

using namespace quenvo;

namespace {

const QHostAddress Loopback(QHostAddress::LocalHost);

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

std::unique_ptr<UdpEndpoint> openEndpoint(quint16 destinationPort = 9, quint16 localPort = 0)
{
    auto endpoint = std::make_unique<UdpEndpoint>(Loopback, localPort, Loopback, destinationPort);
    const auto failure = endpoint->open();
    if (failure)
        qWarning() << *failure;
    return failure ? nullptr : std::move(endpoint);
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
        QTest::newRow("empty") << 0 << true;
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
        QSignalSpy spy(endpoint.get(), &UdpEndpoint::datagramReceived);
        Peer peer;
        QByteArray bytes(size, 'x');
        if (size > 0)
            bytes.back() = 'z';
        peer.send(bytes, endpoint->localPort());
        peer.send("after", endpoint->localPort());
        QTRY_COMPARE(spy.size(), delivered ? 2 : 1);
        if (delivered)
            QCOMPARE(spy.at(0).at(0).toByteArray(), bytes);
        QCOMPARE(spy.last().at(0).toByteArray(), QByteArray("after"));
        QCOMPARE(spy.last().at(2).value<quint16>(), peer.port());
    }

    // Replies that arrive while the main thread is busy are all delivered afterwards,
    // one at a time and in order of arrival.
    void burstWhileBusyLosesNothing()
    {
        auto endpoint = openEndpoint();
        QVERIFY(endpoint);
        QList<int> order;
        bool handlerRunning = false;
        bool overlapped = false;
        connect(endpoint.get(), &UdpEndpoint::datagramReceived, this, [&](const QByteArray &datagram) {
            overlapped = overlapped || handlerRunning;
            handlerRunning = true;
            order.append(datagram.toInt());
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

    // A modal dialog runs its own event loop; replies keep arriving in it.
    void deliveredInsideAModalLoop()
    {
        auto endpoint = openEndpoint();
        QVERIFY(endpoint);
        QSignalSpy spy(endpoint.get(), &UdpEndpoint::datagramReceived);
        Peer peer;
        QEventLoop modal;
        QTimer::singleShot(0, this, [&] { peer.send("reply", endpoint->localPort()); });
        connect(endpoint.get(), &UdpEndpoint::datagramReceived, &modal, &QEventLoop::quit);
        QTimer::singleShot(5000, &modal, &QEventLoop::quit);
        modal.exec();
        QCOMPARE(spy.size(), 1);
    }

    // Closing still hands over what was received before it, and nothing after.
    void closeDeliversWhatCameBefore()
    {
        auto endpoint = openEndpoint();
        QVERIFY(endpoint);
        QSignalSpy spy(endpoint.get(), &UdpEndpoint::datagramReceived);
        Peer peer;
        const quint16 port = endpoint->localPort();
        peer.send("first", port);
        peer.send("second", port);
        QThread::msleep(200); // received by the listener, not yet delivered
        QVERIFY(spy.isEmpty());
        endpoint->close();
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(1).at(0).toByteArray(), QByteArray("second"));
        QVERIFY(!endpoint->isActive());
        peer.send("late", port);
        QTest::qWait(200);
        QCOMPARE(spy.size(), 2);
    }

    // A second copy of the program cannot have the port; once the first is gone, its
    // next send opens the endpoint and goes out.
    void secondEndpointRetriesOnSend()
    {
        auto first = openEndpoint();
        QVERIFY(first);
        const quint16 port = first->localPort();
        Peer peer;
        UdpEndpoint second(Loopback, port, Loopback, peer.port());
        QCOMPARE(second.open(), std::optional(SocketFailure::AddressInUse));
        QCOMPARE(second.sendDatagram("hello"), std::optional(SocketFailure::AddressInUse));
        QVERIFY(!second.isActive());

        first.reset();
        QCOMPARE(second.sendDatagram("hello"), std::nullopt);
        QVERIFY(second.isActive());
        QTRY_VERIFY(peer.socket.hasPendingDatagrams());
        const QNetworkDatagram datagram = peer.socket.receiveDatagram();
        QCOMPARE(datagram.data(), QByteArray("hello"));
        QCOMPARE(datagram.senderPort(), port);

        QSignalSpy spy(&second, &UdpEndpoint::datagramReceived);
        peer.send("reply", port);
        QTRY_COMPARE(spy.size(), 1);
    }

    void sendFailures()
    {
        auto endpoint = openEndpoint();
        QVERIFY(endpoint);
        QCOMPARE(endpoint->sendDatagram(QByteArray(70000, 'x')), std::optional(SocketFailure::PackageTooBig));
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

    void socketErrorTexts_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("unreachable") << 10051
                                     << QStringLiteral("Socket Error # 10051\r\nNetwork is unreachable.");
        QTest::newRow("access") << 10013 << QStringLiteral("Socket Error # 10013\r\nAccess denied.");
        QTest::newRow("no description") << 10099 << QStringLiteral("Socket Error # 10099\r\n");
    }

    void socketErrorTexts()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        QCOMPARE(SocketFailure::socketError(number), text);
    }
};

QTEST_GUILESS_MAIN(TestUdpEndpoint)
#include "test_udpendpoint.moc"
