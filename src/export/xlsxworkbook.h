#pragma once

#include "export/sheetrows.h"

#include <QString>

#include <optional>

namespace quenvo {

// The rows an .xlsx sheet has.
inline constexpr qsizetype MaxXlsxRows = 1048576;

// Writes the rows, at most MaxXlsxRows of them, as an Office Open XML workbook to
// `path`: one sheet, every cell text. Returns the reason when it cannot.
std::optional<QString> writeXlsxWorkbook(const QString &path, const SheetRows &rows);

} // namespace quenvo
