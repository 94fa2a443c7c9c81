#pragma once

#include "devicelink/ipv4address.h"
#include "devicelink/messages.h"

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

// What speaks against sending `settings` to the display with raw MAC `mac`, one short
// sentence each: another listed display already has the address, and whatever the address
// rules find wrong with the address, mask and gateway. Empty when nothing does.
QStringList settingsWarnings(const DeviceTableModel &table, QByteArrayView mac,
                             const NetworkSettings &settings);

} // namespace quenvo
