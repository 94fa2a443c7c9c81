/*
 * Formats the host-order value as dotted decimal, most significant byte first.
 */
#include "devicelink/ipv4address.h"

namespace quenvo {

QString Ipv4Address::toString() const
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(value >> 24)
        .arg((value >> 16) & 0xFF)
        .arg((value >> 8) & 0xFF)
        .arg(value & 0xFF);
}

} // namespace quenvo
