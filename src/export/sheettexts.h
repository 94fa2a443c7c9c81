#pragma once

#include "export/columnwidths.h"
#include "export/savefailure.h"
#include "export/sharedstringtable.h"
#include "export/sheetrows.h"

#include <algorithm>
#include <memory>

namespace quenvo {

// The part of a sheet that its cells span.
struct UsedRange
{
    bool empty = true;
    quint32 firstRow = 0;
    quint32 lastRow = 0;
    quint16 firstColumn = 0;
    quint16 lastColumn = 0;

    // Cells are added row by row.
    void add(quint32 row, quint16 column)
    {
        if (empty) {
            firstRow = row;
            firstColumn = lastColumn = column;
            empty = false;
        }
        lastRow = row;
        firstColumn = std::min(firstColumn, column);
        lastColumn = std::max(lastColumn, column);
    }
};

// What an .xls workbook needs of a sheet's cells before it writes any: the index of each
// cell's text in the shared string table, the width each column needs, and where the
// cells lie.
struct SheetTexts
{
    static constexpr quint32 Blank = 0xFFFFFFFF;

    explicit SheetTexts(const SheetRows &rows)
        : rowCount(rows.rowCount), columnCount(rows.columnCount),
          indexes(new quint32[std::size_t(rows.rowCount) * std::size_t(rows.columnCount)]),
          widths(rows.columnCount)
    {}

    qsizetype rowCount;
    int columnCount;
    std::unique_ptr<quint32[]> indexes; // row by row; Blank for a blank cell
    ColumnWidths widths;
    qint64 count = 0; // cells that show a text
    UsedRange range;
};

// Reads every cell of `rows`, as forEachWorkbookCell() hands them over, into `texts` and
// `table`, which it makes room in for the sheet. Fails as forEachWorkbookCell() does, or
// as soon as the table's texts and `bytesPerCell` for each cell come to more than an .xls
// stream holds.
SaveOutcome readSheetTexts(const SheetRows &rows, qint64 bytesPerCell, SharedStringTable &table,
                           SheetTexts &texts);

} // namespace quenvo
