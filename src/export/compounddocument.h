#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QStringView>

#include <span>

namespace quenvo {

// The largest stream a version 3 compound document records: its size field has 32 bits.
inline constexpr qint64 MaxCompoundStreamSize = 0xFFFFFFFF;

// Writes a compound document (version 3, 512-byte sectors), the container of legacy
// Office files, holding one stream named `streamName` (at most 31 characters) whose
// bytes are `streamPieces` one after the other, at most MaxCompoundStreamSize of them.
// A stream shorter than 4096 bytes is padded with zero bytes to that size, so that it
// lives in regular sectors and the document needs no mini stream. Returns false when
// writing to `out` fails.
bool writeCompoundDocument(QIODevice &out, QStringView streamName,
                           std::span<const QByteArrayView> streamPieces);

} // namespace quenvo
