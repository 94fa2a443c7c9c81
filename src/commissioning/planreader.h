#pragma once

#include "commissioning/plan.h"
#include "commissioning/plantable.h"

namespace quenvo {

// Reads a plan file: .csv, .xlsx or .xls by its name, columns found by the header row.
// The plan is read whole or not at all: the first problem is the answer.
PlanResult readPlan(const QString &fileName);

// The plan that a table's cells describe; its first row is the header row. Columns are
// named mac, ip, mask, gateway, name, dhcp (0 a fixed address, 1 DHCP) and force (1: this
// row's problems that can be overridden are) in any order and case, or by their usual
// Chinese texts; the other columns of a listing (number, model, interface, notes) are read
// and ignored, and any other header refuses the plan with the nearest known one. A list
// this program saved is read by position, the subnet mask from its ninth column; one whose
// columns were moved is refused. Only mac is required; an empty cell keeps what the display
// has.
PlanResult planFromTable(const QString &fileName, const PlanTable &table);

// Every header word a plan reads, in the order it knows them. `columns`: one list per
// column a plan sets, in the order mac, ip, mask, gateway, name, dhcp, force, each
// starting with the column's plain word and going on with its other names. `ignored`:
// the words of the listings' other columns.
struct PlanHeaderWords
{
    QList<QStringList> columns;
    QStringList ignored;
};
PlanHeaderWords planHeaderWords();

} // namespace quenvo
