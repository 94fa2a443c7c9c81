#include "commissioning/plantable.h"

#include "devicelink/codepage936.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QStringDecoder>

#include <csv.h>

namespace quenvo {

namespace {

// The text of the file: UTF-8 when it is valid UTF-8 (a byte order mark dropped),
// otherwise code page 936.
QString decodePlanText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return Cp936::decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

struct CsvCollector
{
    PlanTable table;
    QStringList fields;
    int currentLine = 0;
    int recordLine = 0; // the line the record being read began on, 0 before it began
};

void collectField(void *data, std::size_t size, void *context)
{
    auto &collector = *static_cast<CsvCollector *>(context);
    collector.fields.append(QString::fromUtf8(static_cast<const char *>(data), qsizetype(size)));
}

void collectRecord(int, void *context)
{
    auto &collector = *static_cast<CsvCollector *>(context);
    const bool empty = std::all_of(collector.fields.cbegin(), collector.fields.cend(),
                                   [](const QString &field) { return field.trimmed().isEmpty(); });
    if (!empty)
        collector.table.append(
            {collector.recordLine ? collector.recordLine : collector.currentLine, collector.fields});
    collector.fields.clear();
    collector.recordLine = 0;
}

// Where the line that begins at `start` ends, its line break included: LF, CR LF, or a CR
// alone, as old spreadsheet programs on the Mac wrote it.
qsizetype lineEnd(const QByteArray &text, qsizetype start)
{
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] == '\n')
            return i + 1;
        if (text[i] == '\r')
            return i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1;
    }
    return text.size();
}

} // namespace

PlanTableResult readCsvTable(const QByteArray &bytes)
{
    const QByteArray utf8 = decodePlanText(bytes).toUtf8();

    csv_parser parser;
    // Strict: a stray quote inside an unquoted field, or a quoted field left open at the
    // end, is an error rather than a guess.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0)
        return PlanTableFailure{0, QCoreApplication::translate("Plan", "out of memory")};
    const auto freeParser = qScopeGuard([&] { csv_free(&parser); });

    // Fed line by line, so that every record knows the line it began on, also when a
    // quoted field carries line breaks.
    CsvCollector collector;
    qsizetype start = 0;
    while (start < utf8.size()) {
        const qsizetype end = lineEnd(utf8, start);
        const QByteArrayView line = QByteArrayView(utf8).sliced(start, end - start);
        ++collector.currentLine;
        if (collector.recordLine == 0 && !line.trimmed().isEmpty())
            collector.recordLine = collector.currentLine;
        if (csv_parse(&parser, line.data(), std::size_t(line.size()), collectField, collectRecord,
                      &collector) != std::size_t(line.size()))
            return PlanTableFailure{collector.currentLine,
                                    QCoreApplication::translate("Plan", "cannot be read as CSV (%1)")
                                        .arg(QString::fromLatin1(csv_strerror(csv_error(&parser))))};
        start = end;
    }
    if (csv_fini(&parser, collectField, collectRecord, &collector) != 0)
        return PlanTableFailure{collector.recordLine ? collector.recordLine : collector.currentLine,
                                QCoreApplication::translate("Plan", "a quoted field is never closed")};
    return collector.table;
}

} // namespace quenvo
