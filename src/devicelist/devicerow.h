#pragma once

#include "devicelink/searchreply.h"
#include "devicelist/devicecolumns.h"

namespace quenvo {

// The DHCP column's texts, in code page 936.
const QByteArray &dhcpOnText();
const QByteArray &dhcpOffText();

// The cells of a display's table row, every column but the number, which the table fills
// from its count.
DeviceRowCells deviceRowCells(SearchReply reply);

// The row a received datagram lists: its cells when it is a search reply, else none.
std::optional<DeviceRowCells> readDeviceRow(QByteArrayView datagram);

} // namespace quenvo
