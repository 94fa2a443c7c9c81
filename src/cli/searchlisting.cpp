/*
 * Turns search replies into the command line's listings: an aligned text table, CSV lines, JSON
 * lines and a saved CSV file, and fills the window's table model for workbooks. Each listing walks
 * DeviceColumns keeping only the listed columns, then appends the interface the reply arrived on,
 * so titles, plain names and fields line up by position. listingObject relies on plainNames and
 * plainFields having the same order and length. Text cells are decoded from code page 936, while
 * the number column is the position the caller gives.
 */
#include "cli/searchlisting.h"

#include "cli/texttable.h"
#include "commissioning/listingnotes.h"
#include "devicelink/codepage936.h"
#include "devicelist/devicerow.h"
#include "devicelist/displaytext.h"
#include "devicelist/reachability.h"
#include "export/formulaguard.h"
#include "export/replacementfile.h"
#include "fileformats/fileformats.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QFile>

namespace quenvo::cli {

namespace {

QString plainDhcp(const std::optional<bool> &dhcp)
{
    // Three states: "1", "0", or empty when the reply did not say.
    return dhcp ? (*dhcp ? QStringLiteral("1") : QStringLiteral("0")) : QString();
}

// The interface each reply came in on follows the listed columns of the table.
QStringList listedTitles()
{
    QStringList titles;
    for (const DeviceColumnInfo &column : DeviceColumns) {
        if (column.listed)
            titles.append(columnTitle(column.column));
    }
    return titles << QCoreApplication::translate("cli", "Interface");
}

QStringList plainNames()
{
    QStringList names;
    for (const DeviceColumnInfo &column : DeviceColumns) {
        if (column.listed)
            names.append(QString::fromLatin1(column.key));
    }
    return names << QStringLiteral("interface");
}

// "eth0 192.168.1.5/24", empty when the receiver did not know.
QString arrivalText(const SearchReply &reply)
{
    return reply.arrivedOn ? interfaceText(*reply.arrivedOn, displayRecord(reply).ip) : QString();
}

// False when the reply has no IP or no known arrival interface, so an unknown is never marked as
// outside.
bool outsideLocalSubnets(const SearchReply &reply)
{
    const std::optional<Ipv4Address> ip = displayRecord(reply).ip;
    return ip && reply.arrivedOn && quenvo::outsideLocalSubnets(*ip, *reply.arrivedOn);
}

// The fields of the CSV and JSON listings: the row's texts as they are (the MAC as text),
// DHCP as 1 or 0.
QStringList plainFields(const SearchReply &reply, int number)
{
    const DeviceRowCells cells = deviceRowCells(reply);
    QStringList fields;
    for (const DeviceColumnInfo &column : DeviceColumns) {
        if (!column.listed)
            continue;
        switch (column.column) {
        case NumberColumn:
            fields.append(QString::number(number));
            break;
        case DhcpColumn:
            fields.append(plainDhcp(reply.dhcp));
            break;
        default:
            // Every other listed column is a byte cell decoded from code page 936.
            fields.append(Cp936::decode(cells[column.column]));
        }
    }
    return fields << arrivalText(reply);
}

nlohmann::ordered_json listingObject(const SearchReply &reply, int number)
{
    // Built from column keys, not translated titles, so building it once per run is enough.
    static const QStringList names = plainNames();
    const QStringList fields = plainFields(reply, number);
    nlohmann::ordered_json object;
    for (int field = 0; field < names.size(); ++field) {
        // number and dhcp become a JSON number and a boolean, or null when DHCP is unknown,
        // instead of their text fields; every other name maps to its field as a string.
        if (names[field] == u"number")
            object["number"] = number;
        else if (names[field] == u"dhcp")
            object["dhcp"] = reply.dhcp ? nlohmann::ordered_json(*reply.dhcp) : nullptr;
        else
            object[names[field].toStdString()] = fields[field].toStdString();
    }
    return object;
}

QString jsonLine(const nlohmann::ordered_json &object)
{
    // No indentation, ensure_ascii off so Chinese text stays as it is, and invalid UTF-8 replaced
    // rather than thrown as an error; one object per line.
    return QString::fromStdString(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) +
           u'\n';
}

// Every field quoted; a control character shows as a symbol, so that no field can end a
// record or cut one short, and a field a spreadsheet would run as a formula is guarded.
QByteArray csvLine(const FileFormats &formats, const QStringList &fields)
{
    QByteArrayList quoted;
    for (const QString &field : fields)
        quoted.append(formats.quotedCsvField(formulaGuarded(withControlsShown(field)).toUtf8()));
    return quoted.join(',') + "\r\n";
}

} // namespace

QString listingTable(const QList<SearchReply> &replies)
{
    QList<DisplayRecord> records;
    for (const SearchReply &reply : replies)
        records.append(displayRecord(reply));
    // notes is indexed like replies, so notes[i] belongs to replies[i].
    const QStringList notes = listingNotes(records);
    // The titles in the run's language: in Chinese the window's own.
    QList<QStringList> rows{listedTitles() << QCoreApplication::translate("cli", "Notes")};
    for (int i = 0; i < replies.size(); ++i) {
        const DeviceRowCells cells = deviceRowCells(replies[i]);
        QStringList row;
        for (const DeviceColumnInfo &column : DeviceColumns) {
            if (column.listed)
                // Control characters show as symbols (alignedTable()), not blanks; DHCP in the
                // run's language.
                row.append(column.column == NumberColumn ? QString::number(i + 1)
                           : column.column == DhcpColumn ? shownCellText(DhcpColumn, cells[DhcpColumn])
                                                         : Cp936::decode(cells[column.column]));
        }
        // The subnet note is added after any listing note with the translated separator, so a
        // display with both shows them in one cell.
        QString note = notes[i];
        if (outsideLocalSubnets(replies[i]))
            note += (note.isEmpty() ? QString()
                                    : QCoreApplication::translate("ListingNotes", "; ", "between notes")) +
                    QCoreApplication::translate("cli", "not on this computer's networks");
        rows.append(row << arrivalText(replies[i]) << note);
    }
    // The count follows the table, e.g. "Displays: 3" for three replies.
    return alignedTable(rows) + QCoreApplication::translate("cli", "Displays: %1\n").arg(replies.size());
}

QString csvListingHeader(const FileFormats &formats)
{
    return QString::fromUtf8(csvLine(formats, plainNames()));
}

QString csvListingLine(const FileFormats &formats, const SearchReply &reply, int number)
{
    return QString::fromUtf8(csvLine(formats, plainFields(reply, number)));
}

bool isCsvFileName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
}

