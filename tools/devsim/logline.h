#pragma once

#include "displaysimulator.h"

#include <QHostAddress>
#include <QString>

namespace quenvo {

// One line per received datagram, so a test or a person sees what reached the displays:
//   recv 10.0.0.1:9192 35 bytes mac=00-00-00-00-00-00 cmd=" **Searchnode" -> answered 3 devices
QString receivedLogLine(const QHostAddress &sender, quint16 senderPort, const ReceivedRequest &request,
                        const SimulatorOutcome &outcome, int restartSilenceMs);

// How a display introduces itself when the simulator starts.
QString deviceLogLine(const SimulatedDevice &device);

} // namespace quenvo
