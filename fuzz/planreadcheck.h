#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quenvo {

// Reads the bytes as a CSV plan. Whatever they hold, the answer is a plan whose every row
// names a MAC address of six bytes, planned addresses in their plain dotted form and lines
// counted upwards from 2, or an error with a message and a line no further than the text
// reaches. The broken promise, when one is.
std::optional<QString> checkPlanReading(QByteArrayView csv);

} // namespace quenvo
