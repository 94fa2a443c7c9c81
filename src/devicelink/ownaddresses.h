#pragma once

#include "ipaddress/ipv4address.h"

#include <QList>

namespace quenvo {

// Every IPv4 address of this computer's interfaces, loopback included: a display must never
// be given one of them (CheckOptions::ownAddresses).
QList<Ipv4Address> ownAddresses();

} // namespace quenvo
