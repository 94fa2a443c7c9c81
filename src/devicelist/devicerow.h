#pragma once

#include "devicelink/searchreply.h"
#include "devicelist/devicecolumns.h"

#include <QString>

namespace quenvo {

// The DHCP column's texts, in code page 936: the window, Ctrl+C, the command line's
// table and a saved workbook all show these.
const QByteArray &dhcpOnText();
const QByteArray &dhcpOffText();

// A cell's text on one line, as the window and Ctrl+C show it (the command line shows
// the controls as symbols instead, displaytext.h):
// line breaks, tabs and the other control characters a display may have sent become
// blanks, so a cell never breaks a line or spills into the next cell.
QString oneLineText(QByteArrayView cell);

// A cell of `column` as the window, Ctrl+C and the command line's table show it: on one
// line, and the DHCP column's 开启 and 关闭 in the language in use (a saved workbook keeps
// the cells' own words).
QString shownCellText(int column, QByteArrayView cell);

// The cells of a display's table row, every column but the number, which the table fills
// from its count.
DeviceRowCells deviceRowCells(const SearchReply &reply);

// The row a received datagram lists: its cells when it is a search reply, else none.
std::optional<DeviceRowCells> readDeviceRow(QByteArrayView datagram);

} // namespace quenvo
