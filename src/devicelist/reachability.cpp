#include "devicelist/reachability.h"

#include <algorithm>
#include <vector>

namespace quenvo {

namespace {

// What a display's subnet is taken to be when its mask makes none with hosts.
constexpr int AssumedPrefix = 24;

QList<Ipv4Address> withOwnAddresses(QList<Ipv4Address> taken, const LocalInterface &interface)
{
    for (const Subnet &own : interface.addresses)
        taken.append(own.address);
    return taken;
}

} // namespace

bool outsideLocalSubnets(Ipv4Address display, const LocalInterface &arrivedOn)
{
    return !arrivedOn.loopback &&
           std::none_of(arrivedOn.addresses.cbegin(), arrivedOn.addresses.cend(),
                        [display](const Subnet &local) { return local.contains(display); });
}

std::optional<Ipv4Address> freeAddressInSubnet(const Subnet &subnet, const QList<Ipv4Address> &taken)
{
    if (!subnet.hostRange())
        return std::nullopt;
    std::vector<Ipv4Address> sorted(taken.cbegin(), taken.cend());
    std::sort(sorted.begin(), sorted.end());
    // Every address of the subnet once, from the one after the given address on and
    // around; the loop ends after at most as many steps as there are taken addresses, plus two.
    const quint32 hostBits = ~subnet.mask().value; // /0 holds no hosts, so this plus one does not wrap
    for (quint32 step = 1; step <= hostBits + 1; ++step) {
        const Ipv4Address candidate{subnet.network().value | ((subnet.address.value + step) & hostBits)};
        if (subnet.isUsableHost(candidate) && !std::binary_search(sorted.begin(), sorted.end(), candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<ProposedAddress> proposedDisplayAddress(const LocalInterface &arrivedOn,
                                                      const QList<Ipv4Address> &listed)
{
    const QList<Ipv4Address> taken = withOwnAddresses(listed, arrivedOn);
    for (const Subnet &own : arrivedOn.addresses) {
        if (const auto free = freeAddressInSubnet(own, taken))
            return ProposedAddress{*free, own.mask()};
    }
    return std::nullopt;
}

std::optional<QString> laptopAddressCommand(Ipv4Address display, std::optional<Ipv4Address> displayMask,
                                            const LocalInterface &arrivedOn, const QList<Ipv4Address> &listed)
{
    std::optional<Subnet> subnet = displayMask ? Subnet::fromMask(display, *displayMask) : std::nullopt;
    if (!subnet || !subnet->hostRange())
        subnet = Subnet{display, AssumedPrefix};
    const auto free = freeAddressInSubnet(*subnet, withOwnAddresses(listed, arrivedOn) << display);
    if (!free || arrivedOn.name.isEmpty())
        return std::nullopt;
    return QStringLiteral("ip addr add %1/%2 dev %3")
        .arg(free->toString())
        .arg(subnet->prefixLength)
        .arg(QString::fromLocal8Bit(arrivedOn.name));
}

} // namespace quenvo
