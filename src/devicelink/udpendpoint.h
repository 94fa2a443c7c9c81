#pragma once

#include "devicelink/datagramring.h"
#include "devicelink/datagramsocket.h"
#include "devicelink/ipv4address.h"
#include "devicelink/localinterface.h"
#include "devicelink/socketerror.h"

#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace quenvo {

// What the endpoint has received and dropped since it was made, for tests and benchmarks.
struct EndpointCounters
{
    qint64 accepted = 0;   // queued for delivery
    qint64 tooSmall = 0;   // shorter than any request or reply can be
    qint64 queueFull = 0;  // the queue held its bound already
    qint64 earlier = 0;    // received before discardReceived(), or left when close() gave up
    qint64 queuedCost = 0; // what the queue holds now, by queueCost()
    qint64 peakQueuedCost = 0;
    qint64 handOvers = 0;  // times the listener woke the main thread for what it had queued
    qint64 ringBlocks = 0; // memory blocks the queue has taken so far, each DatagramRing::BlockBytes
};

// Datagrams handed over together, in order of arrival. Their bytes lie in the endpoint's
// receive memory and are valid only while the signal that carries them is being emitted.
using DatagramBatch = std::span<const ReceivedDatagram>;

// The one UDP endpoint through which every request leaves and every datagram arrives.
// A listener thread drains the socket as fast as datagrams come, so a burst of replies
// from a whole building loses none; it copies them into memory it reuses and wakes the
// main thread once for what has come meanwhile. The main thread receives them in order of
// arrival, also while a modal dialog is open: in batches through datagramsReceived(), and
// one at a time through datagramReceived() for a receiver that handles each on its own.
//
// Anyone on the network can send to the port, so what waits for the main thread is
// bounded: a datagram too short to be a request or a reply is never queued, and the
// queue holds at most MaxQueuedCost bytes counted by queueCost(), the datagrams being
// delivered included.
class UdpEndpoint final : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 DefaultPort = 9192;
    // Several MiB hold thousands of replies while the main thread is busy.
    static constexpr int ReceiveBufferRequest = 4 * 1024 * 1024;
    // A frame header and the smallest JSON object, "{}".
    static constexpr qsizetype MinDatagramSize = 12;
    // What one queued datagram is counted beyond its bytes: more than it takes in the
    // receive memory, so the bound holds for that memory with room to spare.
    static constexpr qsizetype QueueEntryOverhead = 128;
    static constexpr qsizetype MaxQueuedCost = 64 * 1024 * 1024;
    static constexpr qsizetype queueCost(qsizetype datagramSize) { return datagramSize + QueueEntryOverhead; }

    // The program always uses the defaults; tests bind to loopback instead.
    explicit UdpEndpoint(Ipv4Address localAddress = Ipv4Address::any(), quint16 localPort = DefaultPort,
                         Ipv4Address destination = Ipv4Address::broadcast(),
                         quint16 destinationPort = DefaultPort, QObject *parent = nullptr);
    // Stops the listener; datagrams not yet delivered are dropped.
    ~UdpEndpoint() override;
    Q_DISABLE_COPY_MOVE(UdpEndpoint)

    // Binds and starts the listener.
    SocketOutcome open();
    // Stops the listener and releases the port at once, then delivers what was received
    // before for at most CloseDeliveryMs; whatever is left then is dropped, so closing
    // during a flood still ends promptly.
    void close();
    static constexpr int CloseDeliveryMs = 100;
    bool isActive() const { return m_socket.isOpen(); }
    quint16 localPort() const { return m_socket.localPort(); }
    // The receive queue granted, as the system reports it.
    int receiveBufferBytes() const { return m_socket.receiveBufferBytes(); }
    int receiveBufferRequest() const { return m_receiveBufferRequest; }
    // The receive queue asked for at the next opening; 0 keeps the system's default. The
    // program keeps ReceiveBufferRequest; a measurement of the default queue sets 0.
    void setReceiveBufferRequest(int bytes) { m_receiveBufferRequest = bytes; }

    // Drops everything received until now, whether queued here or still waiting in the
    // system's queue: a search sent next lists only what came after it.
    void discardReceived();

    // Sends one datagram to the endpoint's destination, opening the endpoint first when
    // an earlier opening failed.
    SocketOutcome sendDatagram(const QByteArray &bytes);
    // The same to any address: a simulated display answers whoever asked.
    SocketOutcome sendDatagramTo(Ipv4Address host, quint16 port, const QByteArray &bytes);

    EndpointCounters counters() const;
    // While datagramReceived() is being emitted: when the system received that datagram, on
    // the clock of DatagramSocket::arrivalClockNs(), so a receiver can tell whether it came
    // after something it sent, however long it waited in the queue.
    qint64 deliveringArrivalNs() const { return m_deliveringArrivalNs; }

    // Broadcasts leave only on the interfaces named here ("eth0"); none named: on every one.
    void setBroadcastInterfaces(const QList<QByteArray> &names) { m_broadcastInterfaces = names; }

    // A search begins: the computer's interfaces are listed again, so that an address
    // added since counts, and the count of lost datagrams starts again from zero.
    void beginSearchRound();
    // The interfaces as listed when the last search round began.
    const QList<LocalInterface> &localInterfaces() const { return m_interfaces; }
    // Datagrams lost since the search round began: those the system's full receive queue
    // turned away and those the bound of this endpoint's queue refused.
    qint64 droppedInSearchRound() const;
    // Datagrams the system's reverse-path filter dropped since the search round began, for
    // every program on this computer alike; none when the system does not say.
    std::optional<qint64> filteredInSearchRound() const;

