#pragma once

#include "devicelink/ipv4address.h"
#include "devicelink/localinterface.h"
#include "devicelink/socketerror.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <optional>
#include <vector>

namespace quenvo {

// A datagram as read: its bytes lie in memory of whoever read it, valid as long as that says.
struct ReceivedDatagram
{
    QByteArrayView data;
    Ipv4Address sender;
    quint16 senderPort = 0;
    // When the system received it, on the clock of arrivalClockNs().
    qint64 arrivalNs = 0;
    // The system's number of the interface it came in on; 0 when the system did not say.
    int interfaceIndex = 0;
};

// Everything the endpoint needs of the host's sockets, in one place so that another
// platform replaces only this class's implementation (docs/porting.md): the header holds
// no type of the system's, its state lies behind Private.
class DatagramSocket final
{
public:
    // The largest datagram delivered; a longer one is dropped whole.
    static constexpr qsizetype MaxDatagramSize = 8192;
    // The most datagrams one receiveQueued() call reads.
    static constexpr int ReceiveBatch = 32;

    DatagramSocket();
    ~DatagramSocket();
    Q_DISABLE_COPY_MOVE(DatagramSocket)

    // Creates an IPv4 datagram socket, binds it without address sharing (a second copy of
    // the program must not get the port), allows broadcasting and asks for a receive
    // queue of `receiveBufferBytes` (0: the system's default).
    SocketOutcome open(Ipv4Address address, quint16 port, int receiveBufferBytes);
    void close();
    bool isOpen() const;
    quint16 localPort() const;
    // What the system granted for the receive queue, in bytes, as the system reports it
    // (Linux reports twice what it holds for datagrams: the other half is bookkeeping).
    int receiveBufferBytes() const;

    // Blocks until a datagram is waiting, `timeoutMs` has passed or interruptWait() is
    // called from another thread; true when a datagram is waiting.
    bool waitReadable(int timeoutMs);
    void interruptWait();
    // Appends up to ReceiveBatch datagrams already queued, each with the interface it came
    // in on, in arrival order, without blocking; those shorter than `minimumSize` or longer
    // than MaxDatagramSize are read and dropped. Returns how many were read, dropped ones
    // included. The bytes lie in this socket's receive buffers, reused by the next call
    // from the same thread: whoever keeps a datagram copies it before.
    struct ReceiveCounts
    {
        int read = 0;
        int tooSmall = 0;
    };
    ReceiveCounts receiveQueued(std::vector<ReceivedDatagram> &out, qsizetype minimumSize);
    // Asks the system to run the calling thread, the one that receives, at once when a
    // datagram wakes it, rather than after whatever runs on its processor; where the
    // system offers no such request for an ordinary user, nothing changes.
    static void preferPromptWakeUps();
    // The clock of ReceivedDatagram::arrivalNs.
    static qint64 arrivalClockNs();

    SocketOutcome sendTo(Ipv4Address host, quint16 port, QByteArrayView bytes);
    // Sends the same bytes to 255.255.255.255:port once on every IPv4 interface that is
    // up, can broadcast and is not loopback, so no gateway or default route is needed
    // and every network the host is on is reached; only on those named in `only` when it
    // names any. Fails only when nothing went out.
    SocketOutcome broadcastOnEveryInterface(quint16 port, QByteArrayView bytes,
                                            const QList<QByteArray> &only = {});

    // How many datagrams the system dropped for this socket since it was opened because
    // its receive queue was full, also those at the tail of a burst; none when the
    // system cannot tell.
    std::optional<quint64> droppedBySystem() const;

    // Every interface of this computer that is up, with its IPv4 addresses, loopback
    // included (a reply can come in on it); empty when the system cannot list them.
    static QList<LocalInterface> localInterfaces();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace quenvo
