#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quenvo {

// Reads the bytes as an .xlsx plan file. Whatever they hold, the reader answers within
// the plan bounds (planbounds.h), and the plan made of its table is a plan or an error
// with a message. The broken promise, when one is.
std::optional<QString> checkXlsxReading(QByteArrayView file);

} // namespace quenvo
