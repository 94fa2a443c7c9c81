#pragma once

#include "commandline.h"
#include "displaysimulator.h"
#include "replysender.h"

#include "devicelink/udpendpoint.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>

#include <optional>

namespace quenvo {

// Puts the simulated displays on the network: every datagram the endpoint receives goes
// to the simulator, is logged on stdout, and the replies go out.
class SimulatorService final : public QObject
{
    Q_OBJECT

public:
    explicit SimulatorService(SimulatorOptions options, QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(SimulatorService)

    // Binds and prints the displays and the "listening on" line; the failure text when
    // the port cannot be had.
    std::optional<QString> start();

private:
    void handleDatagram(const ReceivedDatagram &datagram);
    bool isOwnReply(const ReceivedRequest &request, const QHostAddress &sender, quint16 senderPort) const;

    const SimulatorOptions m_options;
    DisplaySimulator m_simulator;
    UdpEndpoint m_endpoint;
    ReplySender m_sender;
    QElapsedTimer m_clock;
    QList<QHostAddress> m_localAddresses;
};

} // namespace quenvo
