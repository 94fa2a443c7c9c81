#pragma once

#include <QByteArrayView>
#include <QUrl>

#include <optional>

namespace quenvo {

// The address of a display's own web page, "http://" and its IP address. The cell comes
// from the network, so only a dotted-decimal IPv4 address (four numbers 0 to 255) makes
// an address, and the host is written from the numbers read (192.168.001.010 opens
// 192.168.1.10, never an octal reading of it); anything else opens nothing.
std::optional<QUrl> deviceWebPageUrl(QByteArrayView ipCell);

} // namespace quenvo
