#include "commissioning/planreader.h"

#include "devicelink/codepage936.h"
#include "devicelist/devicecolumns.h"
#include "ipaddress/macaddress.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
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
    DhcpPlanColumn,
    ForcePlanColumn,
    PlanColumnCount,
    IgnoredColumn = PlanColumnCount, // read and ignored: what a listing carries besides
};

// The device list's column each plan column but force reads: a saved list holds it there,
// and its listing key and title are words a plan's header may use.
constexpr std::array<DeviceColumn, ForcePlanColumn> ListColumns = {MacTextColumn, IpColumn,   MaskColumn,
                                                                   GatewayColumn, NameColumn, DhcpColumn};

// The plain word of a plan column: the listings' key of its column, or "force".
QString columnWord(PlanColumn column)
{
    return column == ForcePlanColumn ? QStringLiteral("force")
                                     : QString::fromLatin1(columnInfo(ListColumns[column]).key);
}

struct HeaderWord
{
    QString text;
    PlanColumn column;
};

// The usual words for a plan's columns that are no listed column's key or title.
constexpr std::array<std::pair<const char16_t *, PlanColumn>, 10> OtherHeaderWords = {{
    {u"物理地址", MacPlanColumn},
    {u"IP地址", IpPlanColumn},
    {u"netmask", MaskPlanColumn},
    {u"掩码", MaskPlanColumn},
    {u"默认网关", GatewayPlanColumn},
    {u"名称", NamePlanColumn},
    {u"force", ForcePlanColumn},
    {u"interface", IgnoredColumn},
    {u"notes", IgnoredColumn},
    {u"备注", IgnoredColumn},
}};

// Every header a plan may use, matched without regard to case: the key and title of every
// column `quenvo search` lists (those a plan does not set, such as number and model, are
// read and ignored), then the usual other words.
const QList<HeaderWord> &headerWords()
{
    static const QList<HeaderWord> words = [] {
        QList<HeaderWord> all;
        const auto add = [&all](const QString &text, PlanColumn column) {
            const bool known = std::any_of(all.cbegin(), all.cend(), [&](const HeaderWord &word) {
                return word.text.compare(text, Qt::CaseInsensitive) == 0;
            });
            if (!known)
                all.append({text, column});
        };
        for (const DeviceColumnInfo &info : DeviceColumns) {
            if (!info.listed)
                continue;
            const auto planned = std::find(ListColumns.cbegin(), ListColumns.cend(), info.column);
            const PlanColumn column =
                planned == ListColumns.cend() ? IgnoredColumn : PlanColumn(planned - ListColumns.cbegin());
            add(QString::fromLatin1(info.key), column);
            add(columnSourceTitle(info.column), column);
        }
        for (const auto &[text, column] : OtherHeaderWords)
            add(QString::fromUtf16(text), column);
        return all;
    }();
    return words;
}

const QHash<QString, PlanColumn> &columnNames()
{
    static const QHash<QString, PlanColumn> names = [] {
        QHash<QString, PlanColumn> all;
        for (const HeaderWord &word : headerWords())
            all.insert(word.text.toLower(), word.column);
        return all;
    }();
    return names;
}

