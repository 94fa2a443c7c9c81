#pragma once

#include "devicelink/reversepathfilter.h"
#include "devicelist/displayrecord.h"

#include <QString>

#include <optional>

namespace quenvo {

// A display whose new address this computer cannot hear: what to run so that it can.

// "ip route add 10.40.0.0/24 dev eth0": the subnet of the display's new address and mask on
// the interface that drops its answers.
QString outOfReachFix(const ReversePathDrop &drop, const DisplayRecord &target);

// Why this computer, as its interfaces and routes are now, cannot hear a display at
// `address`; none when it can.
std::optional<ReversePathDrop> addressOutOfReach(Ipv4Address address);

} // namespace quenvo
