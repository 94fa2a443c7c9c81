#pragma once

#include "devicelist/devicecolumns.h"

#include <QString>

#include <optional>
#include <vector>

namespace quenvo {

// Writes the table as an Office Open XML workbook to `path`: one sheet, every cell
// text. Returns the reason when it cannot.
std::optional<QString> writeXlsxWorkbook(const QString &path, const std::vector<DeviceRowCells> &rows);

} // namespace quenvo
