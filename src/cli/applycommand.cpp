#include "cli/changeoptions.h"
#include "cli/changerunner.h"
#include "cli/clicommon.h"
#include "cli/commands.h"
#include "commissioning/planreader.h"

#include <QCoreApplication>

namespace quenvo::cli {

namespace {
const QString DryRunOption = QStringLiteral("dry-run");
} // namespace

void addApplyOptions(QCommandLineParser &parser)
{
    parser.addPositionalArgument(
        QStringLiteral("PLAN"),
        QCoreApplication::translate(
            "cli", "A .csv, .xlsx or .xls file with a header row naming the columns mac, ip, mask, gateway "
                   "and name (any order and case; mac required), or a list this program saved."));
    parser.addOptions({
        {DryRunOption, QCoreApplication::translate(
                           "cli", "Only show every planned change beside what the displays report now, "
                                  "with every problem marked; send nothing.")},
    });
    addChangeOptions(parser);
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
    const auto plan = readPlan(arguments.first());
    if (const PlanError *error = std::get_if<PlanError>(&plan))
        return usageError(error->text());
    const QList<PlanRow> &rows = std::get<Plan>(plan).rows;
    const bool dryRun = parser.isSet(DryRunOption);
    ChangeLogFile log;
    if (!dryRun) {
        if (const auto failure = log.open(options.logFile))
            return usageError(*failure);
    }

    const auto endpoint = openEndpoint(parser);
    if (!endpoint)
        return CannotStart;
    DisplaySearch search(*endpoint);
    const auto found = search.search(options.waitMs);
    if (const QString *failure = std::get_if<QString>(&found))
        return searchNotSent(*failure);
    const QList<PlannedChange> changes = comparePlan(rows, std::get<QList<SearchReply>>(found));
    printOut(dryRunTable(changes, options.force));
    if (dryRun) {
        const auto blocked =
            std::count_if(changes.cbegin(), changes.cend(),
                          [&](const PlannedChange &change) { return !change.mayBeSent(options.force); });
        printOut(QCoreApplication::translate("cli", "dry run: %1 planned, %2 with problems; nothing sent")
                     .arg(changes.size())
                     .arg(blocked));
        return blocked == 0 ? Success : NotAllDone;
    }

    int sent = 0;
    int verified = 0;
    QStringList failed;
    for (qsizetype i = 0; i < changes.size(); ++i) {
        const PlannedChange &change = changes[i];
        const ChangeResult result = carryOut(search, change, options, log);
        // A display that already shows its plan is verified without being sent anything.
        if (change.current && change.mayBeSent(options.force) && change.changesSomething() &&
            result.kind != ChangeResult::Kind::NotSent)
            ++sent;
        if (result.verified())
            ++verified;
        else
            failed.append(QCoreApplication::translate("cli", "  line %1, %2: %3")
                              .arg(change.row.line)
                              .arg(change.macText(), result.text(change.macText())));
        const QString what = shownChange(change);
        printOut(QStringLiteral("[%1/%2] %3: %4%5")
                     .arg(i + 1)
                     .arg(changes.size())
                     .arg(change.macText(), what.isEmpty() ? QString() : what + QStringLiteral(": "),
                          result.text(change.macText())));
    }
    printOut(QCoreApplication::translate("cli", "applied %1, verified %2, failed %3 of %4 planned")
                 .arg(sent)
                 .arg(verified)
                 .arg(failed.size())
                 .arg(changes.size()));
    if (!failed.isEmpty())
        printOut(QCoreApplication::translate("cli", "not verified:\n") + failed.join(u'\n'));
    return failed.isEmpty() ? Success : NotAllDone;
}

} // namespace quenvo::cli
