#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quenvo {

// Reads the bytes as the .xls reader process's answer, whole and in pieces of a size the
// first byte picks. Whatever they hold, both give the same result within the plan bounds
// of a classic sheet (planbounds.h). The broken promise, when one is.
std::optional<QString> checkXlsAnswerReading(QByteArrayView answer);

} // namespace quenvo
