#pragma once

#include "commissioning/changecheck.h"

#include <QString>

namespace quenvo {

// The window's own words for a problem of a change, e.g. "IP地址10.0.0.5已被四号梯
// （00-1A-2B-3C-4D-5E）使用。"; the command line and the change log use ChangeProblem::text().
// `otherDisplay` names the other display a conflict concerns; empty: its MAC.
QString problemWording(const ChangeProblem &problem, const QString &otherDisplay = {});

} // namespace quenvo
