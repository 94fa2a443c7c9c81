#include "replysender.h"

#include "devicelink/socketerror.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace quenvo {

namespace {

using Clock = std::chrono::steady_clock;

// The conditions of a send queue that is only full for the moment (EAGAIN, ENOBUFS).
bool isTransient(const SocketFailure &failure)
{
    constexpr int WouldBlock = 10035;
    constexpr int NoBufferSpace = 10055;
    return failure.winsockNumber == WouldBlock || failure.winsockNumber == NoBufferSpace;
}

// A queue that stays full this long is a fault, not a burst.
constexpr auto GiveUpAfter = std::chrono::seconds(5);
constexpr auto RetryPause = std::chrono::microseconds(200);

// A sleep overshoots by tens of microseconds, as long as the gap between two replies at
// tens of thousands a second; the last stretch is spun instead.
void waitUntil(Clock::time_point time)
{
    constexpr auto SpinBelow = std::chrono::microseconds(500);
    if (time - Clock::now() > SpinBelow)
        std::this_thread::sleep_until(time - SpinBelow);
    while (Clock::now() < time) {
    }
}

} // namespace

ReplySender::ReplySender(UdpEndpoint &endpoint, int repliesPerSecond)
    : m_endpoint(endpoint), m_repliesPerSecond(repliesPerSecond)
{}

SocketOutcome ReplySender::send(const QList<QByteArray> &datagrams, Ipv4Address host, quint16 port)
{
    // Paced like a wire: never two replies closer than the rate allows. A sender that
    // slept too long does not catch up with a burst, which a real segment could not carry.
    const auto interval =
        std::chrono::nanoseconds(m_repliesPerSecond > 0 ? 1'000'000'000LL / m_repliesPerSecond : 0);
    Clock::time_point next = Clock::now();
    for (const QByteArray &datagram : datagrams) {
        if (m_repliesPerSecond > 0) {
            waitUntil(next);
            next = std::max(next, Clock::now()) + interval;
        }
        if (SocketOutcome sent = sendOne(datagram, host, port); !sent)
            return sent;
    }
    return {};
}

SocketOutcome ReplySender::sendOne(const QByteArray &datagram, Ipv4Address host, quint16 port)
{
    const Clock::time_point deadline = Clock::now() + GiveUpAfter;
    while (true) {
        SocketOutcome sent = m_endpoint.sendDatagramTo(host, port, datagram);
        if (sent || !isTransient(sent.failure()) || Clock::now() >= deadline)
            return sent;
        std::this_thread::sleep_for(RetryPause);
    }
}

} // namespace quenvo
