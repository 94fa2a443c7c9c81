#include "cli/searchlisting.h"

#include "cli/texttable.h"
#include "commissioning/listingnotes.h"
#include "devicelist/devicetablemodel.h"
#include "export/replacementfile.h"

#include <nlohmann/json.hpp>

#include <csv.h>

#include <QCoreApplication>
#include <QFile>

namespace quenvo::cli {

namespace {

// The table's titles, in the language of the run: in Chinese the window's own.
const char *const TableHeader[] = {
    QT_TRANSLATE_NOOP("cli", "No."),        QT_TRANSLATE_NOOP("cli", "Name"),
    QT_TRANSLATE_NOOP("cli", "IP address"), QT_TRANSLATE_NOOP("cli", "MAC address"),
    QT_TRANSLATE_NOOP("cli", "Gateway"),    QT_TRANSLATE_NOOP("cli", "DHCP"),
    QT_TRANSLATE_NOOP("cli", "Model"),      QT_TRANSLATE_NOOP("cli", "Subnet mask"),
    QT_TRANSLATE_NOOP("cli", "Notes")};
const QStringList PlainHeader = {QStringLiteral("number"), QStringLiteral("name"),    QStringLiteral("ip"),
                                 QStringLiteral("mac"),    QStringLiteral("gateway"), QStringLiteral("dhcp"),
                                 QStringLiteral("model"),  QStringLiteral("mask")};

QString dhcpText(const std::optional<bool> &dhcp)
{
    return dhcp ? (*dhcp ? QCoreApplication::translate("cli", "on", "DHCP")
                         : QCoreApplication::translate("cli", "off", "DHCP"))
                : QString();
}

QString plainDhcp(const std::optional<bool> &dhcp)
{
    return dhcp ? (*dhcp ? QStringLiteral("1") : QStringLiteral("0")) : QString();
}

// A name may hold line breaks and tabs; in a table they would break the line.
QString oneLine(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() < 0x20)
            c = u' ';
    }
    return text;
}

QStringList plainFields(const DisplayReport &report, int number)
{
    return {QString::number(number), report.name,  report.ip,  report.macText(), report.gateway,
            plainDhcp(report.dhcp),  report.model, report.mask};
}

QByteArray csvField(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray quoted(qsizetype(csv_write(nullptr, 0, utf8.constData(), std::size_t(utf8.size()))), '\0');
    csv_write(quoted.data(), std::size_t(quoted.size()), utf8.constData(), std::size_t(utf8.size()));
    return quoted;
}

QByteArray csvLine(const QStringList &fields)
{
    QByteArrayList quoted;
    for (const QString &field : fields)
        quoted.append(csvField(field));
    return quoted.join(',') + "\r\n";
}

} // namespace

QString listingTable(const QList<DisplayReport> &reports)
{
    const QStringList notes = listingNotes(reports);
    QList<QStringList> rows{{}};
    for (const char *title : TableHeader)
        rows.first().append(QCoreApplication::translate("cli", title));
    for (int i = 0; i < reports.size(); ++i) {
        const DisplayReport &report = reports[i];
        rows.append({QString::number(i + 1), oneLine(report.name), oneLine(report.ip), report.macText(),
                     oneLine(report.gateway), dhcpText(report.dhcp), oneLine(report.model),
                     oneLine(report.mask), notes[i]});
    }
    return alignedTable(rows) + QCoreApplication::translate("cli", "Displays: %1\n").arg(reports.size());
}

QString csvListingHeader()
{
    return QString::fromUtf8(csvLine(PlainHeader));
}

QString csvListingLine(const DisplayReport &report, int number)
{
    return QString::fromUtf8(csvLine(plainFields(report, number)));
}

bool isCsvFileName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
}

std::optional<QString> saveCsvListing(const QString &fileName, const QList<DisplayReport> &reports)
{
    QByteArray content = "\xEF\xBB\xBF" + csvLine(PlainHeader);
    for (int i = 0; i < reports.size(); ++i)
        content += csvLine(plainFields(reports[i], i + 1));
    ReplacementFile file;
    if (std::optional<QString> failure = file.open(fileName))
        return failure;
    QFile device;
    if (!device.open(file.descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle) ||
        device.write(content) != content.size() || !device.flush())
        return device.errorString();
    device.close();
    return file.commit();
}

QString jsonListingLine(const DisplayReport &report, int number)
{
    const QStringList fields = plainFields(report, number);
    nlohmann::ordered_json object;
    object["number"] = number;
    for (int field = 1; field < PlainHeader.size(); ++field) {
        if (PlainHeader[field] == u"dhcp")
            object["dhcp"] = report.dhcp ? nlohmann::ordered_json(*report.dhcp) : nullptr;
        else
            object[PlainHeader[field].toStdString()] = fields[field].toStdString();
    }
    return QString::fromStdString(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) +
           u'\n';
}

void listInTable(const QList<DisplayReport> &reports, DeviceTableModel &table)
{
    table.startSearch();
    for (const DisplayReport &report : reports)
        table.listDevice(report.cells);
    table.showListedRows();
}

} // namespace quenvo::cli
