#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace quenvo {

// A growable byte array; every outgoing frame is laid out in one.
using QByteArray = QByteArray;

// The layout of every datagram exchanged with a display: two marker bytes, the MAC
// address, a 16-bit big-endian payload length, then the payload text (no NUL).
struct DeviceFrame
{
    static constexpr char FirstMarker = 0x55;
    static constexpr char SecondMarker = char(0xAA);
    static constexpr qsizetype MacOffset = 2;
    static constexpr qsizetype MacSize = 6;
    static constexpr qsizetype LengthOffset = 8;
    static constexpr qsizetype HeaderSize = 10;

    // Received datagrams are read leniently: markers and length bytes are not examined
    // and the payload always runs to the end of the datagram.
    static QByteArrayView macBytes(QByteArrayView datagram);
    static QByteArrayView payload(QByteArrayView datagram);
};

// Lays out a frame for `text`; `mac` is the target's six raw bytes, or empty for the
// search, which carries six zero bytes.
QByteArray buildDeviceFrame(QByteArrayView mac, QByteArrayView text);

} // namespace quenvo
