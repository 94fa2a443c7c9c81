#pragma once

#include "devicelist/devicecolumns.h"

#include <QByteArrayView>

#include <optional>

namespace quenvo {

// Reads one received datagram. A search reply gives the cells of its table row, every
// column but the number, which the caller fills from its count; anything else gives none.
// A reply lacking "DevInfo" or some of its members still describes a display with a MAC
// address: it is read with those cells empty.
std::optional<DeviceRowCells> ReadSearchReply(QByteArrayView datagram);

} // namespace quenvo
