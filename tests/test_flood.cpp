// The endpoint under a flood from a hostile or broken network: a million empty and tiny
// datagrams and a hundred thousand valid replies while the main thread is busy. What it
// holds stays within its bound, a search lists nothing from before it, and closing is
// prompt. Checked from the endpoint's own counters, not from timing.
#include "devicelink/deviceframe.h"
#include "devicelink/udpendpoint.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

#include <array>
#include <vector>

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace quenvo;

namespace {

constexpr int TinyCount = 1'000'000;
constexpr int ValidCount = 100'000;
// Tiny datagrams run from empty to a little longer than the shortest frame.
constexpr int TinySizes = 41;

QByteArray reply(const QByteArray &name, int number)
{
    // About 600 bytes: a display with a long name.
    const QByteArray paddedName = (name + ' ' + QByteArray::number(number)).leftJustified(500, '.');
    return buildDeviceFrame(QByteArray(6, char(number)), R"({"CMD":"ReSearch","DevInfo":{"DevName":")" +
                                                             paddedName + R"(","DevIP":"10.0.0.1"}})");
}

// Sends as fast as loopback takes it, many datagrams per system call, from the calling
// thread: while it sends, that thread delivers nothing.
class Flooder final
{
public:
    explicit Flooder(quint16 port) : m_fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
        m_to.sin_family = AF_INET;
        m_to.sin_port = htons(port);
        m_to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    ~Flooder() { ::close(m_fd); }
    Q_DISABLE_COPY_MOVE(Flooder)

    bool isOpen() const { return m_fd >= 0; }

    // `tiny` tiny datagrams with a valid reply named `name` after every tenth of them.
    void flood(int tiny, int valid, const QByteArray &name)
    {
        const QByteArray zeros(TinySizes, '\0');
        int sentValid = 0;
        for (int i = 0; i < tiny; ++i) {
            add(QByteArrayView(zeros).first(i % TinySizes));
            if (i % (tiny / valid) == 0 && sentValid < valid)
                add(m_replies.emplace_back(reply(name, sentValid++)));
        }
        flush();
    }

private:
    static constexpr int Batch = 256;

    void add(QByteArrayView bytes)
    {
        m_iov[m_count] = {const_cast<char *>(bytes.data()), size_t(bytes.size())};
        m_messages[m_count].msg_hdr = {};
        m_messages[m_count].msg_hdr.msg_name = &m_to;
        m_messages[m_count].msg_hdr.msg_namelen = sizeof m_to;
        m_messages[m_count].msg_hdr.msg_iov = &m_iov[m_count];
        m_messages[m_count].msg_hdr.msg_iovlen = 1;
        if (++m_count == Batch)
            flush();
    }

    void flush()
    {
        for (int sent = 0; sent < m_count;) {
            const int n = ::sendmmsg(m_fd, m_messages.data() + sent, m_count - sent, 0);
            if (n <= 0)
                break; // loopback drops at the receiver; a failing send ends the batch
            sent += n;
        }
        m_count = 0;
        m_replies.clear();
    }

    int m_fd;
    sockaddr_in m_to{};
    std::array<iovec, Batch> m_iov{};
    std::array<mmsghdr, Batch> m_messages{};
    std::vector<QByteArray> m_replies; // alive until their batch has gone
    int m_count = 0;
};

// Waits without delivering until the listener has read everything that came.
void waitForListener(const UdpEndpoint &endpoint)
{
    qint64 seen = -1;
    for (int i = 0; i < 100; ++i) {
        const EndpointCounters c = endpoint.counters();
        const qint64 now = c.accepted + c.tooSmall + c.queueFull + c.earlier;
        if (now == seen)
            return;
        seen = now;
        QThread::msleep(50);
    }
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

} // namespace

