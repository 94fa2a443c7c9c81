#pragma once

#include "ipaddress/octetrules.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace quenvo {

// A typed address, read strictly: exactly four octets joined by dots, blanks around the
// whole ignored. Unlike an address field, which shows an unreadable part as 255, a plan or
// a command line must not turn a typing error into some other address.
std::optional<Octets> dottedAddress(QStringView text);

// The same address in its plain form ("192.168.001.080" becomes "192.168.1.80"): what
// the display is sent and later reports.
std::optional<QString> normalizedAddress(QStringView text);

} // namespace quenvo
