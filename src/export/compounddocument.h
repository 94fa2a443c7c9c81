#pragma once

#include "export/bufferedoutput.h"

#include <QStringView>

#include <functional>

namespace quenvo {

// The largest stream a version 3 compound document records: its size field has 32 bits.
inline constexpr qint64 MaxCompoundStreamSize = 0xFFFFFFFF;

// Writes a compound document (version 3, 512-byte sectors), the container of legacy
// Office files, holding one stream named `streamName` (at most 31 characters) of
// `streamSize` bytes, at most MaxCompoundStreamSize: `writeStream` appends exactly those
// bytes when their turn comes, so the stream never needs to be held in memory. A stream
// shorter than 4096 bytes is padded with zero bytes to that size, so that it lives in
// regular sectors and the document needs no mini stream. Returns false when writing to
// `out` fails.
bool writeCompoundDocument(BufferedOutput &out, QStringView streamName, qint64 streamSize,
                           const std::function<void(BufferedOutput &)> &writeStream);

} // namespace quenvo
