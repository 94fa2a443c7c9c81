#pragma once

#include <QString>

namespace quenvo {

class DeviceTableModel;

// What a row's tooltip says about its device: "IP地址冲突：" naming the other displays that
// report its address, and "重复应答" for a MAC that answered more than once; empty when the
// row is in no conflict.
QString rowWarningText(const DeviceTableModel &table, int row);

} // namespace quenvo
