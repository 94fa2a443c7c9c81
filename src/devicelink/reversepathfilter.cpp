/*
 * Models the system's reverse-path filter from a RoutingView. The settings give each interface a
 * mode, and reversePathDrop checks one source against the most specific matching routes.
 * answersDropped reports a drop only when every usable interface drops, and filteringInterfaces
 * lists where any drop can happen. The last two helpers format the route command and the subnet
 * for the notice.
 */
#include "devicelink/reversepathfilter.h"

#include <algorithm>

namespace quenvo {

namespace {

// A negative setting counts as off.
ReversePathMode modeOfSetting(int setting)
{
    // The system treats every value above 2 as 2.
    return setting <= 0   ? ReversePathMode::Off
           : setting == 1 ? ReversePathMode::Strict
                          : ReversePathMode::Loose;
}

} // namespace

ReversePathMode ReversePathSettings::modeOf(const QByteArray &interfaceName) const
{
    // The larger value wins: "all" at 1 with the interface at 2 gives loose, and "all" at 0 with
    // the interface unlisted gives off.
    return modeOfSetting(std::max(all, perInterface.value(interfaceName, 0)));
}

std::optional<ReversePathDrop> reversePathDrop(Ipv4Address source, const QByteArray &interfaceName,
                                               const RoutingView &view)
{
    const ReversePathMode mode = view.settings.modeOf(interfaceName);
    if (mode == ReversePathMode::Off)
        return std::nullopt;
    // The most specific routes to the source are the ones a reply would take.
    int bestPrefix = -1;
    bool viaThisInterface = false;
    QByteArray other;
    for (const RouteEntry &route : view.routes) {
        const quint32 mask = prefixMask(route.prefixLength);
        if ((source.value & mask) != (route.destination.value & mask) || route.prefixLength < bestPrefix)
            continue;
        // A longer match discards what the shorter ones found, so only routes of the best length
        // decide.
        if (route.prefixLength > bestPrefix) {
            bestPrefix = route.prefixLength;
            viaThisInterface = false;
            other.clear();
        }
        if (route.interfaceName == interfaceName)
            viaThisInterface = true;
        else if (other.isEmpty())
            other = route.interfaceName;
    }
    // No route at all drops the datagram in both strict and loose mode.
    if (bestPrefix < 0)
        return ReversePathDrop{interfaceName, mode, true, {}};
    // Loose mode lets it through once any route exists, but strict mode needs one of the best
    // routes to leave through this interface.
    if (mode == ReversePathMode::Strict && !viaThisInterface)
        return ReversePathDrop{interfaceName, mode, false, other};
    return std::nullopt;
}

std::optional<ReversePathDrop> answersDropped(Ipv4Address address, const QList<LocalInterface> &interfaces,
                                              const RoutingView &view)
{
    std::optional<ReversePathDrop> first;
    for (const LocalInterface &interface : interfaces) {
        // Loopback and address-less interfaces are not judged; when none remain, first stays empty
        // and no drop is reported.
        if (interface.loopback || interface.addresses.isEmpty())
            continue;
        const std::optional<ReversePathDrop> drop = reversePathDrop(address, interface.name, view);
        // One interface letting the answer through is enough to receive it.
        if (!drop)
            return std::nullopt;
        if (!first)
            first = drop;
    }
    return first;
}

QList<QByteArray> filteringInterfaces(const QList<LocalInterface> &interfaces, const RoutingView &view)
{
    // A default route covers every source, so with one present, loose mode drops nothing.
    const bool hasDefault = std::any_of(view.routes.cbegin(), view.routes.cend(),
                                        [](const RouteEntry &route) { return route.prefixLength == 0; });
    QList<QByteArray> filtering;
    for (const LocalInterface &interface : interfaces) {
        if (interface.loopback || interface.addresses.isEmpty())
            continue;
        const ReversePathMode mode = view.settings.modeOf(interface.name);
        if (mode == ReversePathMode::Strict || (mode == ReversePathMode::Loose && !hasDefault))
            filtering.append(interface.name);
    }
    return filtering;
}

QString routeFixCommand(const QString &subnet, const QByteArray &interfaceName)
{
    return QStringLiteral("ip route add %1 dev %2").arg(subnet, QString::fromLocal8Bit(interfaceName));
}

QString displaySubnet(Ipv4Address display, std::optional<int> prefixLength)
{
    const int prefix = prefixLength.value_or(24);
    return QStringLiteral("%1/%2")
        .arg(Ipv4Address{display.value & prefixMask(prefix)}.toString())
        .arg(prefix);
}

} // namespace quenvo
