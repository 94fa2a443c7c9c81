#pragma once

#include "cli/changelogfile.h"
#include "cli/changeoptions.h"
#include "commissioning/displaysearch.h"
#include "commissioning/plannedchange.h"
#include "commissioning/verification.h"

namespace quenvo::cli {

// Carries out one planned change: refused when it has a problem (unless forced), nothing
// sent when the display already reports the target, else sent and verified. The result is
// appended to `log`; a log that cannot be written is reported on standard error.
ChangeResult carryOut(DisplaySearch &search, const PlannedChange &change, const ChangeOptions &options,
                      ChangeLogFile &log);

// The problems of a change in one line, "" when it has none.
QString problemsText(const PlannedChange &change);

// One line per planned change, aligned: plan line, MAC, name, IP, mask and gateway as
// "now -> planned" where they change, and what is in the way.
QString dryRunTable(const QList<PlannedChange> &changes, bool force);

} // namespace quenvo::cli
