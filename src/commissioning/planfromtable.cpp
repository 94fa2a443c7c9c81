#include "commissioning/planreader.h"

#include "commissioning/macaddress.h"
#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "devicelist/devicecolumns.h"
#include "ipaddress/dottedaddress.h"

#include <QCoreApplication>
#include <QHash>

#include <array>

namespace quenvo {

namespace {

enum PlanColumn : int
{
    MacPlanColumn,
    IpPlanColumn,
    MaskPlanColumn,
    GatewayPlanColumn,
    NamePlanColumn,
    PlanColumnCount
};

// The device list's column each plan column takes its words from.
constexpr std::array<DeviceColumn, PlanColumnCount> ListColumns = {MacTextColumn, IpColumn, MaskColumn,
                                                                   GatewayColumn, NameColumn};

// The plain word of a plan column: the listings' name of its column (mac, ip, mask,
// gateway, name).
QString columnWord(PlanColumn column)
{
    return QString::fromLatin1(columnInfo(ListColumns[column]).key);
}

// Header texts a plan may use, in lower case: the plain words and the device list's own
// titles.
const QHash<QString, PlanColumn> &columnNames()
{
    static const QHash<QString, PlanColumn> names = [] {
        QHash<QString, PlanColumn> all;
        for (int column = 0; column < PlanColumnCount; ++column) {
            all.insert(columnWord(PlanColumn(column)), PlanColumn(column));
            all.insert(columnSourceTitle(ListColumns[column]).toLower(), PlanColumn(column));
        }
        all.insert(QStringLiteral("ip地址"), IpPlanColumn);
        return all;
    }();
    return names;
}

// A saved device list: its header row holds the titles of the list's columns A to G; its
// H holds the MAC as twelve hexadecimal digits and its I the subnet mask. Lists saved
// before a column was added after I are recognized as well.
constexpr int SavedListTitledColumns = 7;

int savedColumn(DeviceColumn column)
{
    return columnInfo(column).workbookColumn;
}

using ColumnPositions = std::array<int, PlanColumnCount>; // -1: no such column

bool isSavedList(const QStringList &header)
{
    for (const DeviceColumnInfo &column : DeviceColumns) {
        if (column.titledInWorkbook && column.workbookColumn < SavedListTitledColumns &&
            (column.workbookColumn >= header.size() ||
             header[column.workbookColumn].trimmed() != columnSourceTitle(column.column)))
            return false;
    }
    return true;
}

QString cell(const QStringList &cells, int column)
{
    return column >= 0 && column < cells.size() ? cells[column].trimmed() : QString();
}

} // namespace

std::variant<Plan, PlanError> planFromTable(const QString &fileName, const PlanTable &table)
{
    const auto failed = [&](int line, const QString &message) { return PlanError{fileName, line, message}; };
    if (table.isEmpty())
        return failed(0, QCoreApplication::translate(
                             "Plan", "is empty: a plan needs a header row (mac, ip, mask, gateway, name) "
                                     "and a row for every display"));

    const PlanTableRow &header = table.first();
    const bool savedList = isSavedList(header.cells);
    ColumnPositions positions;
    if (savedList) {
        for (int column = 0; column < PlanColumnCount; ++column)
            positions[column] = savedColumn(ListColumns[column]);
    } else {
        positions.fill(-1);
        for (int column = 0; column < header.cells.size(); ++column) {
            const auto found = columnNames().constFind(header.cells[column].trimmed().toLower());
            if (found == columnNames().cend())
                continue;
            if (positions[*found] >= 0)
                return failed(header.line, QCoreApplication::translate(
                                               "Plan", "the column \"%1\" appears twice in the header row")
                                               .arg(columnWord(*found)));
            positions[*found] = column;
        }
        if (positions[MacPlanColumn] < 0)
            return failed(header.line, QCoreApplication::translate(
                                           "Plan", "the header row has no \"mac\" column; it names the "
                                                   "columns mac, ip, mask, gateway and name"));
    }

    Plan plan{fileName, {}};
    QHash<QByteArray, int> lineOfMac;
    for (qsizetype i = 1; i < table.size(); ++i) {
        const PlanTableRow &source = table[i];
        PlanRow row{source.line, {}, {}};

        QString macCell = cell(source.cells, positions[MacPlanColumn]);
        if (savedList && macCell.isEmpty())
            macCell = cell(source.cells, savedColumn(MacBytesColumn));
        if (macCell.isEmpty())
            return failed(row.line, QCoreApplication::translate("Plan", "no MAC address"));
        const std::optional<QByteArray> mac = parseMac(macCell);
        if (!mac)
            return failed(row.line,
                          QCoreApplication::translate("Plan", "\"%1\" is no MAC address (00-1A-2B-3C-4D-5E, "
                                                              "00:1a:2b:3c:4d:5e or 12 hexadecimal digits)")
                              .arg(macCell));
        if (const int earlier = lineOfMac.value(*mac); earlier > 0)
            return failed(row.line, QCoreApplication::translate(
                                        "Plan", "the MAC address %1 is already planned on line %2")
                                        .arg(QString::fromLatin1(macText(*mac)))
                                        .arg(earlier));
        lineOfMac.insert(*mac, row.line);
        row.mac = *mac;

        const auto readAddress = [&](PlanColumn column, std::optional<QString> &target) {
            const QString text = cell(source.cells, positions[column]);
            if (text.isEmpty())
                return true;
            target = normalizedAddress(text);
            return target.has_value();
        };
        for (auto [column, target] :
             {std::pair{IpPlanColumn, &row.change.ip}, std::pair{MaskPlanColumn, &row.change.mask},
              std::pair{GatewayPlanColumn, &row.change.gateway}}) {
            if (!readAddress(column, *target))
                return failed(row.line, QCoreApplication::translate(
                                            "Plan", "%1 \"%2\" is no IPv4 address like 192.168.1.80")
                                            .arg(columnWord(column), cell(source.cells, positions[column])));
        }
        if (const QString name = cell(source.cells, positions[NamePlanColumn]); !name.isEmpty()) {
            // The display stores its name in code page 936; a name it cannot hold would come
            // back changed and never verify.
            if (Cp936::decode(Cp936::encode(name)) != name)
                return failed(row.line, QCoreApplication::translate(
                                            "Plan", "the name \"%1\" has characters a display cannot store")
                                            .arg(name));
            row.change.name = name;
        }
        plan.rows.append(row);
    }
    if (plan.rows.isEmpty())
        return failed(0, QCoreApplication::translate(
                             "Plan", "plans no display: below the header row there is no row with a MAC "
                                     "address"));
    return plan;
}

} // namespace quenvo
