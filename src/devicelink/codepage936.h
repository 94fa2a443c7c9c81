#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace quenvo::Cp936 {

// Never fails: a zero byte becomes U+0000, every invalid or incomplete sequence the
// replacement character.
QString decode(QByteArrayView bytes);

// Every character code page 936 cannot represent (a lone surrogate included) becomes "?".
QByteArray encode(QStringView text);

} // namespace quenvo::Cp936
