/*
 * Checks a plan reader's result against the bounds in planlimits.h, with the last allowed line
 * given by the caller. A failure is checked for its message and line. A table is walked once,
 * keeping the previous line and a running count of cells.
 */
#include "planbounds.h"

#include "commissioning/planlimits.h"

namespace quenvo {

std::optional<QString> checkPlanTableBounds(const PlanTableResult &result, int lastLine)
{
    if (!result) {
        const PlanFailure *failure = &result.failure();
        // The message must be one non-empty line, and the line must lie between 0 and lastLine.
        if (failure->message.isEmpty() || failure->message.contains(u'\n') || failure->line < 0 ||
            failure->line > lastLine)
            return QStringLiteral("failure at line %1: \"%2\"").arg(failure->line).arg(failure->message);
        return std::nullopt;
    }
    const PlanTable &table = *result;
    if (table.size() > MaxPlanRows)
        return QStringLiteral("%1 rows").arg(table.size());
    // Starting at 0 means the first row's line must be at least 1, and every later line must be
    // strictly above the one before.
    int previousLine = 0;
    qint64 cells = 0;
    for (const PlanTableRow &row : table) {
        if (row.line <= previousLine || row.line > lastLine)
            return QStringLiteral("line %1 after line %2").arg(row.line).arg(previousLine);
        previousLine = row.line;
        // The total is tested after each row is added, so the report names the first row at which
        // the running count passes MaxPlanCells.
        cells += row.cells.size();
        if (row.cells.size() > MaxPlanColumns || cells > MaxPlanCells)
            return QStringLiteral("line %1: %2 cells, %3 so far")
                .arg(row.line)
                .arg(row.cells.size())
                .arg(cells);
        for (const QString &cell : row.cells) {
            if (cell.size() > MaxPlanCellLength)
                return QStringLiteral("line %1: a cell of %2 characters").arg(row.line).arg(cell.size());
        }
    }
    return std::nullopt;
}

} // namespace quenvo
