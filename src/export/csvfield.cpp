/*
 * Quotes one CSV field with libcsv.
 */
#include "export/csvfield.h"

#include <csv.h>

namespace quenvo {

QByteArray quotedCsvField(QByteArrayView field)
{
    // The first call, given no buffer, only measures; the second writes.
    QByteArray quoted(qsizetype(csv_write(nullptr, 0, field.data(), std::size_t(field.size()))), '\0');
    csv_write(quoted.data(), std::size_t(quoted.size()), field.data(), std::size_t(field.size()));
    return quoted;
}

} // namespace quenvo
