#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>

namespace quenvo {

// An IPv4 address, in host byte order: all the endpoint needs to name where a datagram
// goes and where one came from.
struct Ipv4Address
{
    quint32 value = 0;

    static constexpr Ipv4Address any() { return {0}; }
    static constexpr Ipv4Address localHost() { return {0x7F000001}; }
    static constexpr Ipv4Address broadcast() { return {0xFFFFFFFF}; }

    // Dotted decimal, e.g. "192.168.1.80".
    QString toString() const;

    friend constexpr auto operator<=>(Ipv4Address, Ipv4Address) = default;
};

} // namespace quenvo
