/*
 * Works out a subnet's mask, network address and usable host range from an address and prefix
 * length. Every query starts from mask(): network() masks the address, contains() compares masked
 * addresses, and isUsableHost() checks against hostRange().
 */
#include "ipaddress/subnet.h"

#include <bit>

namespace quenvo {

namespace {

// Subnets of 1 to 30 bits of prefix hold hosts.
constexpr int LongestPrefixWithHosts = 30;

} // namespace

std::optional<Subnet> Subnet::fromMask(Ipv4Address address, Ipv4Address mask)
{
    const int length = std::countl_one(mask.value);
    if (length == 0 || length + std::countr_zero(mask.value) != 32)
        return std::nullopt;
    return Subnet{address, length};
}

Ipv4Address Subnet::mask() const
{
    // Shifting a 32-bit value by 32 is undefined, so /0 and /32 are handled separately. For
    // example, /24 gives ~(0xFFFFFFFF >> 24) = 0xFFFFFF00.
    return {prefixLength <= 0 ? 0 : prefixLength >= 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> prefixLength)};
}

Ipv4Address Subnet::network() const
{
    return {address.value & mask().value};
}

bool Subnet::contains(Ipv4Address other) const
{
    return (other.value & mask().value) == network().value;
}

bool Subnet::isUsableHost(Ipv4Address other) const
{
    const auto hosts = hostRange();
    return hosts && other >= hosts->first && other <= hosts->second;
}

std::optional<std::pair<Ipv4Address, Ipv4Address>> Subnet::hostRange() const
{
    if (prefixLength < 1 || prefixLength > LongestPrefixWithHosts)
        return std::nullopt;
    const quint32 network = this->network().value;
    return std::pair{Ipv4Address{network + 1}, Ipv4Address{(network | ~mask().value) - 1}};
}

} // namespace quenvo
