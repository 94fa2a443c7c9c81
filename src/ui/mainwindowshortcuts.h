#pragma once

class QLineEdit;

namespace quenvo {

class DeviceTableView;
class MainWindow;

// The main window's keys that no menu entry has: Ctrl+C copies the current row with the
// column names, Enter on a row of `deviceTable` opens the network settings dialog for it,
// Ctrl+F goes to `filterEdit`, where Escape empties it and Enter goes back to the table's
// first row shown. The menu entries own F5, Ctrl+S and the others.
void addMainWindowShortcuts(MainWindow &window, DeviceTableView &deviceTable, QLineEdit &filterEdit);

} // namespace quenvo
