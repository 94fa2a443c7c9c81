#pragma once

#include "ipaddress/ipv4address.h"

#include <QByteArrayView>
#include <QStringList>

namespace quenvo {

class DeviceTableModel;

// The listed displays other than the one with raw MAC `exceptMac` that report `address`: how many there are
// (a display that answered more than once counted once), and the first `named` of them in the order shown,
// each as "name（MAC）". Only those few names are built, so that a hover over a row that shares its address
// with thousands stays cheap.
struct DisplaysWithAddress
{
    QStringList named;
    qsizetype count = 0;
};
DisplaysWithAddress displaysWithAddress(const DeviceTableModel &table, Ipv4Address address,
                                        QByteArrayView exceptMac, qsizetype named);

// What a row's tooltip says about its device: "IP地址冲突：" naming the other displays that
// report its address, and "重复应答" for a MAC that answered more than once; empty when the
// row is in no conflict.
QString rowWarningText(const DeviceTableModel &table, int row);

} // namespace quenvo
