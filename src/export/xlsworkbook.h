#pragma once

#include "devicelist/devicecolumns.h"

#include <QIODevice>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace quenvo {

// The rows an .xls sheet has.
inline constexpr std::size_t MaxXlsRows = 65536;

// Writes the table as a legacy Excel workbook (BIFF8 in a compound document) to `out`:
// one sheet, every cell text. A table longer than an .xls sheet is refused rather than
// cut short. Returns the reason when it cannot write.
std::optional<QString> writeXlsWorkbook(QIODevice &out, const std::vector<DeviceRowCells> &rows);

} // namespace quenvo
