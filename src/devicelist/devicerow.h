#pragma once

#include "devicelink/searchreply.h"
#include "devicelist/devicecolumns.h"
#include "devicelist/displayrecord.h"

namespace quenvo {

// The DHCP column's texts, in code page 936.
const QByteArray &dhcpOnText();
const QByteArray &dhcpOffText();

// The cells of a display's table row, every column but the number, which the table fills
// from its count.
DeviceRowCells deviceRowCells(SearchReply reply);

// The cells of a display's row from what it reported, its addresses written plainly: a
// row that takes a display's new values after a change.
DeviceRowCells deviceRowCells(const DisplayRecord &record);

// The row a received datagram lists: its cells when it is a search reply, else none.
std::optional<DeviceRowCells> readDeviceRow(QByteArrayView datagram);

} // namespace quenvo
