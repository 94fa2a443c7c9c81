#pragma once

#include "export/sheetrows.h"
#include "result/result.h"

#include <QString>

namespace quenvo {

enum class WorkbookFormat
{
    Xlsx,
    Xls
};

// A name ending in ".xls" (any case) gets the legacy format; every other name, ".xlsx"
// or not, Office Open XML under the name as given.
WorkbookFormat workbookFormatFor(const QString &fileName);

// Why a workbook was not saved. The text the user reads is saveFailureText()'s.
struct SaveFailure
{
    enum class Kind
    {
        TooManyRows,    // refused before anything was written: rowCount over rowLimit
        CannotOpenFile, // the file could not be opened for writing: detail is the system's reason
        NotSaved,       // the file or a writer failed: detail says what, as that step told it
    };
    Kind kind = Kind::NotSaved;
    QString detail;
    WorkbookFormat format = WorkbookFormat::Xlsx;
    qsizetype rowCount = 0;
    qsizetype rowLimit = 0;

    friend bool operator==(const SaveFailure &, const SaveFailure &) = default;
};

using SaveOutcome = Result<void, SaveFailure>;

// The failure as the window and the command line show it.
QString saveFailureText(const SaveFailure &failure);

// Saves the table's rows (row 0 the header row, then the rows in the order shown) as a
// workbook in the format its name asks for. The file appears complete or not at all
// (ReplacementFile), so a failure leaves an existing file untouched; a name that is a
// symbolic link keeps the link and replaces the regular file it leads to, never anything
// else (findSaveTarget()). A table longer than the format's sheet is refused before
// anything is written.
SaveOutcome saveTableAsWorkbook(const QString &fileName, const SheetRows &rows);

} // namespace quenvo
