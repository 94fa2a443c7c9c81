/*
 * Derives display number index from a starting MAC and IPv4 address by adding the index to each.
 */
#include "simulateddevice.h"

#include "devicelink/deviceframe.h"

#include <QHostAddress>

namespace quenvo {

namespace {

// The MAC is read as a big-endian integer, stepped, and written back as MacSize bytes, so
// ...-4D-FF plus 1 carries into ...-4E-00.
QByteArray macPlus(QByteArrayView mac, quint64 steps)
{
    quint64 value = 0;
    for (char byte : mac)
        value = (value << 8) | quint8(byte);
    value += steps;
    QByteArray result(DeviceFrame::MacSize, '\0');
    for (qsizetype i = DeviceFrame::MacSize - 1; i >= 0; --i, value >>= 8)
        result[i] = char(value & 0xFF);
    return result;
}

QString ipv4Text(quint32 address)
{
    return QHostAddress(address).toString();
}

} // namespace

SimulatedDevice generatedDevice(int index, const GenerationStart &start)
{
    const quint32 ip = start.firstIp + quint32(index);
    return {
        .mac = macPlus(start.firstMac, quint64(index)),
        .name = QStringLiteral("%1号梯").arg(index + 1),
        .ip = ipv4Text(ip),
        .mask = QStringLiteral("255.255.255.0"),
        .gateway = ipv4Text((ip & 0xFFFFFF00u) | 1u),
        .dhcp = index % 2 == 1,
        .model = QStringLiteral("KRM-PWX"),
    };
}

} // namespace quenvo
