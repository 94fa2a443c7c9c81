#pragma once

#include "devicelink/ipv4address.h"

#include <QByteArrayView>
#include <QStringList>

namespace quenvo {

class DeviceTableModel;

// The listed displays other than the one with raw MAC `exceptMac` that report `address`,
// each as "name（MAC）", in the order shown.
QStringList displaysWithAddress(const DeviceTableModel &table, Ipv4Address address, QByteArrayView exceptMac);

// What a row's tooltip says about its device: "IP地址冲突：" naming the other displays that
// report its address, and "重复应答" for a MAC that answered more than once; empty when the
// row is in no conflict.
QString rowWarningText(const DeviceTableModel &table, int row);

} // namespace quenvo
