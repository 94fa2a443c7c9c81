#pragma once

#include "commissioning/planlimits.h"
#include "commissioning/plantable.h"

namespace quenvo {

// Collects the cells of a plan file row by row within the bounds of planlimits.h. Blank
// rows between and after the displays mean nothing and are not kept; the first row with
// text is the header row, and a cell right of its last text (or right of a saved device
// list's columns, where that is further) is dropped unread, so that no row holds more
// columns than the header names.
class PlanTableBuilder final
{
public:
    // Starts the row of the given line (CSV) or sheet row (workbooks).
    void startRow(int line);
    // Puts a cell's text into its column of the current row.
    Result<void, PlanFailure> setCell(int column, const QString &text);
    // Whether a cell of this column would be kept.
    bool keepsColumn(int column) const { return column < m_width; }
    // Ends the current row, keeping it when it holds any text.
    Result<void, PlanFailure> endRow();

    PlanTable table() && { return std::move(m_table); }

private:
    PlanTable m_table;
    PlanTableRow m_row;
    int m_width = MaxPlanColumns; // until the header row is read
    qint64 m_cells = 0;
};

// The refusal of a cell text longer than a cell holds.
PlanFailure cellTooLong(int line);

// A number cell as the text it was typed as: whole numbers without a decimal point or an
// exponent ("100" rather than "100.0" or "1E+2"), others in their shortest exact form.
QString numberText(const QString &stored);
QString numberText(double value);

} // namespace quenvo
