#pragma once

#include "devicelink/localinterface.h"
#include "ipaddress/subnet.h"

#include <QList>
#include <QString>

#include <optional>

namespace quenvo {

// Whether the laptop can open a display's page, and the two ways to make it so when it
// cannot: a display answers a broadcast from any subnet, but a page is fetched through the
// routing table, which knows only the subnets of the laptop's own addresses.

// The display's IP lies outside every subnet of the interface it answered on. Never for
// loopback: a reply that came in on it was sent from this computer, whatever it reports.
bool outsideLocalSubnets(Ipv4Address display, const LocalInterface &arrivedOn);

// A usable host of `subnet` that is none of `taken`, looked for upwards from
// subnet.address and around; none when every one is taken or the subnet holds none.
std::optional<Ipv4Address> freeAddressInSubnet(const Subnet &subnet, const QList<Ipv4Address> &taken);

// The address to give the display so that it is in the laptop's subnet on the interface
// it answered on: free among `listed` (every address the list holds) and the laptop's own.
struct ProposedAddress
{
    Ipv4Address ip;
    Ipv4Address mask;
};
std::optional<ProposedAddress> proposedDisplayAddress(const LocalInterface &arrivedOn,
                                                      const QList<Ipv4Address> &listed);

// The one command that gives the laptop an address in the display's subnet on that
// interface, "ip addr add 172.31.9.1/24 dev eth0": the subnet of the display's mask
// (/24 when it reported none that makes a subnet with hosts), an address free among `listed`.
std::optional<QString> laptopAddressCommand(Ipv4Address display, std::optional<Ipv4Address> displayMask,
                                            const LocalInterface &arrivedOn,
                                            const QList<Ipv4Address> &listed);

} // namespace quenvo
