#pragma once

#include "commissioning/changecheck.h"
#include "commissioning/planfailure.h"
#include "result/result.h"

#include <QList>
#include <QString>

namespace quenvo {

// A plan file read whole: one change per display, each with the line it comes from.
struct Plan
{
    QString fileName;
    QList<DisplayChange> changes;
};

// A plan read whole, or why it cannot be.
using PlanResult = Result<Plan, PlanFailure>;

} // namespace quenvo
