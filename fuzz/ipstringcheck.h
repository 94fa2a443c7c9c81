#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quenvo {

class IpAddressEdit;

// The text that `bytes` stand for: UTF-8, or raw UTF-16 code units (lone surrogates
// included) when the first byte is zero.
QString ipStringInput(QByteArrayView bytes);

// Writes `text` as the ipString of `edit` and checks what the control then holds: the
// parsed octets in every field and in the ipString read back, or the earlier address when
// the text has fewer than four parts; writing the text read back changes nothing.
std::optional<QString> checkIpStringWriting(IpAddressEdit &edit, const QString &text);

} // namespace quenvo
