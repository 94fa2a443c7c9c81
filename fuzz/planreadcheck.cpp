#include "planreadcheck.h"

#include "commissioning/planreader.h"
#include "ipaddress/dottedaddress.h"

namespace quenvo {

std::optional<QString> checkPlanReading(QByteArrayView csv)
{
    const QByteArray bytes = csv.toByteArray();
    // CR LF, LF and a lone CR each end a line.
    const qsizetype lineCount = bytes.count('\n') + bytes.count('\r') - bytes.count("\r\n") + 1;
    const PlanTableResult table = readCsvTable(bytes);
    if (const auto *failure = std::get_if<PlanTableFailure>(&table)) {
        if (failure->message.isEmpty() || failure->line < 0 || failure->line > lineCount)
            return QStringLiteral("CSV failure at line %1 of %2: \"%3\"")
                .arg(failure->line)
                .arg(lineCount)
                .arg(failure->message);
        return std::nullopt;
    }
    const auto plan = planFromTable(QStringLiteral("plan.csv"), std::get<PlanTable>(table));
    if (const auto *error = std::get_if<PlanError>(&plan)) {
        if (error->message.isEmpty() || error->line < 0 || error->line > lineCount)
            return QStringLiteral("plan error at line %1 of %2: \"%3\"")
                .arg(error->line)
                .arg(lineCount)
                .arg(error->message);
        return std::nullopt;
    }
    int previousLine = 1;
    for (const PlanRow &row : std::get<Plan>(plan).rows) {
        if (row.mac.size() != 6)
            return QStringLiteral("line %1: a MAC of %2 bytes").arg(row.line).arg(row.mac.size());
        if (row.line <= previousLine || row.line > lineCount)
            return QStringLiteral("line %1 after line %2 of %3")
                .arg(row.line)
                .arg(previousLine)
                .arg(lineCount);
        previousLine = row.line;
        for (const std::optional<QString> &address : {row.change.ip, row.change.mask, row.change.gateway}) {
            if (address && normalizedAddress(*address) != address)
                return QStringLiteral("line %1: the address \"%2\" is not in its plain form")
                    .arg(row.line)
                    .arg(*address);
        }
        if (row.change.name && row.change.name->trimmed().isEmpty())
            return QStringLiteral("line %1: an empty name is planned").arg(row.line);
    }
    return std::nullopt;
}

} // namespace quenvo
