#include "commissioning/planreader.h"

#include "commissioning/macaddress.h"
#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "devicelist/devicecolumns.h"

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

constexpr std::array<const char16_t *, PlanColumnCount> ColumnWords = {u"mac",  u"ip",   u"mask", u"gateway",
                                                                       u"name", u"dhcp", u"force"};

struct HeaderWord
{
    const char16_t *text;
    PlanColumn column;
};

// Every header a plan may use, matched without regard to case: the English words, the
// usual Chinese ones, the device list's own and every column `quenvo search --format csv`
// writes.
constexpr std::array<HeaderWord, 25> HeaderWords = {{
    {u"mac", MacPlanColumn},          {u"MAC地址", MacPlanColumn},
    {u"物理地址", MacPlanColumn},     {u"ip", IpPlanColumn},
    {u"IP地址", IpPlanColumn},        {u"设备IP地址", IpPlanColumn},
    {u"mask", MaskPlanColumn},        {u"netmask", MaskPlanColumn},
    {u"子网掩码", MaskPlanColumn},    {u"掩码", MaskPlanColumn},
    {u"gateway", GatewayPlanColumn},  {u"网关", GatewayPlanColumn},
    {u"默认网关", GatewayPlanColumn}, {u"name", NamePlanColumn},
    {u"名称", NamePlanColumn},        {u"设备名称", NamePlanColumn},
    {u"dhcp", DhcpPlanColumn},        {u"force", ForcePlanColumn},
    {u"number", IgnoredColumn},       {u"序号", IgnoredColumn},
    {u"model", IgnoredColumn},        {u"设备型号", IgnoredColumn},
    {u"interface", IgnoredColumn},    {u"notes", IgnoredColumn},
    {u"备注", IgnoredColumn},
}};

// The header of a saved device list, columns A to G; its H holds the MAC as twelve
// hexadecimal digits and its I the subnet mask, both under an empty header.
constexpr std::array<const char16_t *, 7> SavedListHeader = {u"序号", u"设备名称", u"设备IP地址", u"MAC地址",
                                                             u"网关", u"DHCP",     u"设备型号"};
constexpr int SavedListMacBytesColumn = 7;

QString tr(const char *text)
{
    return QCoreApplication::translate("cli", text);
}

