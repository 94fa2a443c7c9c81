/*
 * Reads the worksheet at index 0 of an .xls file into a plan table, cell by cell, with FreeXL in
 * this process.
 */
#include "commissioning/plantable.h"

#include "commissioning/sheetcells.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>

#include <freexl.h>

namespace quenvo {

namespace {

// Integers print as they are, and other numbers go through numberText(). Dates and times come as
// FreeXL's text, and empty or other cells give an empty string.
QString cellText(const FreeXL_CellValue &value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return QString::number(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return numberText(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(value.value.text_value);
    default:
        return {};
    }
}

} // namespace

PlanTableResult readXlsTable(const QString &fileName)
{
    const void *workbook = nullptr;
    const int opened = freexl_open(QFile::encodeName(fileName).constData(), &workbook);
    // FreeXL wants its handle closed also when opening failed.
    const auto closeWorkbook = qScopeGuard([&] { freexl_close(workbook); });
    if (opened != FREEXL_OK)
        return PlanTableFailure{0,
                                QCoreApplication::translate("Plan", "is no .xls workbook that can be read")};

    unsigned int rows = 0;
    unsigned short columns = 0;
    // A failure to select sheet 0 or to get its dimensions means no sheet can be read.
    if (freexl_select_active_worksheet(workbook, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(workbook, &rows, &columns) != FREEXL_OK)
        return PlanTableFailure{
            0, QCoreApplication::translate("Plan", "the workbook has no sheet that can be read")};

    PlanTable table;
    for (unsigned int r = 0; r < rows; ++r) {
        PlanTableRow row{int(r) + 1, {}};
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            // One unreadable cell refuses the whole workbook, naming its line.
            if (freexl_get_cell_value(workbook, r, c, &value) != FREEXL_OK)
                return PlanTableFailure{row.line,
                                        QCoreApplication::translate("Plan", "a cell cannot be read")};
            // Every column up to the sheet's width is passed, empty ones included.
            setSheetCell(row, c, cellText(value));
        }
        appendSheetRow(table, std::move(row));
    }
    return table;
}

} // namespace quenvo
