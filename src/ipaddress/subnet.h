#pragma once

#include "ipaddress/ipv4address.h"

#include <optional>

namespace quenvo {

// An address with the length of its subnet's prefix: a display's address and mask, or one
// of this computer's addresses.
//
// Usable hosts: a display shares its segment with the laptop and the building's other
// displays, and takes the host part of all zeros for the subnet's own address and all ones
// for its broadcast address, whatever the prefix. Every other address of the subnet is a
// host. A /31 or /32 so holds no address a display can be given (the two-host /31 of
// point-to-point links between routers is nothing a display relies on), and a mask of
// 0.0.0.0 makes no subnet.
struct Subnet
{
    Ipv4Address address;
    int prefixLength = 0; // 0 to 32

    // The subnet of an address and a mask that is one run of ones followed by zeros; none
    // for any other mask, 0.0.0.0 included.
    static std::optional<Subnet> fromMask(Ipv4Address address, Ipv4Address mask);

    Ipv4Address mask() const;
    Ipv4Address network() const;
    bool contains(Ipv4Address other) const;
    // An address of the subnet that a display can be given (see above).
    bool isUsableHost(Ipv4Address other) const;
    // The lowest and highest usable host; none for /31 and /32.
    std::optional<std::pair<Ipv4Address, Ipv4Address>> hostRange() const;

    bool operator==(const Subnet &) const = default;
};

} // namespace quenvo
