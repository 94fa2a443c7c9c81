#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace quenvo {

// What one simulated display reports about itself and lets a set-parameters request change.
struct SimulatedDevice
{
    QByteArray mac; // six raw bytes
    QString name;
    QString ip;
    QString mask;
    QString gateway;
    bool dhcp = false;
    QString model;
};

// Where generated displays start counting: device i gets the MAC and the IPv4 address
// i steps above these.
struct GenerationStart
{
    QByteArray firstMac;
    quint32 firstIp = 0;
};

// Display number `index` of a generated building: a Chinese name, consecutive MAC and IP
// addresses, a /24 mask with the gateway at .1, fixed and DHCP addresses alternating.
// The IPv4 address wraps around past 255.255.255.255; the caller refuses such counts.
SimulatedDevice generatedDevice(int index, const GenerationStart &start);

} // namespace quenvo
