#pragma once

#include "devicelink/ipv4address.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace quenvo {

// One IPv4 address of this computer and the length of its subnet's prefix.
struct InterfaceAddress
{
    Ipv4Address address;
    int prefixLength = 0;

    bool operator==(const InterfaceAddress &) const = default;
};

// One of this computer's network interfaces with its IPv4 addresses, as the system
// listed it when a search began.
struct LocalInterface
{
    int index = 0;   // the system's number for it
    QByteArray name; // "eth0"
    QList<InterfaceAddress> addresses;
    // What comes in on loopback was sent by this computer itself.
    bool loopback = false;

    bool operator==(const LocalInterface &) const = default;
};

// The mask of a prefix length: 24 gives 255.255.255.0.
constexpr quint32 prefixMask(int prefixLength)
{
    return prefixLength <= 0 ? 0 : prefixLength >= 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> prefixLength);
}

// The address lies in the subnet of `local`.
constexpr bool inSubnet(Ipv4Address address, const InterfaceAddress &local)
{
    const quint32 mask = prefixMask(local.prefixLength);
    return (address.value & mask) == (local.address.value & mask);
}

// The interface with that index in a list the system gave, or none.
const LocalInterface *findInterface(const QList<LocalInterface> &interfaces, int index);

// "eth0 192.168.1.5/24": the interface's name and the address that speaks for it to a
// display at `display`, the one whose subnet holds it, else the first; just the name when
// the interface has no IPv4 address.
QString interfaceText(const LocalInterface &interface, std::optional<Ipv4Address> display);

} // namespace quenvo
