#pragma once

#include "devicelist/devicecolumns.h"

#include <QString>

#include <optional>
#include <vector>

namespace quenvo {

enum class WorkbookFormat
{
    Xlsx,
    Xls
};

// A name ending in ".xls" (any case) gets the legacy format; every other name, ".xlsx"
// or not, Office Open XML under the name as given.
WorkbookFormat workbookFormatFor(const QString &fileName);

// Saves the table's rows (row 0 the header row, then the rows in the order shown) as a
// workbook in the format its name asks for. The file appears complete or not at all: it
// is written beside the target under a temporary name and then renamed over it, so a
// failure leaves an existing file untouched. Returns the reason when it cannot save.
std::optional<QString> saveTableAsWorkbook(const QString &fileName, const std::vector<DeviceRowCells> &rows);

} // namespace quenvo