class TestFlood final : public QObject
{
    Q_OBJECT

private slots:
    void floodStaysBoundedAndSearchStartsClean()
    {
        UdpEndpoint endpoint(Ipv4Address::localHost(), 0, Ipv4Address::localHost(), 9);
        QCOMPARE(endpoint.open(), SocketOutcome());
        Flooder flooder(endpoint.localPort());
        QVERIFY(flooder.isOpen());

        const size_t heapBefore = heapInUse();
        flooder.flood(TinyCount, ValidCount, "before");
        waitForListener(endpoint);
        const EndpointCounters flooded = endpoint.counters();
        const size_t heapGrowth = heapInUse() - std::min(heapInUse(), heapBefore);
        qInfo(
            "accepted %lld, too small %lld, queue full %lld, queued %lld bytes (heap +%zu), peak %lld bytes",
            flooded.accepted, flooded.tooSmall, flooded.queueFull, flooded.queuedCost, heapGrowth,
            flooded.peakQueuedCost);
        QVERIFY(flooded.tooSmall > 0);
        QVERIFY2(flooded.queueFull > 0, "the flood never reached the queue's bound");
        QVERIFY(flooded.peakQueuedCost <= UdpEndpoint::MaxQueuedCost);
        // The bound counts what the queue really costs: the heap grew by no more.
        QVERIFY2(heapGrowth <= size_t(flooded.queuedCost) + 4 * 1024 * 1024,
                 qPrintable(QStringLiteral("heap grew by %1 bytes for %2 accounted")
                                .arg(heapGrowth)
                                .arg(flooded.queuedCost)));

        // A search right after more of the flood, while the listener may still be reading
        // it: nothing from before the search is delivered, its replies all are, and the
        // bound holds while a receiver takes them.
        flooder.flood(TinyCount / 10, ValidCount / 10, "before");
        endpoint.discardReceived();
        constexpr int Answers = 1000;
        int answers = 0;
        int stale = 0;
        qint64 peakWhileDelivering = 0;
        connect(&endpoint, &UdpEndpoint::datagramsReceived, this, [&](DatagramBatch batch) {
            for (const ReceivedDatagram &datagram : batch) {
                answers += datagram.data.contains("\"after ");
                stale += datagram.data.contains("\"before ");
            }
            peakWhileDelivering = std::max(peakWhileDelivering, endpoint.counters().queuedCost);
        });
        flooder.flood(Answers * 10, Answers, "after");
        QTRY_COMPARE_WITH_TIMEOUT(answers, Answers, 30000);
        QCOMPARE(stale, 0);
        QVERIFY(peakWhileDelivering <= UdpEndpoint::MaxQueuedCost);
        QVERIFY(endpoint.counters().earlier > 0);
    }

    // Closing during a flood ends promptly, whatever is queued, and frees the port.
    void closeIsPromptDuringAFlood()
    {
        UdpEndpoint endpoint(Ipv4Address::localHost(), 0, Ipv4Address::localHost(), 9);
        QCOMPARE(endpoint.open(), SocketOutcome());
        const quint16 port = endpoint.localPort();
        int delivered = 0;
        connect(&endpoint, &UdpEndpoint::datagramsReceived, this, [&](DatagramBatch batch) {
            for (qsizetype i = 0; i < qsizetype(batch.size()); ++i) {
                ++delivered;
                QThread::usleep(20); // a receiver that lists each reply
            }
        });
        Flooder flooder(port);
        flooder.flood(TinyCount / 4, ValidCount, "queued");
        QVERIFY(endpoint.counters().queuedCost > 0);

        QElapsedTimer closing;
        closing.start();
        endpoint.close();
        const qint64 closeMs = closing.elapsed();
        qInfo("close took %lld ms, delivered %d of %lld queued", closeMs, delivered,
              endpoint.counters().accepted);
        // How long closing takes is the benchmark's figure; here only a close that waits for
        // the queue to drain instead of dropping it fails, and never for a slow machine.
#ifndef QUENVO_SANITIZED
        QVERIFY2(closeMs < 10000, qPrintable(QString::number(closeMs)));
#endif
        QCOMPARE(endpoint.counters().queuedCost, 0);
        QUdpSocket next;
        QVERIFY(next.bind(QHostAddress::LocalHost, port, QUdpSocket::DontShareAddress));
    }
};

QTEST_GUILESS_MAIN(TestFlood)
#include "test_flood.moc"
