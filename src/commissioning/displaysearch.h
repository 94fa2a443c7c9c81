#pragma once

#include "devicelink/searchreply.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>
#include <variant>

namespace quenvo {

class UdpEndpoint;

// Searches and requests for a program without a window: each call sends, then runs the
// event loop until its time is up or it has what it waited for.
class DisplaySearch final : public QObject
{
    Q_OBJECT

public:
    explicit DisplaySearch(UdpEndpoint &endpoint, QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(DisplaySearch)

    // Every reply to one search, in order of arrival, collected for `waitMs` and each also
    // handed to `onReport` as it comes; the send failure instead when the search could not
    // be sent.
    std::variant<QList<SearchReply>, QString>
    search(int waitMs, const std::function<void(const SearchReply &)> &onReport = {});

    struct Outcome
    {
        std::optional<SearchReply> lastReport; // none when the display never answered
        bool accepted = false;                 // lastReport is one that `accept` took
        std::optional<QString> sendFailure;    // a search could not be sent: it stopped there
        qint64 elapsedMs = 0;
    };
    // Searches every `intervalMs` until the display answers with a report that `accept`
    // takes, or `timeoutMs` have passed.
    Outcome waitForDisplay(const QByteArray &mac, const std::function<bool(const SearchReply &)> &accept,
                           int timeoutMs, int intervalMs = 1000);

    // One request to one display.
    std::optional<QString> send(const QByteArray &mac, const QByteArray &text);

private:
    std::optional<QString> sendSearch();

    UdpEndpoint &m_endpoint;
};

} // namespace quenvo
