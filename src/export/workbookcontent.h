#pragma once

#include "export/savefailure.h"
#include "export/sheetrows.h"

#include <QAnyStringView>
#include <QString>

#include <utility>
#include <vector>

namespace quenvo {

// The longest text a spreadsheet cell holds, in UTF-16 code units (Excel's limit).
inline constexpr qsizetype MaxCellTextLength = 32767;

// What a workbook can carry of a cell's text: without carriage returns, and a C0 control
// other than tab and line feed, which a workbook cannot carry, as its control picture
// (U+2400 + code, so a zero character shows as "␀"). Both writers get the same text, so
// an .xls file shows what an .xlsx file shows. Most texts need no change and come out
// as they came in, without a copy.
class CarriableText final
{
public:
    // Valid until the next call, and as long as `text` is.
    QAnyStringView of(QAnyStringView text);

private:
    QString m_changed;
};

QString carriableText(QAnyStringView text);

// "C7" for row index 6, column 2.
QString cellAddress(qsizetype row, int column);

// Hands every non-empty cell of rows [firstRow, endRow), row by row, as `reader` reads
// them, to `writeCell(row, column, text)`, which returns a SaveOutcome. Stops at the
// first failure, or at a text too long for a cell, and returns it. An empty cell is left
// out: it is a blank cell in the sheet.
template <typename WriteCell>
SaveOutcome forEachWorkbookCell(const SheetRowReader &reader, int columnCount, qsizetype firstRow,
                                qsizetype endRow, WriteCell &&writeCell)
{
    std::vector<QAnyStringView> cells(static_cast<std::size_t>(columnCount));
    CarriableText carriable;
    for (qsizetype row = firstRow; row < endRow; ++row) {
        reader(row, cells);
        for (int column = 0; column < columnCount; ++column) {
            const QAnyStringView text = carriable.of(cells[std::size_t(column)]);
            if (text.isEmpty())
                continue;
            if (text.size() > MaxCellTextLength)
                return failed(SaveFailure{.kind = SaveFailure::Kind::CellTooLong,
                                          .cellRow = row,
                                          .cellColumn = column,
                                          .cellLength = text.size()});
            if (SaveOutcome written = writeCell(row, column, text); !written)
                return written;
        }
    }
    return {};
}

// The same for every row, from A1, with one reader.
template <typename WriteCell> SaveOutcome forEachWorkbookCell(const SheetRows &rows, WriteCell &&writeCell)
{
    return forEachWorkbookCell(rows.makeReader(), rows.columnCount, 0, rows.rowCount,
                               std::forward<WriteCell>(writeCell));
}

} // namespace quenvo