signals:
    // What the listener queued, a batch at a time; each datagram's interfaceIndex is
    // looked up in localInterfaces().
    void datagramsReceived(quenvo::DatagramBatch batch);
    // The same datagrams one at a time, after their batch, each a copy the receiver may keep.
    // `interfaceIndex` is the system's number of the interface the datagram came in on
    // (0 when the system did not say), to look up in localInterfaces().
    void datagramReceived(const QByteArray &datagram, Ipv4Address sender, quint16 senderPort,
                          int interfaceIndex);
    // After the last datagram of a delivery slice: what was received is all handed over
    // for now, so a receiver can show it in one go.
    void deliveryFinished();

private:
    void listen();
    void queueBatch(const std::vector<ReceivedDatagram> &batch);
    void handOver();
    void deliverPending();
    void deliverUntil(qint64 sliceMs);
    void deliverBlock(DatagramRing::Block &block);
    // Hands the block being delivered to one-at-a-time receivers until the slice is over;
    // false when some are left for the next delivery.
    bool deliverOneByOne(const QElapsedTimer &slice, qint64 sliceMs);
    void dropQueued(); // with m_queueMutex held
    void stopListener();

    const Ipv4Address m_localAddress;
    const quint16 m_localPort;
    const Ipv4Address m_destination;
    const quint16 m_destinationPort;
    int m_receiveBufferRequest = ReceiveBufferRequest;
    QList<QByteArray> m_broadcastInterfaces;

    DatagramSocket m_socket;
    std::thread m_listener;
    std::atomic<bool> m_stopRequested = false;

    // Filled by the listener, emptied by the main thread; the counters' queued cost covers
    // the block being delivered too, so the bound holds while a batch is delivered.
    mutable std::mutex m_queueMutex;
    DatagramRing m_queue;
    EndpointCounters m_counters;

    // Main thread only: what beginSearchRound() found.
    QList<LocalInterface> m_interfaces;
    quint64 m_roundSystemDrops = 0;
    qint64 m_roundQueueFull = 0;
    std::optional<quint64> m_roundFiltered;
    // Datagrams that arrived before this moment are dropped.
    qint64 m_discardBeforeNs = 0;
    std::atomic<bool> m_deliveryPosted = false;

    // Main thread only.
    std::vector<ReceivedDatagram> m_delivering; // the block being delivered, its capacity kept
    // The block whose datagrams one-at-a-time receivers have not all had yet, and the next.
    DatagramRing::Block *m_partBlock = nullptr;
    std::size_t m_nextOneByOne = 0;
    quint64 m_blockDiscards = 0;   // m_discards when the block was taken
    qsizetype m_deliveredCost = 0; // taken out of the queue, not yet off the counters
    quint64 m_discards = 0;        // discardReceived() calls, to notice one during delivery
    bool m_inDelivery = false;
    qint64 m_deliveringArrivalNs = 0;
};

} // namespace quenvo
