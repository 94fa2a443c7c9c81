#pragma once

#include "commissioning/plan.h"
#include "devicelink/messages.h"
#include "devicelink/searchreply.h"
#include "ipaddress/addresschecks.h"

#include <QList>

#include <optional>

namespace quenvo {

// Something that stands in the way of a planned change.
struct PlanProblem
{
    enum class Kind
    {
        NoAnswer,          // no display with this MAC answered the search
        DhcpOn,            // the display takes its address by DHCP and would not keep a fixed one
        SameIpInPlan,      // another display of the plan is to get the same address
        IpUsedOutsidePlan, // a display outside the plan has the planned address
        Address,           // the address, mask and gateway do not fit together
    };
    Kind kind = Kind::NoAnswer;
    AddressProblem addressProblem = AddressProblem::NotUsableHost; // Address
    QString other; // SameIpInPlan: the other line; IpUsedOutsidePlan: the other display's MAC

    // No answer can never be overridden: without the display's report there is nothing to
    // build its request from.
    bool overridable() const { return kind != Kind::NoAnswer; }
    QString text() const;
};

// One display of a plan beside what it reports now.
struct PlannedChange
{
    PlanRow row;
    std::optional<SearchReply> current; // none when it did not answer
    NetworkSettings target;             // what it is to report afterwards
    QList<PlanProblem> problems;

    QString macText() const;
    // Whether the target differs from what the display reports: addresses compared as
    // numbers, the name as text.
    bool changesSomething() const;
    bool changesAddress() const;
    // Whether it may be sent: it answered, and it has no problem or `force` overrides them.
    bool mayBeSent(bool force) const;
};

// The dry run: every planned change beside the reports of one search, every problem
// marked. `reports` may hold a display more than once; its last report counts.
QList<PlannedChange> comparePlan(const QList<PlanRow> &rows, const QList<SearchReply> &reports);

// The settings a display reports, as text.
NetworkSettings reportedSettings(const SearchReply &report);

// The settings a display is to have: the change over what it reports now. The DHCP mode and
// whatever the change leaves out stay as reported.
NetworkSettings plannedSettings(const SearchReply &current, const SettingsChange &change);

// Whether a report shows every value of `target`, addresses compared as numbers.
bool reportShows(const SearchReply &report, const NetworkSettings &target);

} // namespace quenvo
