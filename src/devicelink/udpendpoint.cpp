#include "devicelink/udpendpoint.h"

#include "devicelink/routingview.h"

#include <QElapsedTimer>
#include <QMetaMethod>

#include <system_error>

namespace quenvo {

namespace {

// How long the listener waits before it looks at a stop request again.
constexpr int WaitPeriodMs = 1000;
// The listener reads this many batches before it looks at a stop request again, so a
// flood cannot keep it from stopping.
constexpr int BatchesBetweenStopChecks = 64;
// What the listener queued is handed over once nothing more has come for QuietMs, or once
// the oldest of it has waited HoldMs, and at once in a burst: replies trickling in at the
// pace of a network wake the main thread a few hundred times a second, not once each,
// and none waits longer than a user could tell.
constexpr int QuietMs = 1;
constexpr qint64 HoldMs = 4;
// After a datagram the listener keeps reading for SpinNs before it sleeps again. A thread
// that sleeps between the datagrams of a burst is woken for every one or two of them, and
// at any of those wake-ups the system may leave it queued behind another thread on its
// processor (often the main thread it has just woken) for a whole scheduler tick, 4 ms at
// 250 Hz: at a burst's pace more than a default receive queue holds. Reading on costs a
// processor only while datagrams come.
constexpr qint64 SpinNs = 200'000;
// Receive memory the listener makes ready before it waits, for a burst of some hundreds of
// replies to meet memory already touched; more is added as a burst needs it.
constexpr qsizetype ReadyBlocks = 4;
// Deliveries run in slices of about one frame: a receiver shows each slice in one go, and
// a slice with the repaint after it stays under 20 ms, so the window keeps moving.
constexpr qint64 DeliverySliceMs = 12;

static_assert(UdpEndpoint::QueueEntryOverhead >= DatagramRing::RecordOverhead);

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
    if (m_partBlock) {
        m_counters.earlier += qint64(m_delivering.size() - m_nextOneByOne);
        m_queue.recycle(std::exchange(m_partBlock, nullptr));
    }
    dropQueued();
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
    ++m_discards;
    dropQueued();
}

void UdpEndpoint::dropQueued()
{
    // A block being delivered is not the queue's any more: its delivery drops what it has
    // left when it sees that a discard came.
    m_counters.earlier += m_queue.clear();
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
        return m_socket.broadcastOnEveryInterface(port, bytes, m_broadcastInterfaces);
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
    m_roundFiltered = reversePathDropCount();
}

std::optional<qint64> UdpEndpoint::filteredInSearchRound() const
{
    const std::optional<quint64> now = reversePathDropCount();
    if (!now || !m_roundFiltered || *now < *m_roundFiltered)
        return std::nullopt;
    return qint64(*now - *m_roundFiltered);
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
    QElapsedTimer held;          // since the oldest datagram not handed over was queued; invalid when none
    QElapsedTimer sinceDatagram; // since the last datagram read; invalid before the first
    DatagramSocket::preferPromptWakeUps();
    {
        const std::lock_guard lock(m_queueMutex);
        m_queue.prepare(ReadyBlocks);
        m_counters.ringBlocks = m_queue.blockCount();
    }
    while (!m_stopRequested) {
        const bool spinning = sinceDatagram.isValid() && sinceDatagram.nsecsElapsed() < SpinNs;
        if (!spinning && !m_socket.waitReadable(held.isValid() ? QuietMs : WaitPeriodMs)) {
            if (held.isValid()) {
                handOver();
                held.invalidate();
            }
            continue;
        }
        bool burst = false;
        for (int round = 0; round < BatchesBetweenStopChecks && !m_stopRequested; ++round) {
            batch.clear();
            const DatagramSocket::ReceiveCounts counts = m_socket.receiveQueued(batch, MinDatagramSize);
            if (counts.tooSmall > 0) {
                const std::lock_guard lock(m_queueMutex);
                m_counters.tooSmall += counts.tooSmall;
            }
            if (counts.read > 0)
                sinceDatagram.start();
            if (!batch.empty()) {
                queueBatch(batch);
                if (!held.isValid())
                    held.start();
            }
            burst = counts.read == DatagramSocket::ReceiveBatch;
            if (!burst)
                break;
        }
        if (held.isValid() && (burst || held.elapsed() >= HoldMs)) {
            handOver();
            held.invalidate();
        }
    }
}

void UdpEndpoint::queueBatch(const std::vector<ReceivedDatagram> &batch)
{
    const std::lock_guard lock(m_queueMutex);
    for (const ReceivedDatagram &datagram : batch) {
        const qsizetype cost = queueCost(datagram.data.size());
        if (datagram.arrivalNs < m_discardBeforeNs) {
            ++m_counters.earlier;
        } else if (m_counters.queuedCost + cost > MaxQueuedCost) {
            ++m_counters.queueFull;
        } else {
            m_counters.queuedCost += cost;
            m_counters.peakQueuedCost = std::max(m_counters.peakQueuedCost, m_counters.queuedCost);
            ++m_counters.accepted;
            m_queue.append(datagram);
        }
    }
    m_counters.ringBlocks = m_queue.blockCount();
}

void UdpEndpoint::handOver()
{
    // Once posted, the main thread takes whatever has been queued by the time it runs.
    if (m_deliveryPosted.exchange(true))
        return;
    {
        const std::lock_guard lock(m_queueMutex);
        ++m_counters.handOvers;
    }
    QMetaObject::invokeMethod(this, &UdpEndpoint::deliverPending, Qt::QueuedConnection);
}

void UdpEndpoint::deliverPending()
{
    m_deliveryPosted = false;
    deliverUntil(DeliverySliceMs);
}

void UdpEndpoint::deliverUntil(qint64 sliceMs)
{
    // A handler that runs an event loop of its own must not see the next datagrams
    // before it has returned; the outer delivery picks them up.
    if (m_inDelivery)
        return;
    m_inDelivery = true;

    QElapsedTimer slice;
    slice.start();
    bool delivered = false;
    while (true) {
        DatagramRing::Block *done = nullptr;
        if (m_partBlock) {
            delivered = true;
            // Receivers that take datagrams one at a time may each do much (a change
            // confirmed redraws its row): they get the block slice by slice.
            if (!deliverOneByOne(slice, sliceMs)) {
                if (m_listener.joinable() && !m_deliveryPosted.exchange(true))
                    QMetaObject::invokeMethod(this, &UdpEndpoint::deliverPending, Qt::QueuedConnection);
                break;
            }
            done = std::exchange(m_partBlock, nullptr);
        }
        DatagramRing::Block *block = nullptr;
        bool more = false;
        {
            const std::lock_guard lock(m_queueMutex);
            // What was delivered leaves the counters only once handed over, so the
            // datagrams being delivered count against the bound until then.
            m_counters.queuedCost -= m_deliveredCost;
            m_deliveredCost = 0;
            if (done)
                m_queue.recycle(done);
            if (slice.elapsed() < sliceMs)
                block = m_queue.takeOldest();
            else
                more = !m_queue.isEmpty();
        }
        if (more && m_listener.joinable() && !m_deliveryPosted.exchange(true))
            QMetaObject::invokeMethod(this, &UdpEndpoint::deliverPending, Qt::QueuedConnection);
        if (!block)
            break;
        deliverBlock(*block);
        m_partBlock = block;
        delivered = true;
    }
    m_inDelivery = false;
    if (delivered)
        emit deliveryFinished();
}

void UdpEndpoint::deliverBlock(DatagramRing::Block &block)
{
    m_delivering.clear();
    block.read(m_delivering);
    m_deliveredCost = block.datagramBytes() + block.count() * QueueEntryOverhead;
    m_blockDiscards = m_discards;
    m_nextOneByOne = 0;
    emit datagramsReceived(DatagramBatch(m_delivering));
    static const QMetaMethod oneByOne = QMetaMethod::fromSignal(&UdpEndpoint::datagramReceived);
    if (!isSignalConnected(oneByOne))
        m_nextOneByOne = m_delivering.size();
}

bool UdpEndpoint::deliverOneByOne(const QElapsedTimer &slice, qint64 sliceMs)
{
    while (m_nextOneByOne < m_delivering.size()) {
        if (m_discards != m_blockDiscards) {
            // A search began meanwhile: the rest came before it.
            const std::lock_guard lock(m_queueMutex);
            m_counters.earlier += qint64(m_delivering.size() - m_nextOneByOne);
            m_nextOneByOne = m_delivering.size();
            break;
        }
        if (slice.elapsed() >= sliceMs)
            return false;
        const ReceivedDatagram &datagram = m_delivering[m_nextOneByOne++];
        m_deliveringArrivalNs = datagram.arrivalNs;
        emit datagramReceived(datagram.data.toByteArray(), datagram.sender, datagram.senderPort,
                              datagram.interfaceIndex);
    }
    return true;
}

} // namespace quenvo
