#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHostAddress>
#include <QString>

#include <optional>
#include <vector>

namespace quenvo {

struct ReceivedDatagram
{
    QByteArray data;
    QHostAddress sender;
    quint16 senderPort = 0;
};

// Everything the endpoint needs of the host's sockets, in one place so that another
// platform replaces only this class's implementation. Failures come back as the texts
// the user sees.
class DatagramSocket final
{
public:
    // The largest datagram delivered; a longer one is dropped whole.
    static constexpr qsizetype MaxDatagramSize = 8192;

    DatagramSocket() = default;
    ~DatagramSocket();
    Q_DISABLE_COPY_MOVE(DatagramSocket)

    // Creates an IPv4 datagram socket, binds it without address sharing (a second copy of
    // the program must not get the port), allows broadcasting and asks for a receive
    // queue of `receiveBufferBytes` (0: the system's default).
    std::optional<QString> open(const QHostAddress &address, quint16 port, int receiveBufferBytes);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    quint16 localPort() const;
    // What the system granted for the receive queue, in bytes.
    int receiveBufferBytes() const;

    // Blocks until a datagram is waiting, `timeoutMs` has passed or interruptWait() is
    // called from another thread; true when a datagram is waiting.
    bool waitReadable(int timeoutMs);
    void interruptWait();
    // Appends every datagram already queued, in arrival order, without blocking.
    void receiveQueued(std::vector<ReceivedDatagram> &out);

    std::optional<QString> sendTo(const QHostAddress &host, quint16 port, QByteArrayView bytes);
    // Sends the same bytes to 255.255.255.255:port once on every IPv4 interface that is
    // up, can broadcast and is not loopback, so no gateway or default route is needed
    // and every network the host is on is reached. Fails only when nothing went out.
    std::optional<QString> broadcastOnEveryInterface(quint16 port, QByteArrayView bytes);

private:
    int m_fd = -1;
    int m_wakeFd = -1;
};

} // namespace quenvo
