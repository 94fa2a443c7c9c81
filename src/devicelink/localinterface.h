#pragma once

#include "ipaddress/subnet.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace quenvo {

// One of this computer's network interfaces with its IPv4 addresses, as the system
// listed it when a search began.
struct LocalInterface
{
    int index = 0;           // the system's number for it
    QByteArray name;         // "eth0"
    QList<Subnet> addresses; // each address with its subnet's prefix
    // What comes in on loopback was sent by this computer itself.
    bool loopback = false;

    bool operator==(const LocalInterface &) const = default;
};

// The interface with that index in a list the system gave, or none.
const LocalInterface *findInterface(const QList<LocalInterface> &interfaces, int index);

// "eth0 192.168.1.5/24": the interface's name and the address that speaks for it to a
// display at `display`, the one whose subnet holds it, else the first; just the name when
// the interface has no IPv4 address.
QString interfaceText(const LocalInterface &interface, std::optional<Ipv4Address> display);

} // namespace quenvo
