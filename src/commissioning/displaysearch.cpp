#include "commissioning/displaysearch.h"

#include "devicelink/deviceframe.h"
#include "devicelink/messages.h"
#include "devicelink/udpendpoint.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace quenvo {

DisplaySearch::DisplaySearch(UdpEndpoint &endpoint, QObject *parent) : QObject(parent), m_endpoint(endpoint)
{}

std::optional<QString> DisplaySearch::sendSearch()
{
    return send({}, searchRequestText());
}

std::optional<QString> DisplaySearch::send(const QByteArray &mac, const QByteArray &text)
{
    if (const SocketOutcome failure = m_endpoint.sendDatagram(buildDeviceFrame(mac, text)))
        return failure->text;
    return std::nullopt;
}

std::variant<QList<SearchReply>, QString>
DisplaySearch::search(int waitMs, const std::function<void(const SearchReply &)> &onReport)
{
    QList<SearchReply> reports;
    QEventLoop loop;
    const QMetaObject::Connection received =
        connect(&m_endpoint, &UdpEndpoint::datagramReceived, &loop, [&](const QByteArray &datagram) {
            if (std::optional<SearchReply> report = parseSearchReply(datagram)) {
                if (onReport)
                    onReport(*report);
                reports.append(std::move(*report));
            }
        });
    if (std::optional<QString> failure = sendSearch())
        return *failure;
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    loop.exec();
    disconnect(received);
    return reports;
}

DisplaySearch::Outcome DisplaySearch::waitForDisplay(const QByteArray &mac,
                                                     const std::function<bool(const SearchReply &)> &accept,
                                                     int timeoutMs, int intervalMs)
{
    Outcome outcome;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer resend;
    connect(&m_endpoint, &UdpEndpoint::datagramReceived, &loop, [&](const QByteArray &datagram) {
        std::optional<SearchReply> report = parseSearchReply(datagram);
        if (!report || report->mac != mac)
            return;
        outcome.lastReport = std::move(*report);
        if (accept(*outcome.lastReport)) {
            outcome.accepted = true;
            loop.quit();
        }
    });
    const auto searchAgain = [&] {
        if (clock.elapsed() >= timeoutMs) {
            loop.quit();
        } else if ((outcome.sendFailure = sendSearch())) {
            loop.quit();
        }
    };
    connect(&resend, &QTimer::timeout, &loop, searchAgain);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    searchAgain();
    if (!outcome.sendFailure) {
        resend.start(intervalMs);
        loop.exec();
    }
    outcome.elapsedMs = clock.elapsed();
    return outcome;
}

} // namespace quenvo
