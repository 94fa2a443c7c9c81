#pragma once

#include <QByteArray>
#include <QtEndian>

namespace quenvo {

// Appends integers in the little-endian order of the legacy Office containers.
template <typename Integer> void AppendLittleEndian(QByteArray &bytes, Integer value)
{
    char buffer[sizeof(Integer)];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, sizeof(Integer));
}

inline void AppendU8(QByteArray &bytes, quint8 value)
{
    bytes.append(char(value));
}

inline void AppendU16(QByteArray &bytes, quint16 value)
{
    AppendLittleEndian(bytes, value);
}

inline void AppendU32(QByteArray &bytes, quint32 value)
{
    AppendLittleEndian(bytes, value);
}

} // namespace quenvo
