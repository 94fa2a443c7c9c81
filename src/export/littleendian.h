#pragma once

#include <QByteArray>
#include <QtEndian>

namespace quenvo {

// Appends integers in the little-endian order of the legacy Office containers.
template <typename Integer> void appendLittleEndian(QByteArray &bytes, Integer value)
{
    char buffer[sizeof(Integer)];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, sizeof(Integer));
}

inline void appendU8(QByteArray &bytes, quint8 value)
{
    bytes.append(char(value));
}

inline void appendU16(QByteArray &bytes, quint16 value)
{
    appendLittleEndian(bytes, value);
}

inline void appendU32(QByteArray &bytes, quint32 value)
{
    appendLittleEndian(bytes, value);
}

} // namespace quenvo
