#pragma once

#include "ipaddress/octetrules.h"

#include <QByteArrayView>
#include <QStringList>

namespace quenvo {

class DeviceTableModel;

// The listed displays other than the one with raw MAC `exceptMac` whose IP cell reads as
// `address`, each as "name（MAC）", in the order shown.
QStringList displaysWithAddress(const DeviceTableModel &table, const Octets &address,
                                QByteArrayView exceptMac);

// What a row's tooltip says about its device: "IP地址冲突：" naming the other displays that
// report its address, and "重复应答" for a MAC that answered more than once; empty when the
// row is in no conflict.
QString rowWarningText(const DeviceTableModel &table, int row);

} // namespace quenvo
