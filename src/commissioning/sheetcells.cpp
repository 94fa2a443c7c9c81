#include "commissioning/sheetcells.h"

#include <QLocale>

#include <cmath>

namespace quenvo {

void setSheetCell(PlanTableRow &row, int column, const QString &text)
{
    if (column < 0)
        return;
    while (row.cells.size() <= column)
        row.cells.append(QString());
    row.cells[column] = text;
}

void appendSheetRow(PlanTable &table, PlanTableRow row)
{
    for (const QString &cell : std::as_const(row.cells)) {
        if (!cell.trimmed().isEmpty()) {
            table.append(std::move(row));
            return;
        }
    }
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
    return ok ? numberText(value) : stored;
}

} // namespace quenvo
