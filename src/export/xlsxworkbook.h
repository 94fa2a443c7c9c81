#pragma once

#include "export/sheetrows.h"

#include "export/savefailure.h"

#include <QString>

namespace quenvo {

// The rows an .xlsx sheet has.
inline constexpr qsizetype MaxXlsxRows = 1048576;

// Writes the rows, at most MaxXlsxRows of them, as an Office Open XML workbook to
// `path`: one sheet, every cell text.
SaveOutcome writeXlsxWorkbook(const QString &path, const SheetRows &rows);

} // namespace quenvo
