#pragma once

#include <QString>

namespace quenvo {

// A spreadsheet takes a cell that begins with =, +, -, @, a tab or a carriage return for a
// formula, so a display name such as =HYPERLINK(...) pasted or opened there would run.
// Such a cell gets a leading apostrophe, which spreadsheets read as "text follows". A cell
// that already begins with one gets another, so that taking one away gives back exactly
// the text that was written.
QString formulaGuarded(const QString &cell);

// The text a guarded cell was written from: one leading apostrophe taken away.
QString withoutFormulaGuard(const QString &cell);

} // namespace quenvo
