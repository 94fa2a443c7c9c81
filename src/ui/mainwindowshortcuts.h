#pragma once

class QAbstractItemView;

namespace quenvo {

class MainWindow;

// The main window's keys that no menu entry has: Ctrl+C copies the current row with the
// column names, Enter on a row of `deviceTable` opens the network settings dialog for it.
// The menu entries own F5, Ctrl+S and the others.
void addMainWindowShortcuts(MainWindow &window, QAbstractItemView &deviceTable);

} // namespace quenvo
