/*
 * Reads an .xls answer whole with readXlsAnswer and in pieces through XlsAnswerReader, checks the
 * whole result against checkPlanTableBounds, and requires both results to be described alike.
 * described flattens a result to text, so the comparison covers a failure's line and message, or
 * each row's line and cells.
 */
#include "xlsanswercheck.h"

#include "planbounds.h"

#include "commissioning/xlsanswer.h"
#include "commissioning/xlsanswerformat.h"

namespace quenvo {

namespace {

QString described(const PlanTableResult &result)
{
    if (!result)
        return QStringLiteral("%1: %2").arg(result.failure().line).arg(result.failure().message);
    QStringList rows;
    for (const PlanTableRow &row : *result)
        rows.append(QString::number(row.line) + u' ' + row.cells.join(u'|'));
    return rows.join(u'\n');
}

} // namespace

std::optional<QString> checkXlsAnswerReading(QByteArrayView answer)
{
    const PlanTableResult whole = readXlsAnswer(answer);
    if (std::optional<QString> broken = checkPlanTableBounds(whole, int(xlsanswer::MaxRows)))
        return broken;
    // A first byte of 30 gives 30 % 13 + 1 = 5-byte pieces; sizes run from 1 to 13, and empty
    // input uses 1.
    const qsizetype piece = answer.isEmpty() ? 1 : quint8(answer[0]) % 13 + 1;
    XlsAnswerReader reader;
    for (qsizetype at = 0; at < answer.size(); at += piece) {
        // Feeding stops at the first piece add refuses, and the result is compared all the same.
        if (!reader.add(answer.sliced(at, std::min(piece, answer.size() - at))))
            break;
    }
    const PlanTableResult inPieces = std::move(reader).result();
    if (described(whole) != described(inPieces))
        return QStringLiteral("whole:\n%1\nin pieces of %2:\n%3")
            .arg(described(whole))
            .arg(piece)
            .arg(described(inPieces));
    return std::nullopt;
}

} // namespace quenvo
