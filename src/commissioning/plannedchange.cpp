/*
 * Compares a plan's rows with the reports of one display search and marks what stands in the way
 * of each change. comparePlan builds one PlannedChange per row, its target being the row's change
 * laid over that display's report. Only then, with every target address known, does it check for
 * DHCP, address, duplicate and foreign-address problems. reportShows is the later test that a
 * report carries the target.
 */
#include "commissioning/plannedchange.h"

#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "devicelist/displayrecord.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace quenvo {

QString PlanProblem::text() const
{
    // Only Address defers to the address checks' wording; `other` fills in the line or MAC named
    // by the two conflict texts.
    switch (kind) {
    case Kind::NoAnswer:
        return QCoreApplication::translate("Plan", "no answer: unknown MAC or display not answering");
    case Kind::DhcpOn:
        return QCoreApplication::translate("Plan",
                                           "DHCP is on: the display takes its address from a DHCP server");
    case Kind::SameIpInPlan:
        return QCoreApplication::translate("Plan", "the same IP is planned on line %1").arg(other);
    case Kind::IpUsedOutsidePlan:
        return QCoreApplication::translate("Plan", "the IP is in use by another display, %1").arg(other);
    case Kind::Address:
        return addressProblemText(addressProblem);
    }
    return {};
}

namespace {

std::optional<Ipv4Address> readAddress(const QString &text)
{
    return quenvo::readAddress(QByteArrayView(text.toLatin1()));
}

// The addresses of `target` are those of the record.
bool sameAddresses(const DisplayRecord &record, const NetworkSettings &target)
{
    return record.ip == readAddress(target.ipAddress) && record.mask == readAddress(target.subnetMask) &&
           record.gateway == readAddress(target.gateway);
}

} // namespace

QString PlannedChange::macText() const
{
    return QString::fromLatin1(quenvo::macText(row.mac));
}

bool PlannedChange::changesAddress() const
{
    // A display that did not answer never counts as changing its address.
    return current && !sameAddresses(displayRecord(*current), target);
}

bool PlannedChange::changesSomething() const
{
    return current && (changesAddress() || target.deviceName != Cp936::decode(current->name));
}

bool PlannedChange::mayBeSent(bool force) const
{
    // True for an empty problem list whatever `force` is; otherwise `force` is needed and every
    // problem must be overridable, so NoAnswer blocks the change even with `force`.
    return std::all_of(problems.cbegin(), problems.cend(),
                       [force](const PlanProblem &problem) { return force && problem.overridable(); });
}

NetworkSettings reportedSettings(const SearchReply &report)
{
    return {Cp936::decode(report.name), Cp936::decode(report.ip), Cp936::decode(report.mask),
            Cp936::decode(report.gateway), report.dhcp.value_or(false)};
}

NetworkSettings plannedSettings(const SearchReply &current, const SettingsChange &change)
{
    const NetworkSettings reported = reportedSettings(current);
    // Each field the change leaves empty falls back to the reported one: a change giving only ip
    // keeps the reported name, mask and gateway.
    return {change.name.value_or(reported.deviceName), change.ip.value_or(reported.ipAddress),
            change.mask.value_or(reported.subnetMask), change.gateway.value_or(reported.gateway),
            reported.dhcp};
}

bool reportShows(const SearchReply &report, const NetworkSettings &target)
{
    return sameAddresses(displayRecord(report), target) && Cp936::decode(report.name) == target.deviceName;
}

QList<PlannedChange> comparePlan(const QList<PlanRow> &rows, const QList<SearchReply> &reports)
{
    // QHash::insert replaces an earlier entry, so a display reporting twice keeps its last report.
    QHash<QByteArray, SearchReply> reportByMac;
    for (const SearchReply &report : reports)
        reportByMac.insert(report.mac, report);

    QList<PlannedChange> changes;
    QHash<quint32, QList<int>> linesByTargetIp;
    for (const PlanRow &row : rows) {
        PlannedChange change{row, std::nullopt, {}, {}};
        if (const auto found = reportByMac.constFind(row.mac); found != reportByMac.cend()) {
            change.current = *found;
            change.target = plannedSettings(*found, row.change);
        } else {
            change.problems.append({PlanProblem::Kind::NoAnswer, {}, {}});
            // The target then holds only what the row gives over an empty report.
            change.target = plannedSettings(SearchReply{}, row.change);
        }
        if (const std::optional<Ipv4Address> ip = readAddress(change.target.ipAddress))
            linesByTargetIp[ip->value].append(row.line);
        changes.append(change);
    }

    QSet<QByteArray> planned;
    for (const PlanRow &row : rows)
        planned.insert(row.mac);

    for (PlannedChange &change : changes) {
        const std::optional<Ipv4Address> ip = readAddress(change.target.ipAddress);
        // DHCP only stands in the way when the address changes; a rename alone is not flagged.
        if (change.current && change.changesAddress() && change.current->dhcp.value_or(false))
            change.problems.append({PlanProblem::Kind::DhcpOn, {}, {}});
        // Checked also for a display that did not answer, when the plan gives all three.
        if (!change.current || change.changesAddress()) {
            for (AddressProblem problem :
                 settingsProblems(change.target.ipAddress, change.target.subnetMask, change.target.gateway))
                change.problems.append({PlanProblem::Kind::Address, problem, {}});
        }
        if (!ip)
            continue;
        // The row's own line is in this list and is skipped.
        for (int line : linesByTargetIp.value(ip->value)) {
            if (line != change.row.line)
                change.problems.append({PlanProblem::Kind::SameIpInPlan, {}, QString::number(line)});
        }
        for (const SearchReply &other : std::as_const(reportByMac)) {
            // Displays in the plan are passed over here, even one that now holds this address.
            if (displayRecord(other).ip == ip && !planned.contains(other.mac))
                change.problems.append({PlanProblem::Kind::IpUsedOutsidePlan,
                                        {},
                                        QString::fromLatin1(quenvo::macText(other.mac))});
        }
    }
    return changes;
}

} // namespace quenvo
