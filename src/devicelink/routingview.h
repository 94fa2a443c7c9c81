#pragma once

#include "devicelink/reversepathfilter.h"

#include <optional>

namespace quenvo {

// What the system says about its routes and reverse-path filter, read afresh on each call.

// The routes and every interface's filter setting, as reverse-path filtering uses them.
RoutingView systemRoutingView();

// How many datagrams the system has dropped so far because of reverse-path filtering, for
// every program on this computer; none when the system does not say.
std::optional<quint64> reversePathDropCount();

} // namespace quenvo
