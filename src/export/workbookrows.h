#pragma once

#include "devicelist/devicecolumns.h"

#include <QByteArrayView>

#include <array>
#include <functional>
#include <vector>

namespace quenvo {

// One row's cells as the writers read them, without a copy.
using RowCellViews = std::array<QByteArrayView, DeviceColumnCount>;

// The rows a workbook is written from, in the order shown, row 0 being the header row.
// The views a call hands out stay valid until the table changes; saving runs on the
// thread that owns the table, so nothing changes while a file is written.
struct WorkbookRows
{
    qsizetype count = 0;
    std::function<RowCellViews(qsizetype row)> rowAt;
};

// Rows held in a list, such as a table read back or made up by a test.
inline WorkbookRows workbookRowsOf(const std::vector<DeviceRowCells> &rows)
{
    return {qsizetype(rows.size()), [&rows](qsizetype row) {
                RowCellViews views;
                for (int column = 0; column < DeviceColumnCount; ++column)
                    views[column] = rows[size_t(row)][column];
                return views;
            }};
}

} // namespace quenvo
