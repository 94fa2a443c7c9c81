#pragma once

#include "devicelink/ipv4address.h"
#include "devicelink/localinterface.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace quenvo {

// Why a display outside the laptop's subnets can be listed on one laptop and not on
// another: before a datagram reaches any socket, the system checks that a reply to its
// source would leave through the interface it came in on (reverse-path filtering). A
// display that answers from a subnet no route leads to is dropped unheard.

// One entry of the system's routing table.
struct RouteEntry
{
    Ipv4Address destination;
    int prefixLength = 0;
    QByteArray interfaceName;
};

// How strictly an interface checks the source of what comes in: the larger of the
// "all" setting and the interface's own.
enum class ReversePathMode
{
    Off,
    Strict,
    Loose
};

struct ReversePathSettings
{
    int all = 0;
    QMap<QByteArray, int> perInterface; // an interface not listed counts as 0
    ReversePathMode modeOf(const QByteArray &interfaceName) const;
};

// What the system knows when it decides: its routes and its filter settings.
struct RoutingView
{
    QList<RouteEntry> routes;
    ReversePathSettings settings;
};

// Why a datagram from a source is dropped on an interface.
struct ReversePathDrop
{
    QByteArray interfaceName;
    ReversePathMode mode = ReversePathMode::Off;
    // No route leads to the source at all; else the best one leaves through another interface.
    bool noRoute = true;
    QByteArray otherInterface; // that other interface, when there is one
};

// Whether the system drops what `source` sends to this computer through `interfaceName`,
// and why; none when it is let through.
std::optional<ReversePathDrop> reversePathDrop(Ipv4Address source, const QByteArray &interfaceName,
                                               const RoutingView &view);

// Why this computer cannot receive what a display at `address` sends: every interface it
// could come in on (not loopback, with an address) drops it. None when one lets it
// through, or when there is no such interface to judge by.
std::optional<ReversePathDrop> answersDropped(Ipv4Address address, const QList<LocalInterface> &interfaces,
                                              const RoutingView &view);

// The interfaces on which the system drops something from some source: loose mode
// drops only where no default route exists, strict mode anywhere. Loopback never counts.
QList<QByteArray> filteringInterfaces(const QList<LocalInterface> &interfaces, const RoutingView &view);

// The one fix that works whatever the filter's mode: a route to the displays' subnet on
// the interface they are plugged into, "ip route add 172.31.9.0/24 dev eth0". It needs
// root and lasts until the interface goes down. `subnet` is "172.31.9.0/24", or words for
// the technician to replace when the system did not say whose answers it dropped.
QString routeFixCommand(const QString &subnet, const QByteArray &interfaceName);

// "172.31.9.0/24": the subnet of a display's address and mask prefix, /24 when it
// reported no mask that reads as one.
QString displaySubnet(Ipv4Address display, std::optional<int> prefixLength);

} // namespace quenvo
