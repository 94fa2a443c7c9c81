#pragma once

#include "devicelink/datagramsocket.h"
#include "devicelink/deviceframe.h"

#include <QHostAddress>
#include <QObject>

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace quenvo {

// The one UDP endpoint through which every request leaves and every datagram arrives.
// A listener thread drains the socket as fast as datagrams come, so a burst of replies
// from a whole building loses none; the main thread receives them one at a time, in
// order of arrival, through datagramReceived(), also while a modal dialog is open.
class UdpEndpoint final : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 DefaultPort = 9192;
    // Several MiB hold thousands of replies while the main thread is busy.
    static constexpr int ReceiveBufferRequest = 4 * 1024 * 1024;

    // The program always uses the defaults; tests bind to loopback instead.
    explicit UdpEndpoint(const QHostAddress &localAddress = QHostAddress::AnyIPv4,
                         quint16 localPort = DefaultPort,
                         const QHostAddress &destination = QHostAddress::Broadcast,
                         quint16 destinationPort = DefaultPort, QObject *parent = nullptr);
    // Stops the listener; datagrams not yet delivered are dropped (close() delivers them).
    ~UdpEndpoint() override;
    Q_DISABLE_COPY_MOVE(UdpEndpoint)

    // Binds and starts the listener; the failure text when that is not possible.
    std::optional<QString> open();
    // Stops the listener, closes the socket, then delivers what was received before.
    void close();
    bool isActive() const { return m_socket.isOpen(); }
    quint16 localPort() const { return m_socket.localPort(); }
    int receiveBufferBytes() const { return m_socket.receiveBufferBytes(); }
    // The receive queue asked for at the next opening; 0 keeps the system's default. The
    // program keeps ReceiveBufferRequest; a measurement of the default queue sets 0.
    void setReceiveBufferRequest(int bytes) { m_receiveBufferRequest = bytes; }

    // Sends one datagram to the endpoint's destination, opening the endpoint first when
    // an earlier opening failed; the failure text when it was not sent whole.
    std::optional<QString> sendDatagram(const QByteArray &bytes);
    // The same to any address: a simulated display answers whoever asked.
    std::optional<QString> sendDatagramTo(const QHostAddress &host, quint16 port, const QByteArray &bytes);

signals:
    void datagramReceived(const QByteArray &datagram, const QHostAddress &sender, quint16 senderPort);
    // After the last datagram of a delivery slice: what was received is all handed over
    // for now, so a receiver can show it in one go.
    void deliveryFinished();

private:
    void listen();
    void deliverPending();
    void stopListener();

    const QHostAddress m_localAddress;
    const quint16 m_localPort;
    const QHostAddress m_destination;
    const quint16 m_destinationPort;
    int m_receiveBufferRequest = ReceiveBufferRequest;

    DatagramSocket m_socket;
    std::thread m_listener;
    std::atomic<bool> m_stopRequested = false;

    // Filled by the listener, emptied by the main thread.
    std::mutex m_queueMutex;
    std::deque<ReceivedDatagram> m_queue;
    qsizetype m_queuedBytes = 0;
    std::atomic<bool> m_deliveryPosted = false;

    // Main thread only.
    std::deque<ReceivedDatagram> m_delivering;
    bool m_inDelivery = false;
};

} // namespace quenvo
