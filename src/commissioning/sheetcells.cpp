/*
 * Builds a PlanTable cell by cell for the file readers: startRow, setCell for each cell, then
 * endRow, repeated per row, and table() once at the end. A running count of kept cells and the
 * width fixed by the first kept row enforce the bounds of planlimits.h. numberText turns numeric
 * cells back into the text they were typed as.
 */
#include "commissioning/sheetcells.h"

#include "commissioning/planlimits.h"
#include "devicelist/devicecolumns.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace quenvo {

void PlanTableBuilder::startRow(int line)
{
    m_row = {line, {}};
}

Result<void, PlanFailure> PlanTableBuilder::setCell(int column, const QString &text)
{
    // Columns past the width are dropped silently, not refused.
    if (column < 0 || !keepsColumn(column))
        return {};
    if (text.size() > MaxPlanCellLength)
        return failed(cellTooLong(m_row.line));
    // An empty cell past the row's end adds nothing, so trailing blanks cost no cells.
    if (text.isEmpty() && column >= m_row.cells.size())
        return {};
    // The cells the row grows by, blank padding included: a row of 2 cells set at column 4 adds 3.
    const qsizetype added = std::max<qsizetype>(0, column + 1 - m_row.cells.size());
    if (m_cells + added > MaxPlanCells)
        return failed(PlanFailure{
            m_row.line, QCoreApplication::translate("Plan", "the plan holds more than %1 cells, counting the "
                                                            "blank ones left of each row's last text")
                            .arg(MaxPlanCells)});
    m_cells += added;
    while (m_row.cells.size() <= column)
        m_row.cells.append(QString());
    m_row.cells[column] = text;
    return {};
}

Result<void, PlanFailure> PlanTableBuilder::endRow()
{
    const bool blank = std::all_of(m_row.cells.cbegin(), m_row.cells.cend(),
                                   [](const QString &cell) { return cell.trimmed().isEmpty(); });
    if (blank) {
        // The blank row's cells leave the total, so only kept rows count toward MaxPlanCells.
        m_cells -= m_row.cells.size();
        m_row = {};
        return {};
    }
    if (m_table.size() >= MaxPlanRows)
        return failed(PlanFailure{
            m_row.line, QCoreApplication::translate("Plan", "the plan has more than %1 rows with text, more "
                                                            "than a sheet holds")
                            .arg(MaxPlanRows)});
    if (m_table.isEmpty()) {
        // The header row: its last text is the last column any row keeps.
        while (!m_row.cells.isEmpty() && m_row.cells.last().trimmed().isEmpty()) {
            m_row.cells.removeLast();
            --m_cells;
        }
        // A saved device list names only its first columns; its mask is in the last.
        m_width = std::max(int(m_row.cells.size()), int(DeviceColumnCount));
    }
    m_table.append(std::move(m_row));
    m_row = {};
    return {};
}

PlanFailure cellTooLong(int line)
{
    return PlanFailure{line,
                       QCoreApplication::translate(
                           "Plan", "a cell holds more than %1 characters, more than a sheet's cell holds")
                           .arg(MaxPlanCellLength)};
}

QString numberText(double value)
{
    // Below 2^53 every whole number is exact.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9007199254740992.0)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString numberText(const QString &stored)
{
    bool ok = false;
    const double value = stored.toDouble(&ok);
    // Text that is no number is returned unchanged.
    return ok ? numberText(value) : stored;
}

} // namespace quenvo
