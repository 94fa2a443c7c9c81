#pragma once

#include "simulateddevice.h"

#include <QString>
#include <QStringView>

#include <variant>

namespace quenvo {

// Reads one --device value, "name=一号梯,mac=00-1A-2B-3C-4D-5E,ip=192.168.1.80,
// mask=255.255.255.0,gw=192.168.1.1,dhcp=0,model=KRM-PWX". Keys left out keep the value
// they have in `defaults`. Gives the device, or the reason it is not one.
std::variant<SimulatedDevice, QString> parseDeviceOption(QStringView description, SimulatedDevice defaults);

} // namespace quenvo
