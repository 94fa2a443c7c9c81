#pragma once

#include "commissioning/plantable.h"

#include <QString>

#include <optional>

namespace quenvo {

// Whether a reader's answer keeps the promises every plan reader makes: a failure says
// why and names a line of the sheet or none (0); a table has at most MaxPlanRows rows on
// lines counted upwards from 1 up to `lastLine`, and no cell longer than a cell holds.
// The broken promise, when one is.
std::optional<QString> checkPlanTableBounds(const PlanTableResult &result, int lastLine);

} // namespace quenvo
