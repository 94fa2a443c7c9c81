#pragma once

#include "devicelist/devicecolumns.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace quenvo {

class WorkbookReader;

// A table made of arbitrary cell bytes: each cell is a length byte (255: a 16-bit
// little-endian length follows) and that many bytes, nine cells to a row, as many rows as
// the bytes fill; row 0 is the header row.
std::vector<DeviceRowCells> workbookRowsFromBytes(QByteArrayView bytes);

// Saves `rows` as .xlsx and as .xls in `folder` and reads both back with the independent
// readers: every cell must hold exactly the text the export promises, as text, and nothing
// else may be in the sheet. A table that an export refuses must have a cell too long for
// a sheet. Returns what went wrong.
std::optional<QString> checkWorkbookRoundTrip(const std::vector<DeviceRowCells> &rows, const QString &folder,
                                              WorkbookReader &reader);

} // namespace quenvo
