#pragma once

#include <QList>
#include <QString>

namespace quenvo {

class DeviceTableModel;

// What Ctrl+C puts on the clipboard for the chosen table rows: tab-separated lines, the
// column names and each row's cells, so that it pastes into a spreadsheet as a header and
// the rows. Every column the user can use is there, the device name and the subnet mask too;
// the raw MAC bytes are not, since they are no text. Tabs, line breaks and other control
// characters a display put into a cell become blanks (oneLineText()), so a cell never
// spills into the next one, and a cell a spreadsheet would run as a formula is guarded
// (formulaGuarded()). Rows that hold no device are left out; empty when none does.
QString copiedRowsText(const DeviceTableModel &table, const QList<int> &rows);

} // namespace quenvo
