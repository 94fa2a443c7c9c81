/*
 * Reads the first sheet of an .xlsx workbook into a plan table. readXlsxTable() opens the zip
 * package and unpacks its parts one at a time: xl/workbook.xml and its relationships, which
 * firstSheetPart() follows to the sheet's part name, then the optional shared texts, then the
 * sheet. readPart() bounds each part before unpacking it, and all XML goes through
 * BoundedXmlReader. readSheet() puts row and cell references into a PlanTableBuilder and resolves
 * shared-text indexes against the list built by sharedStrings().
 */
#include "commissioning/plantable.h"

#include "commissioning/boundedxml.h"
#include "commissioning/planlimits.h"
#include "commissioning/sheetcells.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QXmlStreamReader>

#include <unzip.h>

#include <algorithm>
#include <optional>

namespace quenvo {

namespace {

const QString RelationshipNamespace =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// A part of the package, or none when the package has no such part. A part larger than
// a plan file may be is refused rather than read into memory.
std::optional<QByteArray> readPart(unzFile package, const QByteArray &name, QString &failure)
{
    // An absent part gives nothing and leaves failure as it was, so the caller tells an absent
    // part from a refused one by whether failure was set.
    if (unzLocateFile(package, name.constData(), 0) != UNZ_OK)
        return std::nullopt;
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(package, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        failure = QCoreApplication::translate("Plan", "the part %1 of the workbook cannot be read")
                      .arg(QString::fromLatin1(name));
        return std::nullopt;
    }
    // The size comes from the package's own record, so a part that would unpack too large is
    // refused before any memory is taken for it.
    if (info.uncompressed_size > quint64(MaxPlanFileSize)) {
        failure =
            QCoreApplication::translate("Plan", "the part %1 of the workbook unpacks to more than %2 bytes")
                .arg(QString::fromLatin1(name))
                .arg(MaxPlanFileSize);
        return std::nullopt;
    }
    if (unzOpenCurrentFile(package) != UNZ_OK) {
        failure = QCoreApplication::translate("Plan", "the part %1 of the workbook cannot be read")
                      .arg(QString::fromLatin1(name));
        return std::nullopt;
    }
    QByteArray bytes(qsizetype(info.uncompressed_size), Qt::Uninitialized);
    const int read = unzReadCurrentFile(package, bytes.data(), unsigned(bytes.size()));
    const int closed = unzCloseCurrentFile(package); // checks the part's CRC
    // A short read counts as damage just as a failed close does.
    if (read != int(bytes.size()) || closed != UNZ_OK) {
        failure = QCoreApplication::translate("Plan", "the part %1 of the workbook is damaged")
                      .arg(QString::fromLatin1(name));
        return std::nullopt;
    }
    return bytes;
}

// `what` is damaged, or holds a text longer than a cell holds.
PlanFailure damaged(const BoundedXmlReader &xml, const QString &what, int line = 0)
{
    // An over-long text is reported as such, with the cell's line, rather than as XML damage.
    if (xml.cellTooLong())
        return cellTooLong(line);
    return PlanFailure{
        0, QCoreApplication::translate("Plan", "%1 is damaged (%2)").arg(what, xml.errorString())};
}

Result<QStringList, PlanFailure> sharedStrings(const QByteArray &part)
{
    QStringList strings;
    qint64 length = 0;
    BoundedXmlReader xml(part);
    while (xml.next()) {
        if (!xml.isStart(u"si"))
            continue;
        // Each si asks for the text of its t; when none comes the loop stops, and hasError() below
        // decides whether that was damage.
        const std::optional<QString> text = xml.elementText(u"t");
        if (!text)
            break;
        length += text->size();
        // Checked before appending, so exactly MaxSharedStrings texts are kept and one more
        // refuses the workbook.
        if (strings.size() >= MaxSharedStrings)
            return failed(PlanFailure{
                0, QCoreApplication::translate("Plan", "the workbook holds more than %1 shared texts")
                       .arg(MaxSharedStrings)});
        if (length > MaxSharedStringsLength)
            return failed(
                PlanFailure{0, QCoreApplication::translate(
                                   "Plan", "the workbook's shared texts hold more than %1 characters")
                                   .arg(MaxSharedStringsLength)});
        strings.append(*text);
    }
    if (xml.hasError())
        return failed(damaged(
            xml, QCoreApplication::translate("Plan", "the part xl/sharedStrings.xml of the workbook")));
    return strings;
}

// The first sheet's part name, found through the workbook and its relationships.
QByteArray firstSheetPart(const QByteArray &workbook, const QByteArray &relationships)
{
    QString id;
    BoundedXmlReader book(workbook);
    // The first sheet element with a non-empty id decides; sheets without one are skipped.
    while (id.isEmpty() && book.next()) {
        if (book.isStart(u"sheet"))
            id = book.xml().attributes().value(RelationshipNamespace, QLatin1String("id")).toString();
    }
    BoundedXmlReader rels(relationships);
    while (!id.isEmpty() && rels.next()) {
        if (rels.isStart(u"Relationship") && rels.xml().attributes().value(QLatin1String("Id")) == id) {
            const QString target = rels.xml().attributes().value(QLatin1String("Target")).toString();
            // An absolute target drops its leading slash, and a relative one is taken from xl/, so
            // "worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml".
            return (target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target).toUtf8();
        }
    }
    // With no sheet id or no matching relationship, the usual part of the first sheet is taken.
    return QByteArrayLiteral("xl/worksheets/sheet1.xml");
}

// "C7" -> 2: one to three letters A to Z naming a column up to XFD, then a row number of
// the sheet. Nothing for anything else, fullwidth letters included.
std::optional<int> columnOfReference(QStringView reference)
{
    int column = 0;
    qsizetype letters = 0;
    // At most four letters are read, which keeps column from overflowing on a long run of letters;
    // a lowercase letter ends the run and so refuses the reference.
    while (letters < reference.size() && letters < 4 && reference[letters] >= u'A' &&
           reference[letters] <= u'Z')
        column = column * 26 + (reference[letters++].unicode() - u'A' + 1);
    bool ok = false;
    const int row = reference.sliced(letters).toInt(&ok);
    // toInt() would accept a sign, as in "C+7"; digitsOnly admits plain digits only.
    const bool digitsOnly = std::all_of(reference.begin() + letters, reference.end(),
                                        [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (letters == 0 || column > MaxPlanColumns || !ok || !digitsOnly || row < 1 || row > MaxPlanRows)
        return std::nullopt;
    return column - 1;
}

PlanTableResult readSheet(const QByteArray &part, const QStringList &strings)
{
    PlanTableBuilder table;
    BoundedXmlReader xml(part);
    int line = 0;
    int nextRow = 1;
    int nextColumn = 0;
    const auto refused = [&](const QString &message) { return failed(PlanFailure{line, message}); };
    while (xml.next()) {
        if (xml.isStart(u"row")) {
            const QStringView number = xml.xml().attributes().value(QLatin1String("r"));
            // A row without r is the one after the last, and the first row is 1.
            bool ok = number.isEmpty();
            line = ok ? nextRow : number.toInt(&ok);
            if (!ok || line < 1 || line > MaxPlanRows)
                return failed(
                    PlanFailure{0, QCoreApplication::translate(
                                       "Plan", "the row number \"%1\" is no row of a sheet (1 to %2)")
                                       .arg(number.left(32))
                                       .arg(MaxPlanRows)});
            table.startRow(line);
            nextRow = line + 1;
            // A cell without r takes the column after the previous cell, starting from column 0 in
            // each row.
            nextColumn = 0;
        } else if (xml.xml().isEndElement() && xml.xml().name() == u"row") {
            if (Result<void, PlanFailure> ended = table.endRow(); !ended)
                return failed(ended.failure());
        } else if (xml.isStart(u"c")) {
            const QXmlStreamAttributes attributes = xml.xml().attributes();
            const QStringView reference = attributes.value(QLatin1String("r"));
            const std::optional<int> referenced =
                reference.isEmpty() ? std::optional<int>(nextColumn) : columnOfReference(reference);
            // columnOfReference() already stays within MaxPlanColumns; this check stops a column
            // counted on from nextColumn from running past the last one.
            if (!referenced || *referenced >= MaxPlanColumns)
                return refused(QCoreApplication::translate(
                                   "Plan", "the cell reference \"%1\" names no cell of a sheet (A1 to "
                                           "XFD1048576)")
                                   .arg(reference.left(32)));
            const int column = *referenced;
            nextColumn = column + 1;
            const QStringView type = attributes.value(QLatin1String("t"));
            // An inline string keeps its text in t, and every other cell keeps it in v.
            const std::optional<QString> text = xml.elementText(type == u"inlineStr" ? u"t" : u"v");
            if (!text)
                return failed(damaged(xml, QCoreApplication::translate("Plan", "the sheet"), line));
            // The text is read and checked even for a column the table does not keep, so damage
            // there still refuses the sheet.
            if (!table.keepsColumn(column))
                continue;
            QString value = *text;
            // Type s is an index into the shared texts and is refused when out of their range; an
            // empty type or n is a number; any other type keeps the text of v as it is.
            if (type == u"s") {
                bool ok = false;
                const qsizetype index = value.toLongLong(&ok);
                if (!ok || index < 0 || index >= strings.size())
                    return refused(QCoreApplication::translate(
                        "Plan", "a cell names a shared text that the workbook does not hold"));
                value = strings[index];
            } else if (type.isEmpty() || type == u"n") {
                value = numberText(value);
            }
            if (Result<void, PlanFailure> set = table.setCell(column, value); !set)
                return failed(set.failure());
        }
    }
    if (xml.hasError())
        return failed(damaged(xml, QCoreApplication::translate("Plan", "the sheet")));
    return std::move(table).table();
}

} // namespace

PlanTableResult readXlsxTable(const QString &fileName)
{
    const unzFile package = unzOpen64(QFile::encodeName(fileName).constData());
    if (!package)
        return failed(PlanFailure{0, QCoreApplication::translate("Plan", "is no .xlsx workbook")});
    const auto closePackage = qScopeGuard([&] { unzClose(package); });

    QString failure;
    const std::optional<QByteArray> workbook = readPart(package, "xl/workbook.xml", failure);
    const std::optional<QByteArray> relationships = readPart(package, "xl/_rels/workbook.xml.rels", failure);
    // Both parts are needed: an absent one gives the plain message, a refused one its own reason.
    if (!workbook || !relationships)
        return failed(PlanFailure{
            0, failure.isEmpty() ? QCoreApplication::translate("Plan", "is no .xlsx workbook") : failure});
    const QByteArray sheetName = firstSheetPart(*workbook, *relationships);
    // One part in memory at a time: the shared texts are read before the sheet is unpacked.
    QStringList strings;
    // The shared texts are optional: an absent part leaves strings empty and failure unset.
    if (const std::optional<QByteArray> part = readPart(package, "xl/sharedStrings.xml", failure)) {
        Result<QStringList, PlanFailure> read = sharedStrings(*part);
        if (!read)
            return failed(read.failure());
        strings = std::move(read.value());
    }
    // Only the shared-texts part can have set failure here, since a failure in the first two parts
    // has already returned above.
    if (!failure.isEmpty())
        return failed(PlanFailure{0, failure});
    const std::optional<QByteArray> sheet = readPart(package, sheetName, failure);
    if (!failure.isEmpty())
        return failed(PlanFailure{0, failure});
    // The sheet part named by the relationships is absent; its name is shown cut to 256 bytes.
    if (!sheet)
        return failed(PlanFailure{0, QCoreApplication::translate("Plan", "the workbook has no sheet %1")
                                         .arg(QString::fromUtf8(sheetName.left(256)))});
    return readSheet(*sheet, strings);
}

} // namespace quenvo
