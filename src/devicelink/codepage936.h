#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace quenvo::Cp936 {

// Never fails: a zero byte becomes U+0000, every invalid or incomplete sequence the
// replacement character.
QString decode(QByteArrayView bytes);
// The same text written into `buffer`, whose memory the next call reuses: a reader that
// decodes datagram after datagram allocates nothing once the buffer has grown.
QStringView decode(QByteArrayView bytes, QString &buffer);

// Every character code page 936 cannot represent (a lone surrogate included) becomes "?".
QByteArray encode(QStringView text);
// The same bytes written into `buffer`, whose memory the next call reuses.
QByteArrayView encode(QStringView text, QByteArray &buffer);

} // namespace quenvo::Cp936
