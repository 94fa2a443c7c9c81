#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace quenvo {

// The field as libcsv writes it: in double quotes, each quote inside doubled, so that a
// comma, quote or line end in it stays part of the field.
QByteArray quotedCsvField(QByteArrayView field);

} // namespace quenvo
