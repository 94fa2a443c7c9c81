/*
 * Carries out and shows planned changes one at a time against a DisplaySearch. dryRunTable prints
 * the plan beside what each display reports, and shownChange and problemsText give the words for
 * progress lines. carryOut decides whether a change is refused, needs nothing sent, or is sent and
 * verified, and then appends one log line for it whatever happened.
 */
#include "cli/changerunner.h"

#include "cli/clicommon.h"
#include "cli/texttable.h"

#include <QCoreApplication>
#include <QDateTime>

namespace quenvo::cli {

namespace {

// field points to a NetworkSettings member, so one function serves the name, IP, mask and gateway
// columns; with no current settings, an empty target reads as "?".
QString transition(const std::optional<NetworkSettings> &current, QString NetworkSettings::*field,
                   const QString &target)
{
    if (!current)
        return target.isEmpty() ? QStringLiteral("?") : QStringLiteral("? -> %1").arg(target);
    const QString &now = (*current).*field;
    return now == target ? now : QStringLiteral("%1 -> %2").arg(now, target);
}

QString statusText(const PlannedChange &change, bool force)
{
    // Problems decide the status first: "forced: …" when the change may still be sent, "refused:
    // …" when it may not.
    if (!change.problems.isEmpty())
        return (change.mayBeSent(force) ? QCoreApplication::translate("cli", "forced: %1")
                                        : QCoreApplication::translate("cli", "refused: %1"))
            .arg(problemsText(change));
    return change.changesSomething() ? QCoreApplication::translate("cli", "ok", "a planned change")
                                     : QCoreApplication::translate("cli", "no change");
}

} // namespace

QString shownChange(const PlannedChange &change)
{
    if (!change.current)
        return {};
    return change.changesSomething() ? changeDescription(*change.current, change.target)
                                     : QCoreApplication::translate("cli", "no change");
}

QString problemsText(const PlannedChange &change)
{
    QStringList texts;
    for (const PlanProblem &problem : change.problems)
        texts.append(problem.text());
    // The separator is translated, with a note telling translators it stands between problems.
    return texts.join(QCoreApplication::translate("cli", "; ", "between problems"));
}

QString dryRunTable(const QList<PlannedChange> &changes, bool force)
{
    QList<QStringList> rows{
        {QCoreApplication::translate("cli", "line"), QCoreApplication::translate("cli", "MAC address"),
         QCoreApplication::translate("cli", "Name"), QCoreApplication::translate("cli", "IP address"),
         QCoreApplication::translate("cli", "Subnet mask"), QCoreApplication::translate("cli", "Gateway"),
         QCoreApplication::translate("cli", "status")}};
    for (const PlannedChange &change : changes) {
        std::optional<NetworkSettings> current;
        // Only a display that answered has reported settings to compare against; otherwise the row
        // shows "?" cells.
        if (change.current)
            current = reportedSettings(*change.current);
        rows.append({QString::number(change.row.line), change.macText(),
                     transition(current, &NetworkSettings::deviceName, change.target.deviceName),
                     transition(current, &NetworkSettings::ipAddress, change.target.ipAddress),
                     transition(current, &NetworkSettings::subnetMask, change.target.subnetMask),
                     transition(current, &NetworkSettings::gateway, change.target.gateway),
                     statusText(change, force)});
    }
    return alignedTable(rows);
}

ChangeResult carryOut(DisplaySearch &search, const PlannedChange &change, const ChangeOptions &options,
                      ChangeLogFile &log)
{
    ChangeResult result;
    QString description;
    // A display that did not answer is not sent to; its log line carries the planned values in
    // fixed English words.
    if (!change.current) {
        result.kind = ChangeResult::Kind::NoAnswer;
        // The change log's words, the same in every language.
        description = QStringLiteral("planned: %1")
                          .arg(settingsDescription(change.target.ipAddress, change.target.subnetMask,
                                                   change.target.gateway, change.target.deviceName));
    } else if (!change.mayBeSent(options.force)) {
        // Every problem of a display that answered can be overridden.
        result.reason =
            problemsText(change) + QCoreApplication::translate("cli", " (--force sends it anyway)");
        // For a refused change only the reason is set; its log line still describes the change it
        // would have made.
        description = changeDescription(*change.current, change.target);
    } else {
        description = changeDescription(*change.current, change.target);
        // A display that already reports the target counts as verified, and nothing is sent to it.
        if (change.changesSomething())
            result = applyAndVerify(search, change.row.mac, change.target, options.timeoutMs, options.verify);
        else
            result.kind = ChangeResult::Kind::Verified;
    }
    // Each change gets one log line, stamped with the current local time, whatever its outcome.
    const QString line = changeLogLine(QDateTime::currentDateTime(), change.macText(), description,
                                       result.logText(change.macText()));
    // A log that cannot be written is reported on standard error but leaves the result as it is.
    if (const auto failure = log.append(line))
        printError(QStringLiteral("quenvo: %1").arg(*failure));
    return result;
}

} // namespace quenvo::cli
