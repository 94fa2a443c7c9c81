#pragma once

#include "export/sheetrows.h"

#include <QIODevice>
#include <QString>

#include <optional>

namespace quenvo {

// The rows an .xls sheet has.
inline constexpr qsizetype MaxXlsRows = 65536;

// Writes the rows, at most MaxXlsRows of them, as a legacy Excel workbook (BIFF8 in a
// compound document) to `out`: one sheet, every cell text. Returns the reason when it
// cannot write.
std::optional<QString> writeXlsWorkbook(QIODevice &out, const SheetRows &rows);

} // namespace quenvo