const QHash<QString, PlanColumn> &columnNames()
{
    static const QHash<QString, PlanColumn> names = [] {
        QHash<QString, PlanColumn> all;
        for (const HeaderWord &word : HeaderWords)
            all.insert(QString::fromUtf16(word.text).toLower(), word.column);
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
    for (const HeaderWord &word : HeaderWords)
        texts.append(QString::fromUtf16(word.text));
    return texts.join(QStringLiteral(", "));
}

QString unknownColumnMessage(const QString &header)
{
    // Long headers are cut: the message is about the name, not its whole cell.
    const QString shown = header.size() > 40 ? header.left(40) + u'…' : header;
    QString nearest;
    int best = std::numeric_limits<int>::max();
    if (header.size() <= 40) {
        for (const HeaderWord &word : HeaderWords) {
            const QString text = QString::fromUtf16(word.text);
            const int distance = editDistance(header.toLower(), text.toLower());
            if (distance < best) {
                best = distance;
                nearest = text;
            }
        }
    }
    // A near miss is a typing slip; anything further is another column altogether.
    const bool near = best <= std::max<int>(1, int(nearest.size()) / 3);
    QString message = near ? tr("unknown column '%1' — did you mean '%2'?").arg(shown, nearest)
                           : tr("unknown column '%1'").arg(shown);
    return message + u' ' + tr("A plan's columns are: %1").arg(knownHeaders());
}

using ColumnPositions = std::array<int, PlanColumnCount>; // -1: no such column

bool hasSavedListHeader(const QStringList &header)
{
    if (header.size() < qsizetype(SavedListHeader.size()))
        return false;
    for (std::size_t i = 0; i < SavedListHeader.size(); ++i) {
        if (header[qsizetype(i)].trimmed() != QString::fromUtf16(SavedListHeader[i]))
            return false;
    }
    return true;
}

// A device list this program saved, with its columns moved about: the mask and the MAC
// under empty headers can no longer be told apart, so it is not read at all.
bool isMovedSavedList(const QStringList &header)
{
    const auto has = [&](const char16_t *text) {
        return std::any_of(header.cbegin(), header.cend(),
                           [&](const QString &cell) { return cell.trimmed() == QString::fromUtf16(text); });
    };
    return has(u"序号") && has(u"设备型号");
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

std::variant<Plan, PlanError> planFromTable(const QString &fileName, const PlanTable &table)
{
    const auto failed = [&](int line, const QString &message) { return PlanError{fileName, line, message}; };
    if (table.isEmpty())
        return failed(0, QStringLiteral("is empty: a plan needs a header row (mac, ip, mask, gateway, name) "
                                        "and a row for every display"));

    const QString NoMacColumn =
        QStringLiteral("the header row has no \"mac\" column; it names the columns mac, "
                       "ip, mask, gateway and name");
    const PlanTableRow &header = table.first();
    const bool savedList = hasSavedListHeader(header.cells);
    ColumnPositions positions;
    positions.fill(-1);
    if (savedList) {
        positions[MacPlanColumn] = MacTextColumn;
        positions[IpPlanColumn] = IpColumn;
        positions[MaskPlanColumn] = MaskColumn;
        positions[GatewayPlanColumn] = GatewayColumn;
        positions[NamePlanColumn] = NameColumn;
        positions[DhcpPlanColumn] = DhcpColumn;
    } else if (isMovedSavedList(header.cells)) {
        return failed(header.line, tr("this is a device list saved by Quenvo whose columns were moved; save "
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
            if (found == columnNames().cend() && parseMac(text))
                return failed(header.line, NoMacColumn);
            if (found == columnNames().cend())
                return failed(header.line, unknownColumnMessage(text));
            if (*found == IgnoredColumn)
                continue;
            if (positions[*found] >= 0)
                return failed(header.line, QStringLiteral("the column \"%1\" appears twice in the header row")
                                               .arg(QString::fromUtf16(ColumnWords[*found])));
            positions[*found] = column;
        }
        if (positions[MacPlanColumn] < 0)
            return failed(header.line, NoMacColumn);
    }

    Plan plan{fileName, {}};
    QHash<QByteArray, int> lineOfMac;
    for (qsizetype i = 1; i < table.size(); ++i) {
        const PlanTableRow &source = table[i];
        DisplayChange change;
        change.line = source.line;

        QString macCell = cell(source.cells, positions[MacPlanColumn]);
        if (savedList && macCell.isEmpty())
            macCell = cell(source.cells, SavedListMacBytesColumn);
        if (macCell.isEmpty())
            return failed(change.line, QStringLiteral("no MAC address"));
        const std::optional<QByteArray> mac = parseMac(macCell);
        if (!mac)
            return failed(change.line, QStringLiteral("\"%1\" is no MAC address (00-1A-2B-3C-4D-5E, "
                                                      "00:1a:2b:3c:4d:5e or 12 hexadecimal digits)")
                                           .arg(macCell));
        if (const int earlier = lineOfMac.value(*mac); earlier > 0)
            return failed(change.line, QStringLiteral("the MAC address %1 is already planned on line %2")
                                           .arg(QString::fromLatin1(macText(*mac)))
                                           .arg(earlier));
        lineOfMac.insert(*mac, change.line);
        change.mac = *mac;

        for (auto [column, target] :
             {std::pair{IpPlanColumn, &change.ip}, std::pair{MaskPlanColumn, &change.mask},
              std::pair{GatewayPlanColumn, &change.gateway}}) {
            const QString text = cell(source.cells, positions[column]);
            if (text.isEmpty())
                continue;
            *target = readAddress(text.toLatin1());
            if (!*target)
                return failed(change.line, QStringLiteral("%1 \"%2\" is no IPv4 address like 192.168.1.80")
                                               .arg(QString::fromUtf16(ColumnWords[column]), text));
        }
        if (const QString name = cell(source.cells, positions[NamePlanColumn]); !name.isEmpty()) {
            // The display stores its name in code page 936; a name it cannot hold would come
            // back changed and never be confirmed.
            if (Cp936::decode(Cp936::encode(name)) != name)
                return failed(
                    change.line,
                    QStringLiteral("the name \"%1\" has characters a display cannot store").arg(name));
            change.name = name;
        }
        if (const QString text = cell(source.cells, positions[DhcpPlanColumn]); !text.isEmpty()) {
            change.dhcp = dhcpValue(text);
            if (!change.dhcp)
                return failed(change.line,
                              tr("dhcp \"%1\" is neither 0 (a fixed address) nor 1 (DHCP)").arg(text));
        }
        if (const QString text = cell(source.cells, positions[ForcePlanColumn]); !text.isEmpty()) {
            const std::optional<bool> force = forceValue(text);
            if (!force)
                return failed(change.line, tr("force \"%1\" is neither 1 (yes) nor 0 (no)").arg(text));
            change.force = *force;
        }
        plan.changes.append(change);
    }
    if (plan.changes.isEmpty())
        return failed(0, QStringLiteral("plans no display: below the header row there is no row with a MAC "
                                        "address"));
    return plan;
}

} // namespace quenvo
