/*
 * Finds an interface by the system's index, and shows one as its name plus one address: the
 * address whose subnet holds the display, else the first.
 */
#include "devicelink/localinterface.h"

#include <algorithm>

namespace quenvo {

const LocalInterface *findInterface(const QList<LocalInterface> &interfaces, int index)
{
    const auto found =
        std::find_if(interfaces.cbegin(), interfaces.cend(),
                     [index](const LocalInterface &interface) { return interface.index == index; });
    return found == interfaces.cend() ? nullptr : &*found;
}

QString interfaceText(const LocalInterface &interface, std::optional<Ipv4Address> display)
{
    const QString name = QString::fromLocal8Bit(interface.name);
    if (interface.addresses.isEmpty())
        return name;
    const auto speaking =
        std::find_if(interface.addresses.cbegin(), interface.addresses.cend(),
                     [&display](const Subnet &local) { return display && local.contains(*display); });
    const Subnet &shown = speaking != interface.addresses.cend() ? *speaking : interface.addresses.first();
    return QStringLiteral("%1 %2/%3").arg(name, shown.address.toString()).arg(shown.prefixLength);
}

} // namespace quenvo
