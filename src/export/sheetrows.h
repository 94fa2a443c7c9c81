#pragma once

#include <QAnyStringView>

#include <functional>
#include <span>

namespace quenvo {

// Fills `cells` (columnCount of them) with one row's texts, left to right; an empty text
// is a blank cell. The texts stay valid until the reader's next call.
using SheetRowReader = std::function<void(qsizetype row, std::span<QAnyStringView> cells)>;

// A sheet as the workbook writers read it: rowCount rows of columnCount cells, row 0
// being the sheet's first row. The writers know nothing of what the cells mean.
struct SheetRows
{
    qsizetype rowCount = 0;
    int columnCount = 0;
    // Makes a reader of the rows. Nothing changes the rows while a file is written, since
    // saving holds up the thread that owns them.
    std::function<SheetRowReader()> makeReader;
};

} // namespace quenvo
