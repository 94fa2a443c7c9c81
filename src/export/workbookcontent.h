#pragma once

#include "devicelist/devicecolumns.h"
#include "export/workbookrows.h"

#include <QAnyStringView>
#include <QString>

#include <optional>

namespace quenvo {

// The longest text a spreadsheet cell holds, in UTF-16 code units (Excel's limit).
inline constexpr qsizetype MaxCellTextLength = 32767;

// The text that the sheet cell of `column` receives from a table cell: the cell's code
// page 936 text without carriage returns, decoded; the raw MAC bytes as upper-case hex
// digits ("001A2B3C4D5E"), which keeps them whole and readable. A C0 control other than
// tab and line feed, which a workbook cannot carry, shows as its control picture
// (U+2400 + code, so a zero byte shows as "␀").
QString workbookCellText(QByteArrayView cell, int column);

inline QString workbookCellText(const DeviceRowCells &row, int column)
{
    return workbookCellText(row[column], column);
}

// Hands out workbookCellText() without converting the cells that need no conversion:
// plain ASCII, most of what a display reports, comes out as the cell's own bytes
// (Latin-1), anything else as UTF-16. Saving a long table is then mostly copying.
class WorkbookCellReader final
{
public:
    // Valid until the next call.
    QAnyStringView text(QByteArrayView cell, int column);

private:
    QByteArray m_hexDigits;
    QString m_decoded;
};

// "C7" for row index 6, column 2.
QString cellAddress(qsizetype row, int column);

QString cellTooLongReason(qsizetype row, int column, qsizetype length);

// Hands every non-empty cell of the rows, row by row from A1, to
// `writeCell(row, column, text)`, which returns the reason when it fails. Stops at the
// first failure, or at a text too long for a cell, and returns its reason. An empty cell
// is left out: it is a blank cell in the sheet.
template <typename WriteCell>
std::optional<QString> forEachWorkbookCell(const WorkbookRows &rows, WriteCell &&writeCell)
{
    WorkbookCellReader reader;
    for (qsizetype row = 0; row < rows.count; ++row) {
        const RowCellViews cells = rows.rowAt(row);
        for (int column = 0; column < DeviceColumnCount; ++column) {
            const QAnyStringView text = reader.text(cells[column], column);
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
