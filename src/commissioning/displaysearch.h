#pragma once

#include "devicelink/searchreply.h"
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
    explicit DisplaySearch(UdpEndpoint &endpoint, QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(DisplaySearch)

    // Sends the search and collects replies for `waitMs`; the send failure when it could not
    // be sent (then nothing follows).
    std::optional<QString> start(int waitMs);
    // Every reply so far, in order of arrival.
    const QList<SearchReply> &reports() const { return m_reports; }
    // What each reply reported, in the same order.
    QList<DisplayRecord> records() const;

signals:
    void reportReceived(const SearchReply &report);
    // The time is up.
    void finished();

private:
    UdpEndpoint &m_endpoint;
    QList<SearchReply> m_reports;
    QTimer m_timer;
    QMetaObject::Connection m_received;
};

} // namespace quenvo
