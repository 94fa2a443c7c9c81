#include "devicelink/udpendpoint.h"

#include "devicelink/socketerror.h"

#include <QElapsedTimer>

#include <system_error>

namespace quenvo {

namespace {

// How long the listener waits before it looks at a stop request again.
constexpr int WaitPeriodMs = 1000;
// Deliveries run in slices so the window repaints and stays responsive during a burst:
// a slice, the repaint after it and the next slice stay well under 20 ms.
constexpr qint64 DeliverySliceMs = 3;
// What the listener holds for a main thread that does not come back; beyond it new
// datagrams are dropped, as the kernel would drop them.
constexpr qsizetype MaxQueuedBytes = 64 * 1024 * 1024;

} // namespace

UdpEndpoint::UdpEndpoint(const QHostAddress &localAddress, quint16 localPort, const QHostAddress &destination,
                         quint16 destinationPort, QObject *parent)
    : QObject(parent), m_localAddress(localAddress), m_localPort(localPort), m_destination(destination),
      m_destinationPort(destinationPort)
{}

UdpEndpoint::~UdpEndpoint()
{
    stopListener();
}

std::optional<QString> UdpEndpoint::open()
{
    if (m_socket.isOpen())
        return std::nullopt;
    if (auto failure = m_socket.open(m_localAddress, m_localPort, m_receiveBufferRequest))
        return failure;
    m_stopRequested = false;
    try {
        m_listener = std::thread([this] { listen(); });
    } catch (const std::system_error &error) {
        m_socket.close();
        return SocketFailure::threadCreation(QString::fromLocal8Bit(error.what()));
    }
    return std::nullopt;
}

void UdpEndpoint::close()
{
    if (!m_socket.isOpen())
        return;
    stopListener();
    // Nothing arrives any more; what came before the stop is still handled, before the
    // window that shows it is taken apart.
    deliverPending();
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

std::optional<QString> UdpEndpoint::sendDatagram(const QByteArray &bytes)
{
    return sendDatagramTo(m_destination, m_destinationPort, bytes);
}

std::optional<QString> UdpEndpoint::sendDatagramTo(const QHostAddress &host, quint16 port,
                                                   const QByteArray &bytes)
{
    if (auto failure = open())
        return failure;
    if (host == QHostAddress(QHostAddress::Broadcast))
        return m_socket.broadcastOnEveryInterface(port, bytes);
    return m_socket.sendTo(host, port, bytes);
}

void UdpEndpoint::listen()
{
    std::vector<ReceivedDatagram> batch;
    while (!m_stopRequested) {
        if (!m_socket.waitReadable(WaitPeriodMs) || m_stopRequested)
            continue;
        batch.clear();
        m_socket.receiveQueued(batch);
        if (batch.empty())
            continue;
        {
            const std::lock_guard lock(m_queueMutex);
            for (ReceivedDatagram &datagram : batch) {
                if (m_queuedBytes + datagram.data.size() > MaxQueuedBytes)
                    break;
                m_queuedBytes += datagram.data.size();
                m_queue.push_back(std::move(datagram));
            }
        }
        if (!m_deliveryPosted.exchange(true))
            QMetaObject::invokeMethod(this, &UdpEndpoint::deliverPending, Qt::QueuedConnection);
    }
}

void UdpEndpoint::deliverPending()
{
    // A handler that runs an event loop of its own must not see the next datagram
    // before it has returned; the outer delivery picks it up.
    if (m_inDelivery)
        return;
    m_inDelivery = true;
    m_deliveryPosted = false;

    const bool closing = !m_listener.joinable();
    QElapsedTimer slice;
    slice.start();
    bool delivered = false;
    while (true) {
        if (m_delivering.empty()) {
            const std::lock_guard lock(m_queueMutex);
            m_delivering.swap(m_queue);
            m_queuedBytes = 0;
        }
        if (m_delivering.empty())
            break;
        if (!closing && slice.elapsed() >= DeliverySliceMs) {
            if (!m_deliveryPosted.exchange(true))
                QMetaObject::invokeMethod(this, &UdpEndpoint::deliverPending, Qt::QueuedConnection);
            break;
        }
        const ReceivedDatagram datagram = std::move(m_delivering.front());
        m_delivering.pop_front();
        delivered = true;
        emit datagramReceived(datagram.data, datagram.sender, datagram.senderPort);
    }
    m_inDelivery = false;
    if (delivered)
        emit deliveryFinished();
}

} // namespace quenvo
