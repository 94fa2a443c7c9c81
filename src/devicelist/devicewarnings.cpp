#include "devicelist/devicewarnings.h"

#include "devicelink/codepage936.h"
#include "devicelist/devicetablemodel.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace quenvo {

namespace {

// A long list of names would make a box taller than the screen; the first few say enough.
constexpr qsizetype NamedDisplays = 3;

// The displays with an address, the first few by name, the rest counted.
QString displaysText(const DeviceTableModel &table, Ipv4Address address, QByteArrayView exceptMac)
{
    const DisplaysWithAddress displays = displaysWithAddress(table, address, exceptMac, NamedDisplays);
    const QString shown =
        displays.named.join(QCoreApplication::translate("DeviceWarnings", "、", "between names"));
    if (displays.count <= NamedDisplays)
        return shown;
    // One arg() call: a "%2" in a display's name stays as it is.
    return QCoreApplication::translate("DeviceWarnings", "%1等%2台设备")
        .arg(shown, QString::number(displays.count));
}

} // namespace

DisplaysWithAddress displaysWithAddress(const DeviceTableModel &table, Ipv4Address address,
                                        QByteArrayView exceptMac, qsizetype named)
{
    DisplaysWithAddress displays;
    const auto sharesAddress = [&](int row) {
        const QByteArrayView mac = table.cellView(row, MacBytesColumn);
        return !mac.isEmpty() && mac != exceptMac && table.address(row, IpColumn) == address;
    };
    // The MACs only, as views into the table: counting thousands builds no text. Counted
    // first, so that the list is allocated once rather than grown by doubling.
    std::vector<QByteArrayView> macs;
    int sharing = 0;
    for (int row = 0; row < table.rowCount(); ++row)
        sharing += sharesAddress(row);
    macs.reserve(std::size_t(sharing));
    std::vector<QByteArrayView> namedMacs;
    for (int row = 0; row < table.rowCount(); ++row) {
        if (!sharesAddress(row))
            continue;
        const QByteArrayView mac = table.cellView(row, MacBytesColumn);
        macs.push_back(mac);
        if (qsizetype(namedMacs.size()) >= named ||
            std::find(namedMacs.begin(), namedMacs.end(), mac) != namedMacs.end())
            continue;
        namedMacs.push_back(mac);
        const QString macText = Cp936::decode(table.cellView(row, MacTextColumn));
        const QString name = Cp936::decode(table.cellView(row, NameColumn)).simplified();
        displays.named.append(
            name.isEmpty()
                ? macText
                : QCoreApplication::translate("DeviceWarnings", "%1（%2）", "name (MAC)").arg(name, macText));
    }
    // A display that answered more than once is one display.
    std::sort(macs.begin(), macs.end());
    displays.count = std::unique(macs.begin(), macs.end()) - macs.begin();
    return displays;
}

QString rowWarningText(const DeviceTableModel &table, int row)
{
    const QByteArray mac = table.cell(row, MacBytesColumn);
    const std::optional<Ipv4Address> ip = table.address(row, IpColumn);
    QStringList lines;
    if (table.conflicts().sharesAddress(mac, ip)) {
        const QString others = displaysText(table, *ip, mac);
        if (!others.isEmpty())
            lines.append(QCoreApplication::translate("DeviceWarnings", "IP地址冲突：%1").arg(others));
    }
    if (table.conflicts().answeredRepeatedly(mac))
        lines.append(QCoreApplication::translate("DeviceWarnings", "重复应答"));
    return lines.join(u'\n');
}

} // namespace quenvo
