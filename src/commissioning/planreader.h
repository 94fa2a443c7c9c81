#pragma once

#include "commissioning/plan.h"
#include "commissioning/plantable.h"

#include <variant>

namespace quenvo {

// Reads a plan file: .csv, .xlsx or .xls by its name, columns found by the header row.
// The plan is read whole or not at all: the first problem is the answer.
std::variant<Plan, PlanError> readPlan(const QString &fileName);

// The plan that a table's cells describe; its first row is the header row. Columns are
// named mac, ip, mask, gateway and name in any order and case, or by the texts a saved
// device list carries as its header (such a list is read by position, the subnet mask
// from its ninth column). Only mac is required; an empty cell keeps what the display has.
std::variant<Plan, PlanError> planFromTable(const QString &fileName, const PlanTable &table);

} // namespace quenvo
