#pragma once

#include "devicelink/udpendpoint.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace quenvo {

// Sends a display's answers through the endpoint, paced or as fast as the system takes
// them. A full send queue is waited out rather than skipped, so every datagram counted
// as sent has left. The event loop waits meanwhile; requests that arrive during a burst
// are queued by the endpoint and handled after it.
class ReplySender final
{
public:
    // `repliesPerSecond` 0 sends without pause.
    ReplySender(UdpEndpoint &endpoint, int repliesPerSecond);
    Q_DISABLE_COPY_MOVE(ReplySender)

    // The failure of the first datagram that could not be sent; the rest are then not sent.
    SocketOutcome send(const QList<QByteArray> &datagrams, Ipv4Address host, quint16 port);

private:
    SocketOutcome sendOne(const QByteArray &datagram, Ipv4Address host, quint16 port);

    UdpEndpoint &m_endpoint;
    const int m_repliesPerSecond;
};

} // namespace quenvo
