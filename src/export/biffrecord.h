#pragma once

#include "export/littleendian.h"

#include <QByteArrayView>

namespace quenvo {

// Every record of an .xls workbook stream: a 16-bit type, a 16-bit length and at most
// this many bytes of data; longer data goes on in CONTINUE records.
inline constexpr qsizetype MaxBiffRecordData = 8224;

inline void appendBiffRecord(QByteArray &stream, quint16 type, QByteArrayView data)
{
    Q_ASSERT(data.size() <= MaxBiffRecordData);
    appendU16(stream, type);
    appendU16(stream, quint16(data.size()));
    stream.append(data);
}

} // namespace quenvo
