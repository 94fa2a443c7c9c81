#include "commissioning/plannedchange.h"

#include "devicelink/deviceframe.h"
#include "ipaddress/dottedaddress.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace quenvo {

QString PlanProblem::text() const
{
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

QString PlannedChange::macText() const
{
    return QString::fromLatin1(quenvo::macText(row.mac));
}

bool PlannedChange::changesAddress() const
{
    return current && (target.ipAddress != current->ip || target.subnetMask != current->mask ||
                       target.gateway != current->gateway);
}

bool PlannedChange::changesSomething() const
{
    return current && (changesAddress() || target.deviceName != current->name);
}

bool PlannedChange::mayBeSent(bool force) const
{
    return std::all_of(problems.cbegin(), problems.cend(),
                       [force](const PlanProblem &problem) { return force && problem.overridable(); });
}

NetworkSettings plannedSettings(const DisplayReport &current, const SettingsChange &change)
{
    return {change.name.value_or(current.name), change.ip.value_or(current.ip),
            change.mask.value_or(current.mask), change.gateway.value_or(current.gateway),
            current.dhcp.value_or(false)};
}

bool reportShows(const DisplayReport &report, const NetworkSettings &target)
{
    return report.ip == target.ipAddress && report.mask == target.subnetMask &&
           report.gateway == target.gateway && report.name == target.deviceName;
}

QList<PlannedChange> comparePlan(const QList<PlanRow> &rows, const QList<DisplayReport> &reports)
{
    QHash<QByteArray, DisplayReport> reportByMac;
    for (const DisplayReport &report : reports)
        reportByMac.insert(report.mac, report);

    QList<PlannedChange> changes;
    QHash<QString, QList<int>> linesByTargetIp;
    for (const PlanRow &row : rows) {
        PlannedChange change{row, std::nullopt, {}, {}};
        if (const auto found = reportByMac.constFind(row.mac); found != reportByMac.cend()) {
            change.current = *found;
            change.target = plannedSettings(*found, row.change);
        } else {
            change.problems.append({PlanProblem::Kind::NoAnswer, {}, {}});
            change.target = plannedSettings(DisplayReport{}, row.change);
        }
        if (!change.target.ipAddress.isEmpty())
            linesByTargetIp[change.target.ipAddress].append(row.line);
        changes.append(change);
    }

    QSet<QByteArray> planned;
    for (const PlanRow &row : rows)
        planned.insert(row.mac);

    for (PlannedChange &change : changes) {
        const QString &ip = change.target.ipAddress;
        if (change.current && change.changesAddress() && change.current->dhcp.value_or(false))
            change.problems.append({PlanProblem::Kind::DhcpOn, {}, {}});
        // Checked also for a display that did not answer, when the plan gives all three.
        if (!change.current || change.changesAddress()) {
            const auto address = dottedAddress(ip);
            const auto mask = dottedAddress(change.target.subnetMask);
            const auto gateway = dottedAddress(change.target.gateway);
            if (address && mask && gateway) {
                for (AddressProblem problem : addressProblems(*address, *mask, *gateway))
                    change.problems.append({PlanProblem::Kind::Address, problem, {}});
            }
        }
        for (int line : linesByTargetIp.value(ip)) {
            if (line != change.row.line)
                change.problems.append({PlanProblem::Kind::SameIpInPlan, {}, QString::number(line)});
        }
        for (const DisplayReport &other : std::as_const(reportByMac)) {
            if (!ip.isEmpty() && other.ip == ip && !planned.contains(other.mac))
                change.problems.append({PlanProblem::Kind::IpUsedOutsidePlan, {}, other.macText()});
        }
    }
    return changes;
}

} // namespace quenvo
