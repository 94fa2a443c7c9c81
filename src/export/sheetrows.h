#pragma once

#include <QAnyStringView>

#include <functional>
#include <span>

namespace quenvo {

// A sheet as the workbook writers read it: rowCount rows of columnCount cells, row 0
// being the sheet's first row. The writers know nothing of what the cells mean.
struct SheetRows
{
    qsizetype rowCount = 0;
    int columnCount = 0;
    // Fills `cells` (columnCount of them) with one row's texts, left to right; an empty
    // text is a blank cell. The texts stay valid until the next call: saving runs on the
    // thread that owns the rows, so nothing changes while a file is written.
    std::function<void(qsizetype row, std::span<QAnyStringView> cells)> rowAt;
};

} // namespace quenvo
