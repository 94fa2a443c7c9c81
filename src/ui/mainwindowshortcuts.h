#pragma once

class QAbstractItemView;

namespace quenvo {

class MainWindow;

// The main window's keys, none of which adds a control or changes the layout: F5 searches,
// Ctrl+S saves the list, Ctrl+C copies the current row with the column names, Enter on
// a row of `deviceTable` opens the network settings dialog for it.
void addMainWindowShortcuts(MainWindow &window, QAbstractItemView &deviceTable);

} // namespace quenvo
