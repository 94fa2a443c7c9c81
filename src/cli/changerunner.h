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

// What a change does, for the progress lines: "ip 192.168.1.80 -> 10.0.0.5, …" in the plan's
// column names, "no change" in the language in use, "" for a display that did not answer.
QString shownChange(const PlannedChange &change);

// The problems of a change in one line, "" when it has none.
QString problemsText(const PlannedChange &change);

// One line per planned change, aligned: plan line, MAC, name, IP, mask and gateway as
// "now -> planned" where they change, and what is in the way.
QString dryRunTable(const QList<PlannedChange> &changes, bool force);

} // namespace quenvo::cli
