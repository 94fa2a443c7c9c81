#pragma once

#include "devicelink/datagramsocket.h"
#include "devicelink/searchreply.h"
#include "devicelink/socketerror.h"
#include "devicelist/devicetablemodel.h"
#include "devicelist/displayrecord.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <optional>

namespace quenvo {

class UdpEndpoint;

// One search for a program without a window: sends it, then collects every reply for a
// while, driven by the endpoint's signals and a timer.
class DisplaySearch final : public QObject
{
    Q_OBJECT

public:
    // The most replies one search keeps, as many as the window lists: a flood of replies
    // cannot take the machine's memory.
    static constexpr int MaxReports = DeviceTableModel::MaxRowCount;

    // `maxReports`: the most replies one search keeps.
    explicit DisplaySearch(UdpEndpoint &endpoint, int maxReports = MaxReports, QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(DisplaySearch)

    // Sends the search and collects replies for `waitMs`; the send failure when it could not
    // be sent (then nothing follows).
    SocketOutcome start(int waitMs);
    // Every reply so far, in order of arrival, up to maxReports.
    const QList<SearchReply> &reports() const { return m_reports; }
    // Replies of this search neither kept nor signalled, past maxReports.
    qint64 repliesNotKept() const { return m_notKept; }
    // What each reply reported, in the same order.
    QList<DisplayRecord> records() const;
    // Replies lost since start() because the receive queue was full, counted when the
    // time is up: the list is then incomplete.
    qint64 dropped() const { return m_dropped; }
    // About how many datagrams the system's reverse-path filter dropped meanwhile, counted
    // when the time is up: answers from displays no route leads to, the list incomplete.
    qint64 filtered() const { return m_filtered; }

signals:
    void reportReceived(const SearchReply &report);
    // The time is up.
    void finished();

private:
    // Keeps a datagram that is a search reply, while fewer than the most are kept.
    void keepReport(const ReceivedDatagram &datagram);

    UdpEndpoint &m_endpoint;
    const int m_maxReports;
    QList<SearchReply> m_reports;
    qint64 m_notKept = 0;
    QTimer m_timer;
    QMetaObject::Connection m_received;
    qint64 m_dropped = 0;
    qint64 m_filtered = 0;
};

} // namespace quenvo
