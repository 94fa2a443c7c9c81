#pragma once

#include "commissioning/changecheck.h"

#include <QString>

namespace quenvo {

// The window's own words for a problem of a change, e.g. "IP地址 10.0.0.5 已被
// 00-1A-2B-3C-4D-5E 使用"; the command line and the change log use ChangeProblem::text().
QString problemWording(const ChangeProblem &problem);

} // namespace quenvo
