#include "devicelist/reachability.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace quenvo {

namespace {

// A subnet a host address can be given in: /31 and /32 hold none.
constexpr int LongestUsablePrefix = 30;
// What a display's subnet is taken to be when its mask reads as none.
constexpr int AssumedPrefix = 24;

QList<Ipv4Address> withOwnAddresses(QList<Ipv4Address> taken, const LocalInterface &interface)
{
    for (const InterfaceAddress &own : interface.addresses)
        taken.append(own.address);
    return taken;
}

} // namespace

bool outsideLocalSubnets(Ipv4Address display, const LocalInterface &arrivedOn)
{
    return !arrivedOn.loopback &&
           std::none_of(arrivedOn.addresses.cbegin(), arrivedOn.addresses.cend(),
                        [display](const InterfaceAddress &local) { return inSubnet(display, local); });
}

std::optional<int> maskPrefixLength(Ipv4Address mask)
{
    const int length = std::popcount(mask.value);
    if (prefixMask(length) != mask.value)
        return std::nullopt;
    return length;
}

std::optional<Ipv4Address> freeAddressInSubnet(const InterfaceAddress &subnet,
                                               const QList<Ipv4Address> &taken)
{
    if (subnet.prefixLength < 1 || subnet.prefixLength > LongestUsablePrefix)
        return std::nullopt;
    const quint32 mask = prefixMask(subnet.prefixLength);
    const quint32 network = subnet.address.value & mask;
    const quint32 size = ~mask + 1u; // 0 only for /0, excluded above
    const quint32 start = subnet.address.value & ~mask;
    std::vector<Ipv4Address> sorted(taken.cbegin(), taken.cend());
    std::sort(sorted.begin(), sorted.end());
    // Every host number once, from the one after the given address on and around; the
    // loop ends after at most as many steps as there are taken addresses, plus two.
    for (quint32 step = 1; step <= size; ++step) {
        const quint32 host = (start + step) & ~mask;
        if (host == 0 || host == ~mask)
            continue;
        const Ipv4Address candidate{network | host};
        if (!std::binary_search(sorted.begin(), sorted.end(), candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<ProposedAddress> proposedDisplayAddress(const LocalInterface &arrivedOn,
                                                      const QList<Ipv4Address> &listed)
{
    const QList<Ipv4Address> taken = withOwnAddresses(listed, arrivedOn);
    for (const InterfaceAddress &own : arrivedOn.addresses) {
        if (const auto free = freeAddressInSubnet(own, taken))
            return ProposedAddress{*free, Ipv4Address{prefixMask(own.prefixLength)}};
    }
    return std::nullopt;
}

std::optional<QString> laptopAddressCommand(Ipv4Address display, std::optional<Ipv4Address> displayMask,
                                            const LocalInterface &arrivedOn, const QList<Ipv4Address> &listed)
{
    const std::optional<int> reported = displayMask ? maskPrefixLength(*displayMask) : std::nullopt;
    const int prefix =
        reported && *reported >= 1 && *reported <= LongestUsablePrefix ? *reported : AssumedPrefix;
    const auto free = freeAddressInSubnet({display, prefix}, withOwnAddresses(listed, arrivedOn) << display);
    if (!free || arrivedOn.name.isEmpty())
        return std::nullopt;
    return QStringLiteral("ip addr add %1/%2 dev %3")
        .arg(free->toString())
        .arg(prefix)
        .arg(QString::fromLocal8Bit(arrivedOn.name));
}

} // namespace quenvo
