/*
 * Runs the apply command: checks for its one plan file and its change options, reads the whole
 * plan, and opens the display endpoint and the change log. It then hands the plan to a ChangeRun
 * in Apply style, dry or not. Any failure before the run ends with a usage error or CannotStart,
 * before anything is sent.
 */
#include "cli/changeoptions.h"
#include "cli/changerun.h"
#include "cli/clicommon.h"
#include "cli/commands.h"
#include "cli/fileformatsloader.h"

#include <QCoreApplication>

namespace quenvo::cli {

namespace {
const QString DryRunOption = QStringLiteral("dry-run");
} // namespace

QList<QCommandLineOption> applyOptions()
{
    const QList<QCommandLineOption> own = {
        {DryRunOption, QCoreApplication::translate(
                           "cli", "Only show every planned change beside what the displays report now, "
                                  "with every problem marked and every override named; send nothing.")},
    };
    // Apply's own --dry-run comes first in the help, ahead of the options it shares with set.
    return own + changeOptions();
}

int runApply(const QCommandLineParser &parser)
{
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 1)
        return usageError(
            QCoreApplication::translate("cli", "apply takes one plan file, e.g. quenvo apply plan.csv"));
    auto read = readChangeOptions(parser);
    if (const QString *failure = std::get_if<QString>(&read))
        return usageError(*failure);
    const ChangeOptions &options = std::get<ChangeOptions>(read);

    // The whole plan is read before anything goes out: a plan with a broken line sends nothing.
    const auto formats = loadFileFormats();
    if (const QString *failure = std::get_if<QString>(&formats))
        return usageError(*failure);
    const PlanResult plan = std::get<const FileFormats *>(formats)->readPlan(arguments.first());
    if (!plan)
        return usageError(planFailureText(plan.failure()));

    const auto endpoint = openEndpoint(parser);
    if (!endpoint)
        return CannotStart;
    ChangeRun run(*endpoint, options, plan->changes, ChangeRun::Style::Apply, parser.isSet(DryRunOption));
    // The log is opened before the run starts, so a log that cannot be opened ends the command
    // with nothing sent; a dry run opens no log.
    if (const ChangeLogOutcome opened = run.openLog(); !opened)
        return usageError(changeLogFailureText(opened.failure()));
    return run.exec();
}

} // namespace quenvo::cli
