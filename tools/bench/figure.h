#pragma once

#include "spread.h"

#include <QString>
#include <QTextStream>

namespace quenvo {

// One row of the README's figure table, printed among a benchmark's report for
// scripts/bench.sh to collect, so that no figure is ever typed by hand: what was measured,
// our figure and the floor's as the report shows them, their ratio per run as min / median
// / max, the goal, and whether the median meets it.
struct Figure
{
    QString what;
    QString ours;
    QString floor;
    QString ratio; // "-" where the figure is no ratio
    QString goal;  // "-" where there is none
    bool met = true;
};

inline QString ratioText(const Spread &ratio)
{
    return spreadText(ratio, 2) + QStringLiteral("×");
}

inline void printFigure(QTextStream &out, const Figure &figure)
{
    const bool judged = figure.goal != u"-";
    out << "FIGURE | " << figure.what << " | " << figure.ours << " | " << figure.floor << " | "
        << figure.ratio << " | " << figure.goal << " | " << (judged ? (figure.met ? "met" : "not met") : "-")
        << " |" << Qt::endl;
}

} // namespace quenvo
