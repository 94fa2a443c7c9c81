#include "replysender.h"

#include "devicelink/socketerror.h"

#include <chrono>
#include <thread>

namespace quenvo {

namespace {

using Clock = std::chrono::steady_clock;

// The conditions of a send queue that is only full for the moment (EAGAIN, ENOBUFS).
bool isTransient(const QString &failure)
{
    static const QString wouldBlock = SocketFailure::socketError(10035);
    static const QString noBufferSpace = SocketFailure::socketError(10055);
    return failure == wouldBlock || failure == noBufferSpace;
}

// A queue that stays full this long is a fault, not a burst.
constexpr auto GiveUpAfter = std::chrono::seconds(5);
constexpr auto RetryPause = std::chrono::microseconds(200);

} // namespace

ReplySender::ReplySender(UdpEndpoint &endpoint, int repliesPerSecond)
    : m_endpoint(endpoint), m_repliesPerSecond(repliesPerSecond)
{}

std::optional<QString> ReplySender::send(const QList<QByteArray> &datagrams, const QHostAddress &host,
                                         quint16 port)
{
    const Clock::time_point start = Clock::now();
    for (qsizetype i = 0; i < datagrams.size(); ++i) {
        if (m_repliesPerSecond > 0)
            std::this_thread::sleep_until(start +
                                          std::chrono::nanoseconds(i * 1'000'000'000LL / m_repliesPerSecond));
        if (auto failure = sendOne(datagrams[i], host, port))
            return failure;
    }
    return std::nullopt;
}

std::optional<QString> ReplySender::sendOne(const QByteArray &datagram, const QHostAddress &host,
                                            quint16 port)
{
    const Clock::time_point deadline = Clock::now() + GiveUpAfter;
    while (true) {
        std::optional<QString> failure = m_endpoint.SendDatagramTo(host, port, datagram);
        if (!failure || !isTransient(*failure) || Clock::now() >= deadline)
            return failure;
        std::this_thread::sleep_for(RetryPause);
    }
}

} // namespace quenvo