int editDistance(const QString &a, const QString &b)
{
    QList<int> previous(b.size() + 1);
    QList<int> current(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

QString knownHeaders()
{
    QStringList texts;
    for (const HeaderWord &word : headerWords())
        texts.append(word.text);
    return texts.join(QStringLiteral(", "));
}

QString unknownColumnMessage(const QString &header)
{
    // Long headers are cut: the message is about the name, not its whole cell.
    const QString shown = header.size() > 40 ? header.left(40) + u'…' : header;
    QString nearest;
    int best = std::numeric_limits<int>::max();
    if (header.size() <= 40) {
        for (const HeaderWord &word : headerWords()) {
            const int distance = editDistance(header.toLower(), word.text.toLower());
            if (distance < best) {
                best = distance;
                nearest = word.text;
            }
        }
    }
    // A near miss is a typing slip; anything further is another column altogether.
    const bool near = best <= std::max<int>(1, int(nearest.size()) / 3);
    QString message = near ? QCoreApplication::translate("Plan", "unknown column '%1' — did you mean '%2'?")
                                 .arg(shown, nearest)
                           : QCoreApplication::translate("Plan", "unknown column '%1'").arg(shown);
    return message + u' ' +
           QCoreApplication::translate("Plan", "A plan's columns are: %1").arg(knownHeaders());
}

using ColumnPositions = std::array<int, PlanColumnCount>; // -1: no such column

// A saved device list: its header row holds the titles of the list's columns A to G; its
// H holds the MAC as twelve hexadecimal digits and its I the subnet mask. Lists saved
// before a column was added after I are recognized as well.
constexpr int SavedListTitledColumns = 7;

bool hasSavedListHeader(const QStringList &header)
{
    for (const DeviceColumnInfo &column : DeviceColumns) {
        if (column.titledInWorkbook && column.workbookColumn < SavedListTitledColumns &&
            (column.workbookColumn >= header.size() ||
             header[column.workbookColumn].trimmed() != columnSourceTitle(column.column)))
            return false;
    }
    return true;
}

// A device list this program saved, with its columns moved about: the mask and the MAC
// under empty headers can no longer be told apart, so it is not read at all.
bool isMovedSavedList(const QStringList &header)
{
    const auto has = [&](DeviceColumn column) {
        return std::any_of(header.cbegin(), header.cend(),
                           [&](const QString &cell) { return cell.trimmed() == columnSourceTitle(column); });
    };
    return has(NumberColumn) && has(ModelColumn);
}

QString cell(const QStringList &cells, int column)
{
    return column >= 0 && column < cells.size() ? cells[column].trimmed() : QString();
}

// 0 or 1, as the CSV listing writes it, or the window's 关闭 and 开启.
std::optional<bool> dhcpValue(const QString &text)
{
    if (text == u"0" || text == u"关闭")
        return false;
    if (text == u"1" || text == u"开启")
        return true;
    return std::nullopt;
}

std::optional<bool> forceValue(const QString &text)
{
    const QString lower = text.toLower();
    if (lower == u"1" || lower == u"yes")
        return true;
    if (lower == u"0" || lower == u"no")
        return false;
    return std::nullopt;
}

} // namespace

PlanHeaderWords planHeaderWords()
{
    PlanHeaderWords words;
    for (int column = 0; column < PlanColumnCount; ++column)
        words.columns.append({columnWord(PlanColumn(column))});
    for (const HeaderWord &word : headerWords()) {
        QStringList &group = word.column == IgnoredColumn ? words.ignored : words.columns[word.column];
        if (!group.contains(word.text))
            group.append(word.text);
    }
    return words;
}

PlanResult planFromTable(const QString &fileName, const PlanTable &table)
{
    const auto refused = [&](int line, const QString &message) {
        return failed(PlanFailure{line, message, PlanFailure::Kind::Content, fileName});
    };
    if (table.isEmpty())
        return refused(0, QCoreApplication::translate(
                              "Plan", "is empty: a plan needs a header row (mac, ip, mask, gateway, name) "
                                      "and a row for every display"));

    const QString NoMacColumn =
        QCoreApplication::translate("Plan", "the header row has no \"mac\" column; it names the columns mac, "
                                            "ip, mask, gateway and name");
    const PlanTableRow &header = table.first();
    const bool savedList = hasSavedListHeader(header.cells);
    ColumnPositions positions;
    positions.fill(-1);
    if (savedList) {
        for (int column = 0; column < ForcePlanColumn; ++column)
            positions[column] = columnInfo(ListColumns[column]).workbookColumn;
    } else if (isMovedSavedList(header.cells)) {
        return refused(header.line,
                       QCoreApplication::translate(
                           "Plan", "this is a device list saved by Quenvo whose columns were moved; save "
                                   "the list again, or name the columns mac, ip, mask, gateway and name"));
    } else {
        for (int column = 0; column < header.cells.size(); ++column) {
            const QString text = header.cells[column].trimmed();
            // A column without a header is no column of the plan: spreadsheet programs
            // leave such cells at the end of a row.
            if (text.isEmpty())
                continue;
            const auto found = columnNames().constFind(text.toLower());
            // A MAC address where a header belongs: the plan has no header row.
            if (found == columnNames().cend() && MacAddress::fromText(text))
                return refused(header.line, NoMacColumn);
            if (found == columnNames().cend())
                return refused(header.line, unknownColumnMessage(text));
            if (*found == IgnoredColumn)
                continue;
            if (positions[*found] >= 0)
                return refused(header.line, QCoreApplication::translate(
                                                "Plan", "the column \"%1\" appears twice in the header row")
                                                .arg(columnWord(*found)));
            positions[*found] = column;
        }
        if (positions[MacPlanColumn] < 0)
            return refused(header.line, NoMacColumn);
    }

    Plan plan{fileName, {}};
    QHash<QByteArray, int> lineOfMac;
    for (qsizetype i = 1; i < table.size(); ++i) {
        const PlanTableRow &source = table[i];
        DisplayChange change;
        change.line = source.line;

        QString macCell = cell(source.cells, positions[MacPlanColumn]);
        if (savedList && macCell.isEmpty())
            macCell = cell(source.cells, columnInfo(MacBytesColumn).workbookColumn);
        if (macCell.isEmpty())
            return refused(change.line, QCoreApplication::translate("Plan", "no MAC address"));
        const std::optional<MacAddress> mac = MacAddress::fromText(macCell);
        if (!mac)
            return refused(change.line,
                           QCoreApplication::translate("Plan", "\"%1\" is no MAC address (00-1A-2B-3C-4D-5E, "
                                                               "00:1a:2b:3c:4d:5e or 12 hexadecimal digits)")
                               .arg(macCell));
        change.mac = mac->bytes();
        if (const int earlier = lineOfMac.value(change.mac); earlier > 0)
            return refused(change.line, QCoreApplication::translate(
                                            "Plan", "the MAC address %1 is already planned on line %2")
                                            .arg(QString::fromLatin1(mac->text()))
                                            .arg(earlier));
        lineOfMac.insert(change.mac, change.line);

        for (auto [column, target] :
             {std::pair{IpPlanColumn, &change.ip}, std::pair{MaskPlanColumn, &change.mask},
              std::pair{GatewayPlanColumn, &change.gateway}}) {
            const QString text = cell(source.cells, positions[column]);
            if (text.isEmpty())
                continue;
            *target = readAddress(text.toLatin1());
            if (!*target)
                return refused(change.line, QCoreApplication::translate(
                                                "Plan", "%1 \"%2\" is no IPv4 address like 192.168.1.80")
                                                .arg(columnWord(column), text));
        }
        if (const QString name = cell(source.cells, positions[NamePlanColumn]); !name.isEmpty()) {
            // The display stores its name in code page 936; a name it cannot hold would come
            // back changed and never be confirmed.
            if (Cp936::decode(Cp936::encode(name)) != name)
                return refused(change.line,
                               QCoreApplication::translate(
                                   "Plan", "the name \"%1\" has characters a display cannot store")
                                   .arg(name));
            change.name = name;
        }
        if (const QString text = cell(source.cells, positions[DhcpPlanColumn]); !text.isEmpty()) {
            change.dhcp = dhcpValue(text);
            if (!change.dhcp)
                return refused(change.line,
                               QCoreApplication::translate(
                                   "Plan", "dhcp \"%1\" is neither 0 (a fixed address) nor 1 (DHCP)")
                                   .arg(text));
        }
        if (const QString text = cell(source.cells, positions[ForcePlanColumn]); !text.isEmpty()) {
            const std::optional<bool> force = forceValue(text);
            if (!force)
                return refused(change.line, QCoreApplication::translate(
                                                "Plan", "force \"%1\" is neither 1 (yes) nor 0 (no)")
                                                .arg(text));
            change.force = *force;
        }
        plan.changes.append(change);
    }
    if (plan.changes.isEmpty())
        return refused(0, QCoreApplication::translate(
                              "Plan", "plans no display: below the header row there is no row with a MAC "
                                      "address"));
    return plan;
}

} // namespace quenvo
