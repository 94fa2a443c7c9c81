#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quenvo {

// Runs one received datagram through the reply reader and lists what it gives in a device
// table, as the main window does. Returns what went wrong: a reply the streaming reader
// reads otherwise than a reader over the whole JSON document, a listed row that differs
// from what was read, or MAC cells that do not come from the datagram's header.
std::optional<QString> checkReplyPath(QByteArrayView datagram);

} // namespace quenvo
