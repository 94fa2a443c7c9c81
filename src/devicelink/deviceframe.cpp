/*
 * Reads the MAC bytes and payload out of a received datagram by fixed offsets, and lays out
 * outgoing frames as marker bytes, MAC, big-endian length and text.
 */
#include "devicelink/deviceframe.h"

namespace quenvo {

QByteArrayView DeviceFrame::macBytes(QByteArrayView datagram)
{
    // A datagram shorter than eight bytes holds no full MAC and gives an empty view.
    if (datagram.size() < MacOffset + MacSize)
        return {};
    return datagram.sliced(MacOffset, MacSize);
}

QByteArrayView DeviceFrame::payload(QByteArrayView datagram)
{
    // A datagram of exactly the ten header bytes, or shorter, has an empty payload.
    return datagram.size() > HeaderSize ? datagram.sliced(HeaderSize) : QByteArrayView();
}

QByteArray buildDeviceFrame(QByteArrayView mac, QByteArrayView text)
{
    const qsizetype n = text.size();
    Q_ASSERT(n <= 0xFFFF);
    QByteArray frame(DeviceFrame::HeaderSize + n, Qt::Uninitialized);
    char *bytes = frame.data();
    bytes[0] = DeviceFrame::FirstMarker;
    bytes[1] = DeviceFrame::SecondMarker;
    for (qsizetype i = 0; i < DeviceFrame::MacSize; ++i)
        bytes[DeviceFrame::MacOffset + i] = i < mac.size() ? mac[i] : '\0';
    // High byte first: a 300-byte text gives 0x01 then 0x2C.
    bytes[DeviceFrame::LengthOffset] = char((n >> 8) & 0xFF);
    bytes[DeviceFrame::LengthOffset + 1] = char(n & 0xFF);
    std::copy(text.begin(), text.end(), bytes + DeviceFrame::HeaderSize);
    return frame;
}

} // namespace quenvo
