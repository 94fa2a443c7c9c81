/*
 * Asks whether this computer, with its current interfaces and routes, would drop a display's
 * answers, and words the route command that would let it hear them.
 */
#include "commissioning/outofreach.h"

#include "devicelink/datagramsocket.h"
#include "devicelink/routingview.h"
#include "devicelist/reachability.h"

namespace quenvo {

QString outOfReachFix(const ReversePathDrop &drop, const DisplayRecord &target)
{
    // Without a mask the prefix is passed on as none; without an IP the any address stands in.
    const std::optional<int> prefix = target.mask ? maskPrefixLength(*target.mask) : std::nullopt;
    return routeFixCommand(displaySubnet(target.ip.value_or(Ipv4Address::any()), prefix), drop.interfaceName);
}

std::optional<ReversePathDrop> addressOutOfReach(Ipv4Address address)
{
    return answersDropped(address, DatagramSocket::localInterfaces(), systemRoutingView());
}

} // namespace quenvo
