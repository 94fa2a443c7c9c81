#include "simulatorservice.h"

#include "logline.h"

#include "devicelink/socketerror.h"

#include <QNetworkInterface>

#include <algorithm>
#include <cstdio>

namespace quenvo {

namespace {

// Flushed line by line: whoever reads the log waits for the line, not for a full buffer.
void printLine(const QString &line, std::FILE *stream = stdout)
{
    std::fputs(qPrintable(line + u'\n'), stream);
    std::fflush(stream);
}

// A building of thousands of displays is summed up after the first few.
constexpr qsizetype ListedDevices = 16;

} // namespace

SimulatorService::SimulatorService(SimulatorOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_simulator(m_options.simulator),
      m_endpoint(Ipv4Address{m_options.address.toIPv4Address()}, m_options.port, Ipv4Address::broadcast(),
                 m_options.replyPort),
      m_sender(m_endpoint, m_options.repliesPerSecond)
{
    connect(&m_endpoint, &UdpEndpoint::datagramsReceived, this, [this](DatagramBatch batch) {
        for (const ReceivedDatagram &datagram : batch)
            handleDatagram(datagram);
    });
}

std::optional<QString> SimulatorService::start()
{
    if (const SocketOutcome opened = m_endpoint.open(); !opened)
        return socketFailureText(opened.failure());
    m_clock.start();
    m_localAddresses = QNetworkInterface::allAddresses();

    const QList<SimulatedDevice> &devices = m_simulator.devices();
    for (qsizetype i = 0; i < std::min(devices.size(), ListedDevices); ++i)
        printLine(deviceLogLine(devices[i]));
    if (devices.size() > ListedDevices)
        printLine(QStringLiteral("... and %1 more devices").arg(devices.size() - ListedDevices));
    const QString replies = m_options.replyToSender
                                ? QStringLiteral("replying to the sender")
                                : QStringLiteral("replying to 255.255.255.255:%1").arg(m_options.replyPort);
    printLine(QStringLiteral("listening on %1:%2 with %3 devices, %4")
                  .arg(m_options.address.toString(), QString::number(m_endpoint.localPort()),
                       QString::number(devices.size()), replies));
    return std::nullopt;
}

void SimulatorService::handleDatagram(const ReceivedDatagram &datagram)
{
    const QHostAddress sender(datagram.sender.value);
    const ReceivedRequest request = readRequest(datagram.data);
    if (isOwnReply(request, sender, datagram.senderPort))
        return;
    const SimulatorOutcome outcome = m_simulator.handle(request, m_clock.elapsed());
    printLine(receivedLogLine(sender, datagram.senderPort, request, outcome, m_simulator.restartSilenceMs()));
    if (outcome.replies.isEmpty())
        return;

    const Ipv4Address host = m_options.replyToSender ? datagram.sender : Ipv4Address::broadcast();
    const quint16 port = m_options.replyToSender ? datagram.senderPort : m_options.replyPort;
    QElapsedTimer burst;
    burst.start();
    if (const SocketOutcome sent = m_sender.send(outcome.replies, host, port); !sent) {
        printLine(QStringLiteral("send failed: %1").arg(socketFailureText(sent.failure()).simplified()),
                  stderr);
        return;
    }
    // When the last reply left, for whoever measures how long listing them takes.
    printLine(QStringLiteral("sent %1 replies in %2 ms")
                  .arg(outcome.replies.size())
                  .arg(burst.nsecsElapsed() / 1e6, 0, 'f', 3));
}

// A broadcast reply also comes back to the socket that sent it. Those echoes would bury
// what other hosts sent in the log, and no display acts on a reply anyway.
bool SimulatorService::isOwnReply(const ReceivedRequest &request, const QHostAddress &sender,
                                  quint16 senderPort) const
{
    return senderPort == m_endpoint.localPort() && m_simulator.hasDevice(request.mac) &&
           m_localAddresses.contains(sender);
}

} // namespace quenvo
