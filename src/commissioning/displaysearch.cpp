/*
 * Runs one search. start() connects to the endpoint's received batches, opens a search round and
 * sends the request. A single-shot timer then ends collecting, disconnects, reads the round's
 * dropped and filtered counts, and emits finished(). Replies are parsed as they arrive and kept
 * with the interface they came in on, until maxReports are held; later ones are only counted.
 */
#include "commissioning/displaysearch.h"

#include "devicelink/messages.h"
#include "devicelink/udpendpoint.h"

namespace quenvo {

DisplaySearch::DisplaySearch(UdpEndpoint &endpoint, int maxReports, QObject *parent)
    : QObject(parent), m_endpoint(endpoint), m_maxReports(maxReports)
{
    m_timer.setSingleShot(true);
    // A coarse timer may end the search a twentieth early, before the last replies.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Disconnecting first means no reply is kept once the time is up.
        disconnect(m_received);
        m_dropped = m_endpoint.droppedInSearchRound();
        m_filtered = m_endpoint.filteredInSearchRound().value_or(0);
        emit finished();
    });
}

SocketOutcome DisplaySearch::start(int waitMs)
{
    m_reports.clear();
    m_dropped = 0;
    m_filtered = 0;
    m_notKept = 0;
    // Calling start() again drops any earlier connection, so a batch is never handled twice.
    disconnect(m_received);
    m_received = connect(&m_endpoint, &UdpEndpoint::datagramsReceived, this, [this](DatagramBatch batch) {
        for (const ReceivedDatagram &datagram : batch)
            keepReport(datagram);
    });
    // The interfaces are read again and the lost replies counted from here.
    m_endpoint.beginSearchRound();
    if (SocketOutcome sent = m_endpoint.sendDatagram(searchRequestFrame()); !sent) {
        // On a failed send the timer never starts, so finished() never follows this call.
        disconnect(m_received);
        return sent;
    }
    m_timer.start(waitMs);
    return {};
}

void DisplaySearch::keepReport(const ReceivedDatagram &datagram)
{
    // The bound is checked before parsing, so a flood past it costs only a count.
    if (m_reports.size() >= m_maxReports) {
        ++m_notKept;
        return;
    }
    std::optional<SearchReply> report = parseSearchReply(datagram.data);
    if (!report)
        return;
    if (const LocalInterface *interface =
            findInterface(m_endpoint.localInterfaces(), datagram.interfaceIndex))
        report->arrivedOn = *interface;
    m_reports.append(std::move(*report));
    emit reportReceived(m_reports.last());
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
