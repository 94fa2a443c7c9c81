#pragma once

#include "devicelist/devicecolumns.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace quenvo {

// The longest text a spreadsheet cell holds, in UTF-16 code units (Excel's limit).
inline constexpr qsizetype MaxCellTextLength = 32767;

// The text that the sheet cell of `column` receives from one table row: the cell's code
// page 936 text without carriage returns, decoded; the raw MAC bytes as upper-case hex
// digits ("001A2B3C4D5E"), which keeps them whole and readable. A C0 control other than
// tab and line feed, which a workbook cannot carry, shows as its control picture
// (U+2400 + code, so a zero byte shows as "␀").
QString workbookCellText(const DeviceRowCells &row, int column);

// "C7" for row index 6, column 2.
QString cellAddress(std::size_t row, int column);

QString cellTooLongReason(std::size_t row, int column, qsizetype length);

// Hands every non-empty cell of the block, row by row from A1, to
// `writeCell(row, column, text)`, which returns the reason when it fails. Stops at the
// first failure, or at a text too long for a cell, and returns its reason. An empty cell
// is left out: it is a blank cell in the sheet.
template <typename WriteCell>
std::optional<QString> forEachWorkbookCell(const std::vector<DeviceRowCells> &rows, WriteCell &&writeCell)
{
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < DeviceColumnCount; ++column) {
            const QString text = workbookCellText(rows[row], column);
            if (text.isEmpty())
                continue;
            if (text.size() > MaxCellTextLength)
                return cellTooLongReason(row, column, text.size());
            if (std::optional<QString> failure = writeCell(row, column, text))
                return failure;
        }
    }
    return std::nullopt;
}

} // namespace quenvo
