#pragma once

#include "commissioning/plantable.h"

namespace quenvo {

// Puts a cell's text into its column, padding the columns before it.
void setSheetCell(PlanTableRow &row, int column, const QString &text);

// Keeps a row that holds any text; blank rows between and after the displays mean nothing.
void appendSheetRow(PlanTable &table, PlanTableRow row);

// A number cell as the text it was typed as: whole numbers without a decimal point or an
// exponent ("100" rather than "100.0" or "1E+2"), others in their shortest exact form.
QString numberText(const QString &stored);
QString numberText(double value);

} // namespace quenvo