SaveOutcome saveCsvListing(const FileFormats &formats, const QString &fileName,
                           const QList<SearchReply> &replies)
{
    // The whole file is built in memory before the target is opened, so a failure while building
    // cannot leave a partial file.
    QByteArray content = "\xEF\xBB\xBF" + csvLine(formats, plainNames());
    for (int i = 0; i < replies.size(); ++i)
        content += csvLine(formats, plainFields(replies[i], i + 1));
    ReplacementFile file;
    // An open failure is returned as it is, before anything is written.
    if (SaveOutcome opened = file.open(fileName); !opened)
        return opened;
    QFile device;
    // DontCloseHandle leaves the descriptor to ReplacementFile; a failed open, a short write or a
    // failed flush all return CannotWrite with QFile's error text, before commit().
    if (!device.open(file.descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle) ||
        device.write(content) != content.size() || !device.flush())
        return failed(SaveFailure{.kind = SaveFailure::Kind::CannotWrite, .reason = device.errorString()});
    device.close();
    return file.commit();
}

QString jsonListingLine(const SearchReply &reply, int number)
{
    return jsonLine(listingObject(reply, number));
}

QString jsonWatchLine(const DisplayWatch::Change &change)
{
    nlohmann::ordered_json object;
    object["event"] = changeName(change.kind);
    // update appends the listing's keys after "event", so "event" stays the first key of the
    // ordered object.
    object.update(listingObject(change.report, change.number));
    return jsonLine(object);
}

void listInTable(const QList<SearchReply> &replies, DeviceTableModel &table)
{
    // startSearch, one listDevice per reply, then showListedRows, in that order, leave the model
    // listing exactly these replies.
    table.startSearch();
    for (const SearchReply &reply : replies)
        table.listDevice(reply);
    table.showListedRows();
}

} // namespace quenvo::cli
