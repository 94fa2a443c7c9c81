#pragma once

#include "ipaddress/octetrules.h"

#include <QByteArrayView>

#include <optional>

namespace quenvo {

// The IPv4 address a table cell holds: four decimal numbers from 0 to 255 joined by dots,
// leading zeros allowed. A display may report anything in its address members; a cell that
// is not such an address names no address at all, rather than some other one.
std::optional<Octets> addressInCell(QByteArrayView cell);

// The address as one number, first octet highest.
quint32 addressNumber(const Octets &octets);

} // namespace quenvo
