#pragma once

#include <QString>

namespace quenvo {

// Why a plan cannot be read whole: where, and why. The reader that finds the problem gives
// the line (0: the file as a whole) and the reason, in the language in use; readPlan() and
// planFromTable() add the file's name.
struct PlanFailure
{
    enum class Kind
    {
        File,    // the file itself: its name, kind or size, or it cannot be opened or read
        Table,   // its contents cannot be read as a table of cells
        Content, // the cells describe no plan: the header or a row is refused
    };

    int line = 0;
    QString message;
    Kind kind = Kind::Table;
    QString fileName{};

    friend bool operator==(const PlanFailure &, const PlanFailure &) = default;
};

// "plan.csv:7: ..." or "plan.csv: ...", as the window and the command line show it.
QString planFailureText(const PlanFailure &failure);

} // namespace quenvo
