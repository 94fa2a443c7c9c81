#pragma once

#include "commissioning/changecheck.h"

#include <QList>
#include <QString>

namespace quenvo {

// A plan file read whole: one change per display, each with the line it comes from.
struct Plan
{
    QString fileName;
    QList<DisplayChange> changes;
};

// A plan that cannot be read whole: where, and why. Line 0 means the file as a whole.
struct PlanError
{
    QString fileName;
    int line = 0;
    QString message;

    // "plan.csv:7: ..." or "plan.csv: ...".
    QString text() const;
};

} // namespace quenvo
