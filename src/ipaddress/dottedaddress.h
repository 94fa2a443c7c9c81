#pragma once

#include "ipaddress/octetrules.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace quenvo {

// An address read strictly: exactly four numbers of one to three decimal digits, 255 at
// most, leading zeros allowed, joined by dots, nothing before or after. Unlike an address
// field, which shows an unreadable part as 255, a display's reply, a plan or a command
// line must never turn into some other address: anything else is no address at all.
std::optional<Octets> dottedAddress(QByteArrayView text);
// The same for typed text, blanks around the whole ignored.
std::optional<Octets> dottedAddress(QStringView text);

// A typed address in its plain form ("192.168.001.080" becomes "192.168.1.80"): what the
// display is sent and later reports.
std::optional<QString> normalizedAddress(QStringView text);

// The address as one number, first octet highest.
quint32 addressNumber(const Octets &octets);

} // namespace quenvo
