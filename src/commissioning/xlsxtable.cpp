#include "commissioning/plantable.h"

#include "commissioning/sheetcells.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QXmlStreamReader>

#include <unzip.h>

#include <optional>

namespace quenvo {

namespace {

const QString RelationshipNamespace =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// A part of the package, or none when the package has no such part. Parts are small for a
// plan; a part larger than any plan needs is refused rather than read into memory.
constexpr uLong MaxPartSize = 256 * 1024 * 1024;

std::optional<QByteArray> readPart(unzFile package, const QByteArray &name, QString &failure)
{
    if (unzLocateFile(package, name.constData(), 0) != UNZ_OK)
        return std::nullopt;
    unz_file_info info;
    if (unzGetCurrentFileInfo(package, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > MaxPartSize || unzOpenCurrentFile(package) != UNZ_OK) {
        failure = QCoreApplication::translate("Plan", "the part %1 of the workbook cannot be read")
                      .arg(QString::fromLatin1(name));
        return std::nullopt;
    }
    QByteArray bytes(qsizetype(info.uncompressed_size), Qt::Uninitialized);
    const int read = unzReadCurrentFile(package, bytes.data(), unsigned(bytes.size()));
    const int closed = unzCloseCurrentFile(package); // checks the part's CRC
    if (read != int(bytes.size()) || closed != UNZ_OK) {
        failure = QCoreApplication::translate("Plan", "the part %1 of the workbook is damaged")
                      .arg(QString::fromLatin1(name));
        return std::nullopt;
    }
    return bytes;
}

// The text of every <t> inside the current element, phonetic runs left out, read up to
// the element's end.
QString elementText(QXmlStreamReader &xml)
{
    const QString end = xml.name().toString();
    QString text;
    int phoneticDepth = 0;
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isStartElement() && xml.name() == u"rPh")
            ++phoneticDepth;
        else if (xml.isEndElement() && xml.name() == u"rPh")
            --phoneticDepth;
        else if (xml.isStartElement() && xml.name() == u"t" && phoneticDepth == 0)
            text += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return text;
}

QStringList sharedStrings(const QByteArray &part)
{
    QStringList strings;
    QXmlStreamReader xml(part);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            strings.append(elementText(xml));
    }
    return strings;
}

// The first sheet's part name, found through the workbook and its relationships.
QByteArray firstSheetPart(const QByteArray &workbook, const QByteArray &relationships)
{
    QString id;
    QXmlStreamReader book(workbook);
    while (!book.atEnd() && id.isEmpty()) {
        if (book.readNext() == QXmlStreamReader::StartElement && book.name() == u"sheet")
            id = book.attributes().value(RelationshipNamespace, QLatin1String("id")).toString();
    }
    QXmlStreamReader rels(relationships);
    while (!rels.atEnd() && !id.isEmpty()) {
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == u"Relationship" &&
            rels.attributes().value(QLatin1String("Id")) == id) {
            const QString target = rels.attributes().value(QLatin1String("Target")).toString();
            return (target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target).toUtf8();
        }
    }
    return QByteArrayLiteral("xl/worksheets/sheet1.xml");
}

// "C7" -> 2; -1 when the reference names no column.
int columnOfReference(QStringView reference)
{
    int column = 0;
    qsizetype letters = 0;
    while (letters < reference.size() && reference[letters].isLetter() && letters < 3) {
        column = column * 26 + (reference[letters].toUpper().unicode() - u'A' + 1);
        ++letters;
    }
    return letters == 0 ? -1 : column - 1;
}

PlanTableResult readSheet(const QByteArray &part, const QStringList &strings)
{
    PlanTable table;
    QXmlStreamReader xml(part);
    PlanTableRow row;
    int nextRow = 1;
    int nextColumn = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"row") {
            bool ok = false;
            const int number = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            row = {ok ? number : nextRow, {}};
            nextRow = row.line + 1;
            nextColumn = 0;
        } else if (xml.isEndElement() && xml.name() == u"row") {
            appendSheetRow(table, std::move(row));
        } else if (xml.isStartElement() && xml.name() == u"c") {
            const QXmlStreamAttributes attributes = xml.attributes();
            const int referenced = columnOfReference(attributes.value(QLatin1String("r")));
            const int column = referenced >= 0 ? referenced : nextColumn;
            nextColumn = column + 1;
            const QStringView type = attributes.value(QLatin1String("t"));
            QString value;
            if (type == u"inlineStr") {
                value = elementText(xml);
            } else {
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"v")
                        value = xml.readElementText();
                    else
                        xml.skipCurrentElement();
                }
                if (type == u"s") {
                    bool ok = false;
                    const qsizetype index = value.toLongLong(&ok);
                    if (!ok || index < 0 || index >= strings.size())
                        return PlanTableFailure{
                            row.line, QCoreApplication::translate("Plan", "a cell names a shared text that "
                                                                          "the workbook does not hold")};
                    value = strings[index];
                } else if (type.isEmpty() || type == u"n") {
                    value = numberText(value);
                }
            }
            setSheetCell(row, column, value);
        }
    }
    if (xml.hasError())
        return PlanTableFailure{
            0, QCoreApplication::translate("Plan", "the sheet is damaged (%1)").arg(xml.errorString())};
    return table;
}

} // namespace

PlanTableResult readXlsxTable(const QString &fileName)
{
    const unzFile package = unzOpen64(QFile::encodeName(fileName).constData());
    if (!package)
        return PlanTableFailure{0, QCoreApplication::translate("Plan", "is no .xlsx workbook")};
    const auto closePackage = qScopeGuard([&] { unzClose(package); });

    QString failure;
    const std::optional<QByteArray> workbook = readPart(package, "xl/workbook.xml", failure);
    const std::optional<QByteArray> relationships = readPart(package, "xl/_rels/workbook.xml.rels", failure);
    if (!workbook || !relationships)
        return PlanTableFailure{
            0, failure.isEmpty() ? QCoreApplication::translate("Plan", "is no .xlsx workbook") : failure};
    const std::optional<QByteArray> strings = readPart(package, "xl/sharedStrings.xml", failure);
    const QByteArray sheetName = firstSheetPart(*workbook, *relationships);
    const std::optional<QByteArray> sheet = readPart(package, sheetName, failure);
    if (!failure.isEmpty())
        return PlanTableFailure{0, failure};
    if (!sheet)
        return PlanTableFailure{0, QCoreApplication::translate("Plan", "the workbook has no sheet %1")
                                       .arg(QString::fromUtf8(sheetName))};
    return readSheet(*sheet, strings ? sharedStrings(*strings) : QStringList());
}

} // namespace quenvo
