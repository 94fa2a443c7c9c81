#pragma once

class QMainWindow;

namespace quenvo {

class DeviceTableView;

// What the main window remembers between runs, in the user's settings: its size and
// place, and the table's column widths and hidden columns.
void restoreWindowSettings(QMainWindow &window, DeviceTableView &table);
void saveWindowSettings(const QMainWindow &window, const DeviceTableView &table);
// The hidden columns alone, at once when the user shows or hides one.
void saveHiddenColumns(const DeviceTableView &table);

// Whether 重启设备 asks first; the user can say no more in the question itself.
bool askBeforeRestart();
void setAskBeforeRestart(bool ask);

} // namespace quenvo
