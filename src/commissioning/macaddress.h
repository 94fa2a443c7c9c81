#pragma once

#include <QByteArray>
#include <QStringView>

#include <optional>

namespace quenvo {

// The six raw bytes of a MAC address written as "00-1A-2B-3C-4D-5E", "00:1a:2b:3c:4d:5e"
// or twelve hexadecimal digits ("001A2B3C4D5E", as a saved workbook holds it), in any
// case; blanks around it are ignored. Anything else is no MAC address.
std::optional<QByteArray> parseMac(QStringView text);

} // namespace quenvo
