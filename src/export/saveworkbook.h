#pragma once

#include "export/savefailure.h"
#include "export/sheetrows.h"

#include <QString>

namespace quenvo {

// A name ending in ".xls" (any case) gets the legacy format; every other name, ".xlsx"
// or not, Office Open XML under the name as given.
WorkbookFormat workbookFormatFor(const QString &fileName);

// Saves the table's rows (row 0 the header row, then the rows in the order shown) as a
// workbook in the format its name asks for. The file appears complete or not at all
// (ReplacementFile), so a failure leaves an existing file untouched; a name that is a
// symbolic link keeps the link and replaces the regular file it leads to, never anything
// else (findSaveTarget()). A table longer than the format's sheet is refused before
// anything is written.
SaveOutcome saveTableAsWorkbook(const QString &fileName, const SheetRows &rows);

} // namespace quenvo
