#include "commissioning/plantable.h"

#include "commissioning/planlimits.h"
#include "commissioning/sheetcells.h"
#include "devicelink/codepage936.h"
#include "export/formulaguard.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QStringDecoder>

#include <csv.h>

#include <algorithm>

namespace quenvo {

namespace {

// Where the line that begins at `start` ends, its line break included: LF, CR LF, or a CR
// alone, as old spreadsheet programs on the Mac wrote it.
qsizetype lineEnd(QByteArrayView text, qsizetype start)
{
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] == '\n')
            return i + 1;
        if (text[i] == '\r')
            return i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1;
    }
    return text.size();
}

// Calls `visit(line, number)` for every line, numbered from 1, until it returns false.
template <typename Visit> void forEachLine(QByteArrayView text, Visit &&visit)
{
    int number = 0;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = lineEnd(text, start);
        if (!visit(text.sliced(start, end - start), ++number))
            return;
        start = end;
    }
}

bool isUtf8(QByteArrayView line)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens when the result becomes a string.
    const QString text = utf8.decode(line);
    return !utf8.hasError();
}

// Code page 936 as a Chinese spreadsheet program saves it. Bytes that are none of its
// characters come out as the replacement character, and its user-defined areas as
// private-use characters, which no display name holds.
std::optional<QString> decodeGbk(QByteArrayView line)
{
    const QString text = Cp936::decode(line);
    const bool clean = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QChar::ReplacementCharacter || c.category() == QChar::Other_PrivateUse;
    });
    return clean ? std::optional<QString>(text) : std::nullopt;
}

enum class PlanEncoding
{
    Utf8,
    Gbk
};

PlanFailure recordTooLong(int line)
{
    return PlanFailure{
        line, QCoreApplication::translate("Plan", "the line, or the record that begins on it, is longer "
                                                  "than %1 bytes")
                  .arg(MaxCsvRecordSize)};
}

// UTF-8 when every line is (a byte order mark says so whatever follows), otherwise code
// page 936 when every line is that. A file that is neither is refused at the line where
// the encoding that reads further stops.
Result<PlanEncoding, PlanFailure> planEncoding(QByteArrayView text)
{
    const bool byteOrderMark = text.startsWith("\xEF\xBB\xBF");
    int firstNonUtf8 = 0;
    int firstNonGbk = 0;
    int firstTooLong = 0;
    forEachLine(text, [&](QByteArrayView line, int number) {
        // Never decoded: the reading refuses it.
        if (line.size() > MaxCsvRecordSize) {
            firstTooLong = number;
            return false;
        }
        if (firstNonUtf8 == 0 && !isUtf8(line))
            firstNonUtf8 = number;
        if (!byteOrderMark && firstNonGbk == 0 && !decodeGbk(line))
            firstNonGbk = number;
        return firstNonUtf8 == 0 || (!byteOrderMark && firstNonGbk == 0);
    });
    if (firstTooLong != 0 && (firstNonUtf8 == 0 || (!byteOrderMark && firstNonGbk == 0)))
        return failed(recordTooLong(firstTooLong));
    if (firstNonUtf8 == 0)
        return PlanEncoding::Utf8;
    if (byteOrderMark)
        return failed(PlanFailure{
            firstNonUtf8, QCoreApplication::translate("Plan", "the line is no UTF-8 text, though the file "
                                                              "begins as UTF-8 does")});
    if (firstNonGbk == 0)
        return PlanEncoding::Gbk;
    return failed(PlanFailure{
        std::max(firstNonUtf8, firstNonGbk),
        QCoreApplication::translate("Plan", "the line is neither UTF-8 nor GBK (code page 936) text")});
}

struct CsvCollector
{
    PlanTableBuilder builder;
    std::optional<PlanFailure> failure;
    int column = 0;
    int currentLine = 0;
    int recordLine = 0; // the line the record being read began on, 0 before it began
};

void keepFailure(CsvCollector &collector, const Result<void, PlanFailure> &step)
{
    if (!step)
        collector.failure = step.failure();
}

void collectField(void *data, std::size_t size, void *context)
{
    auto &collector = *static_cast<CsvCollector *>(context);
    if (collector.failure)
        return;
    if (collector.column == 0)
        collector.builder.startRow(collector.recordLine ? collector.recordLine : collector.currentLine);
    // A field right of the header's last column is never decoded. A saved list guards
    // fields a spreadsheet would run as formulas; the plan holds what was guarded.
    if (collector.builder.keepsColumn(collector.column))
        keepFailure(collector, collector.builder.setCell(
                                   collector.column, withoutFormulaGuard(QString::fromUtf8(
                                                         static_cast<const char *>(data), qsizetype(size)))));
    ++collector.column;
}

void collectRecord(int, void *context)
{
    auto &collector = *static_cast<CsvCollector *>(context);
    if (!collector.failure && collector.column > 0)
        keepFailure(collector, collector.builder.endRow());
    collector.column = 0;
    collector.recordLine = 0;
}

} // namespace

PlanTableResult readCsvTable(QByteArrayView bytes)
{
    const auto encoding = planEncoding(bytes);
    if (!encoding)
        return failed(encoding.failure());
    const bool gbk = *encoding == PlanEncoding::Gbk;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);

    csv_parser parser;
    // Strict: a stray quote inside an unquoted field, or a quoted field left open at the
    // end, is an error rather than a guess.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0)
        return failed(PlanFailure{0, QCoreApplication::translate("Plan", "out of memory")});
    const auto freeParser = qScopeGuard([&] { csv_free(&parser); });

    // Fed line by line, so that every record knows the line it began on, also when a
    // quoted field carries line breaks; the record's bytes are counted, so that the
    // parser never holds more than the bound.
    CsvCollector collector;
    qsizetype recordSize = 0;
    std::optional<PlanFailure> failure;
    forEachLine(bytes, [&](QByteArrayView line, int number) {
        collector.currentLine = number;
        if (collector.recordLine == 0) {
            recordSize = 0;
            if (!line.trimmed().isEmpty())
                collector.recordLine = number;
        }
        recordSize += line.size();
        if (recordSize > MaxCsvRecordSize) {
            failure = recordTooLong(collector.recordLine ? collector.recordLine : number);
            return false;
        }
        const QByteArray utf8 = gbk ? decodeGbk(line).value_or(QString()).toUtf8() : line.toByteArray();
        if (csv_parse(&parser, utf8.constData(), std::size_t(utf8.size()), collectField, collectRecord,
                      &collector) != std::size_t(utf8.size())) {
            failure = PlanFailure{number, QCoreApplication::translate("Plan", "cannot be read as CSV (%1)")
                                              .arg(QString::fromLatin1(csv_strerror(csv_error(&parser))))};
            return false;
        }
        failure = collector.failure;
        return !failure;
    });
    if (failure)
        return failed(*failure);
    if (csv_fini(&parser, collectField, collectRecord, &collector) != 0)
        return failed(PlanFailure{collector.recordLine ? collector.recordLine : collector.currentLine,
                                  QCoreApplication::translate("Plan", "a quoted field is never closed")});
    if (collector.failure)
        return failed(*collector.failure);
    return std::move(collector.builder).table();
}

} // namespace quenvo
