#pragma once

#include <QtGlobal>

#include <climits>

namespace quenvo {

// What a plan file may hold. Each bound is checked as the file is read and refuses the
// file with a message that names it; none is near what a building's plan needs.

// The file itself, before anything is read from it.
inline constexpr qint64 MaxPlanFileSize = 64 * 1024 * 1024;
// Rows with any text, the header row included: a spreadsheet's sheet holds no more.
inline constexpr int MaxPlanRows = 1048576;
// Columns of a workbook: A to XFD, as far as a sheet reaches.
inline constexpr int MaxPlanColumns = 16384;
// The text of one cell or CSV field, in UTF-16 code units: as much as a sheet's cell holds.
inline constexpr qsizetype MaxPlanCellLength = 32767;
// Cells kept for the whole table, the blank ones before a row's last cell included;
// cells right of the header row's last text are dropped as they are read.
inline constexpr qint64 MaxPlanCells = 4 * 1024 * 1024;
// A CSV line, and a record that runs over several lines, in bytes.
inline constexpr qsizetype MaxCsvRecordSize = 1024 * 1024;
// How deep the elements of a workbook's XML part may nest; a sheet needs six.
inline constexpr int MaxXmlDepth = 32;
// The shared texts of an .xlsx workbook: how many, and their characters together.
inline constexpr qsizetype MaxSharedStrings = 1024 * 1024;
inline constexpr qint64 MaxSharedStringsLength = 16 * 1024 * 1024;

// A line number of a plan never overflows: there are no more lines than bytes.
static_assert(MaxPlanFileSize < INT_MAX);

} // namespace quenvo
