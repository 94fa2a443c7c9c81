#include "devicelist/devicewarnings.h"

#include "devicelist/devicetablemodel.h"
#include "devicelist/displayname.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace quenvo {

namespace {

// The other displays that report the address `mac` shares, the first few in the order
// shown by name, the rest counted. Only those few names are built, so that a hover over a
// row that shares its address with thousands stays cheap.
QString othersText(const DeviceTableModel &table, QByteArrayView mac, Ipv4Address address)
{
    const DeviceConflicts &conflicts = table.conflicts();
    const qsizetype others = conflicts.othersWithAddress(mac, address);
    // A display listed more than once is named once.
    const qsizetype naming = std::min(others, DeviceConflicts::NamedDisplays);
    std::vector<QByteArrayView> namedMacs;
    namedMacs.reserve(std::size_t(naming));
    QStringList named;
    named.reserve(naming);
    for (int row = 0; row < table.rowCount() && named.size() < naming; ++row) {
        const QByteArrayView other = table.cellView(row, MacBytesColumn);
        if (other == mac || !conflicts.sharesAddress(other, address) ||
            std::find(namedMacs.begin(), namedMacs.end(), other) != namedMacs.end())
            continue;
        namedMacs.push_back(other);
        named.append(displayLabel(table.cellView(row, NameColumn), other));
    }
    const QString shown = named.join(QCoreApplication::translate("DeviceWarnings", "、", "between names"));
    if (others <= DeviceConflicts::NamedDisplays)
        return shown;
    // One arg() call: a "%2" in a display's name stays as it is.
    return QCoreApplication::translate("DeviceWarnings", "%1等%2台设备").arg(shown, QString::number(others));
}

} // namespace

QString rowWarningText(const DeviceTableModel &table, int row)
{
    const QByteArray mac = table.cell(row, MacBytesColumn);
    const std::optional<Ipv4Address> ip = table.address(row, IpColumn);
    QStringList lines;
    if (table.conflicts().sharesAddress(mac, ip)) {
        // Empty only for a moment, while the other displays are listed but not yet shown.
        if (const QString others = othersText(table, mac, *ip); !others.isEmpty())
            lines.append(QCoreApplication::translate("DeviceWarnings", "IP地址冲突：%1").arg(others));
    }
    if (table.conflicts().answeredRepeatedly(mac))
        lines.append(QCoreApplication::translate("DeviceWarnings", "重复应答"));
    return lines.join(u'\n');
}

} // namespace quenvo
