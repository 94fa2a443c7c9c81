/*
 * Reads bytes as CSV through readCsvTable and then planFromTable. It checks that each failure
 * names a line within the text, and that each planned change has a six-byte MAC, a line above the
 * one before and no blank name. Last, the changes go through checkChanges with no listed displays.
 * Every one must come back marked NotListed and not sendable.
 */
#include "planreadcheck.h"

#include "commissioning/changecheck.h"
#include "commissioning/planreader.h"

#include <algorithm>

namespace quenvo {

std::optional<QString> checkPlanReading(QByteArrayView csv)
{
    const QByteArray bytes = csv.toByteArray();
    // CR LF, LF and a lone CR each end a line.
    const qsizetype lineCount = bytes.count('\n') + bytes.count('\r') - bytes.count("\r\n") + 1;
    const PlanTableResult table = readCsvTable(bytes);
    if (!table) {
        const PlanFailure *failure = &table.failure();
        if (failure->message.isEmpty() || failure->line < 0 || failure->line > lineCount)
            return QStringLiteral("CSV failure at line %1 of %2: \"%3\"")
                .arg(failure->line)
                .arg(lineCount)
                .arg(failure->message);
        return std::nullopt;
    }
    const PlanResult plan = planFromTable(QStringLiteral("plan.csv"), *table);
    if (!plan) {
        const PlanFailure *error = &plan.failure();
        if (error->message.isEmpty() || error->line < 0 || error->line > lineCount)
            return QStringLiteral("plan error at line %1 of %2: \"%3\"")
                .arg(error->line)
                .arg(lineCount)
                .arg(error->message);
        return std::nullopt;
    }
    int previousLine = 1;
    const QList<DisplayChange> &changes = plan->changes;
    for (const DisplayChange &change : changes) {
        if (change.mac.size() != 6)
            return QStringLiteral("line %1: a MAC of %2 bytes").arg(change.line).arg(change.mac.size());
        if (change.line <= previousLine || change.line > lineCount)
            return QStringLiteral("line %1 after line %2 of %3")
                .arg(change.line)
                .arg(previousLine)
                .arg(lineCount);
        previousLine = change.line;
        // A name that is present but only whitespace is reported; an absent name is allowed.
        if (change.name && change.name->trimmed().isEmpty())
            return QStringLiteral("line %1: an empty name is planned").arg(change.line);
    }
    // Checked against a search that found nothing, every change is refused as not listed.
    const QList<CheckedChange> checked = checkChanges({}, changes, {});
    // checkChanges must give back exactly one entry per change.
    if (checked.size() != changes.size())
        return QStringLiteral("%1 changes checked of %2").arg(checked.size()).arg(changes.size());
    for (const CheckedChange &change : checked) {
        const bool notListed =
            std::any_of(change.problems.cbegin(), change.problems.cend(),
                        [](const ChangeProblem &p) { return p.kind == ChangeProblem::Kind::NotListed; });
        // Each change needs a NotListed problem and must not be sendable, since no display
        // answered.
        if (!notListed || change.maySend())
            return QStringLiteral("line %1: sendable without an answering display").arg(change.change.line);
    }
    return std::nullopt;
}

} // namespace quenvo
