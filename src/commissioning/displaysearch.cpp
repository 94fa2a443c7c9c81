#include "commissioning/displaysearch.h"

#include "devicelink/deviceframe.h"
#include "devicelink/messages.h"
#include "devicelink/udpendpoint.h"

namespace quenvo {

DisplaySearch::DisplaySearch(UdpEndpoint &endpoint, QObject *parent) : QObject(parent), m_endpoint(endpoint)
{
    m_timer.setSingleShot(true);
    // A coarse timer may end the search a twentieth early, before the last replies.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        disconnect(m_received);
        emit finished();
    });
}

std::optional<QString> DisplaySearch::start(int waitMs)
{
    m_reports.clear();
    disconnect(m_received);
    m_received =
        connect(&m_endpoint, &UdpEndpoint::datagramReceived, this, [this](const QByteArray &datagram) {
            if (std::optional<SearchReply> report = parseSearchReply(datagram)) {
                m_reports.append(std::move(*report));
                emit reportReceived(m_reports.last());
            }
        });
    if (const SocketOutcome failure = m_endpoint.sendDatagram(buildDeviceFrame({}, searchRequestText()))) {
        disconnect(m_received);
        return failure->text;
    }
    m_timer.start(waitMs);
    return std::nullopt;
}

QList<DisplayRecord> DisplaySearch::records() const
{
    QList<DisplayRecord> records;
    records.reserve(m_reports.size());
    for (const SearchReply &report : m_reports)
        records.append(displayRecord(report));
    return records;
}

} // namespace quenvo
