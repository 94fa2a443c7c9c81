#include "devicelink/udpendpoint.h"

#include <QElapsedTimer>

#include <system_error>

namespace quenvo {

namespace {

// How long the listener waits before it looks at a stop request again.
constexpr int WaitPeriodMs = 1000;
// The listener reads this many batches before it looks at a stop request again, so a
// flood cannot keep it from stopping.
constexpr int BatchesBetweenStopChecks = 64;
// Deliveries run in slices of about one frame: a receiver shows each slice in one go, and
// a slice with the repaint after it stays under 20 ms, so the window keeps moving.
constexpr qint64 DeliverySliceMs = 12;

} // namespace

UdpEndpoint::UdpEndpoint(Ipv4Address localAddress, quint16 localPort, Ipv4Address destination,
                         quint16 destinationPort, QObject *parent)
    : QObject(parent), m_localAddress(localAddress), m_localPort(localPort), m_destination(destination),
      m_destinationPort(destinationPort)
{}

UdpEndpoint::~UdpEndpoint()
{
    stopListener();
}

SocketOutcome UdpEndpoint::open()
{
    if (m_socket.isOpen())
        return {};
    if (SocketOutcome opened = m_socket.open(m_localAddress, m_localPort, m_receiveBufferRequest); !opened)
        return opened;
    m_stopRequested = false;
    try {
        m_listener = std::thread([this] { listen(); });
    } catch (const std::system_error &error) {
        m_socket.close();
        return failed(SocketFailure::threadCreation(QString::fromLocal8Bit(error.what())));
    }
    return {};
}

void UdpEndpoint::close()
{
    if (!m_socket.isOpen())
        return;
    stopListener();
    // Nothing arrives any more; what came before is still handed over while there is
    // time, before the window that shows it is taken apart.
    deliverUntil(CloseDeliveryMs);
    const std::lock_guard lock(m_queueMutex);
    m_counters.earlier += qint64(m_queue.size() + m_delivering.size());
    m_queue.clear();
    m_delivering.clear();
    m_counters.queuedCost = 0;
    m_deliveredCost = 0;
}

void UdpEndpoint::stopListener()
{
    if (m_listener.joinable()) {
        m_stopRequested = true;
        m_socket.interruptWait();
        m_listener.join();
    }
    m_socket.close();
}

void UdpEndpoint::discardReceived()
{
    const std::lock_guard lock(m_queueMutex);
    // The system stamps every datagram with its arrival; the listener drops those stamped
    // before now, also the ones it has read already and not yet queued.
    m_discardBeforeNs = DatagramSocket::arrivalClockNs();
    m_counters.earlier += qint64(m_queue.size() + m_delivering.size());
    m_queue.clear();
    m_delivering.clear();
    m_counters.queuedCost = 0;
    m_deliveredCost = 0;
}

SocketOutcome UdpEndpoint::sendDatagram(const QByteArray &bytes)
{
    return sendDatagramTo(m_destination, m_destinationPort, bytes);
}

SocketOutcome UdpEndpoint::sendDatagramTo(Ipv4Address host, quint16 port, const QByteArray &bytes)
{
    if (SocketOutcome opened = open(); !opened)
        return opened;
    if (host == Ipv4Address::broadcast())
        return m_socket.broadcastOnEveryInterface(port, bytes);
    return m_socket.sendTo(host, port, bytes);
}

EndpointCounters UdpEndpoint::counters() const
{
    const std::lock_guard lock(m_queueMutex);
    return m_counters;
}

void UdpEndpoint::beginSearchRound()
{
    m_interfaces = DatagramSocket::localInterfaces();
    // A socket opened after this starts counting from zero.
    m_roundSystemDrops = m_socket.droppedBySystem().value_or(0);
    m_roundQueueFull = counters().queueFull;
}

qint64 UdpEndpoint::droppedInSearchRound() const
{
    const quint64 system = m_socket.droppedBySystem().value_or(m_roundSystemDrops);
    // The counter restarts with a socket opened again since the round began.
    const qint64 bySystem =
        system >= m_roundSystemDrops ? qint64(system - m_roundSystemDrops) : qint64(system);
    return bySystem + (counters().queueFull - m_roundQueueFull);
}

void UdpEndpoint::listen()
{
    std::vector<ReceivedDatagram> batch;
    batch.reserve(DatagramSocket::ReceiveBatch);
    while (!m_stopRequested) {
        if (!m_socket.waitReadable(WaitPeriodMs))
            continue;
        for (int round = 0; round < BatchesBetweenStopChecks && !m_stopRequested; ++round) {
            batch.clear();
            const DatagramSocket::ReceiveCounts counts = m_socket.receiveQueued(batch, MinDatagramSize);
            if (counts.tooSmall > 0) {
                const std::lock_guard lock(m_queueMutex);
                m_counters.tooSmall += counts.tooSmall;
            }
            if (!batch.empty())
                queueBatch(batch);
            if (counts.read < DatagramSocket::ReceiveBatch)
                break;
        }
    }
}

void UdpEndpoint::queueBatch(std::vector<ReceivedDatagram> &batch)
{
    {
        const std::lock_guard lock(m_queueMutex);
        for (ReceivedDatagram &datagram : batch) {
            const qsizetype cost = queueCost(datagram.data.size());
            if (datagram.arrivalNs < m_discardBeforeNs) {
                ++m_counters.earlier;
            } else if (m_counters.queuedCost + cost > MaxQueuedCost) {
                ++m_counters.queueFull;
            } else {
                m_counters.queuedCost += cost;
                m_counters.peakQueuedCost = std::max(m_counters.peakQueuedCost, m_counters.queuedCost);
                ++m_counters.accepted;
                m_queue.push_back(std::move(datagram));
            }
        }
    }
    if (!m_deliveryPosted.exchange(true))
        QMetaObject::invokeMethod(this, &UdpEndpoint::deliverPending, Qt::QueuedConnection);
}

void UdpEndpoint::deliverPending()
{
    m_deliveryPosted = false;
    deliverUntil(DeliverySliceMs);
}

void UdpEndpoint::deliverUntil(qint64 sliceMs)
{
    // A handler that runs an event loop of its own must not see the next datagram
    // before it has returned; the outer delivery picks it up.
    if (m_inDelivery)
        return;
    m_inDelivery = true;

    QElapsedTimer slice;
    slice.start();
    bool delivered = false;
    while (true) {
        if (m_delivering.empty()) {
            // What was delivered leaves the counters only after it was handed over (here
            // and at the end of the slice), so the datagrams being delivered count
            // against the bound until then.
            const std::lock_guard lock(m_queueMutex);
            m_counters.queuedCost -= m_deliveredCost;
            m_deliveredCost = 0;
            m_delivering.swap(m_queue);
        }
        if (m_delivering.empty())
            break;
        if (slice.elapsed() >= sliceMs) {
            if (m_listener.joinable() && !m_deliveryPosted.exchange(true))
                QMetaObject::invokeMethod(this, &UdpEndpoint::deliverPending, Qt::QueuedConnection);
            break;
        }
        const ReceivedDatagram datagram = std::move(m_delivering.front());
        m_delivering.pop_front();
        m_deliveredCost += queueCost(datagram.data.size());
        delivered = true;
        m_deliveringArrivalNs = datagram.arrivalNs;
        emit datagramReceived(datagram.data, datagram.sender, datagram.senderPort, datagram.interfaceIndex);
    }
    if (m_deliveredCost > 0) {
        const std::lock_guard lock(m_queueMutex);
        m_counters.queuedCost -= m_deliveredCost;
        m_deliveredCost = 0;
    }
    m_inDelivery = false;
    if (delivered)
        emit deliveryFinished();
}

} // namespace quenvo
