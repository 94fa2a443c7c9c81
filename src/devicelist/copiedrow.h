#pragma once

#include <QString>

namespace quenvo {

class DeviceTableModel;

// What Ctrl+C puts on the clipboard for a table row: two tab-separated lines, the column
// names and the row's cells, so that it pastes into a spreadsheet as a header and one
// row. Every column the user can use is there, the device name and the subnet mask too;
// the raw MAC bytes are not, since they are no text. Tabs, line breaks and other control
// characters a display put into a cell become blanks (oneLineText()), so a cell never
// spills into the next one. Empty for a row
// that holds no device.
QString copiedRowText(const DeviceTableModel &table, int row);

} // namespace quenvo
