#pragma once

#include "export/sheetrows.h"

#include "export/savefailure.h"

#include <QIODevice>

namespace quenvo {

// The rows an .xls sheet has.
inline constexpr qsizetype MaxXlsRows = 65536;

// Writes the rows, at most MaxXlsRows of them, as a legacy Excel workbook (BIFF8 in a
// compound document) to `out`: one sheet, every cell text.
SaveOutcome writeXlsWorkbook(QIODevice &out, const SheetRows &rows);

} // namespace quenvo
