#include "devicelist/devicewarnings.h"

#include "devicelink/codepage936.h"
#include "devicelist/devicetablemodel.h"

#include <QCoreApplication>

namespace quenvo {

namespace {

// A long list of names would make a box taller than the screen; the first few say enough.
constexpr qsizetype NamedDisplays = 3;

QString joinNames(const QStringList &names)
{
    const QString shown = names.first(std::min(names.size(), NamedDisplays))
                              .join(QCoreApplication::translate("DeviceWarnings", "、", "between names"));
    if (names.size() <= NamedDisplays)
        return shown;
    // One arg() call: a "%2" in a display's name stays as it is.
    return QCoreApplication::translate("DeviceWarnings", "%1等%2台设备")
        .arg(shown, QString::number(names.size()));
}

} // namespace

QStringList displaysWithAddress(const DeviceTableModel &table, Ipv4Address address, QByteArrayView exceptMac)
{
    QStringList names;
    for (int row = 0; row < table.rowCount(); ++row) {
        const QByteArrayView mac = table.cellView(row, MacBytesColumn);
        if (mac.isEmpty() || mac == exceptMac || table.address(row, IpColumn) != address)
            continue;
        const QString macText = Cp936::decode(table.cellView(row, MacTextColumn));
        const QString name = Cp936::decode(table.cellView(row, NameColumn)).simplified();
        names.append(
            name.isEmpty()
                ? macText
                : QCoreApplication::translate("DeviceWarnings", "%1（%2）", "name (MAC)").arg(name, macText));
    }
    names.removeDuplicates(); // a display that answered twice is one display
    return names;
}

QString rowWarningText(const DeviceTableModel &table, int row)
{
    const QByteArray mac = table.cell(row, MacBytesColumn);
    const std::optional<Ipv4Address> ip = table.address(row, IpColumn);
    QStringList lines;
    if (table.conflicts().sharesAddress(mac, ip)) {
        const QStringList others = displaysWithAddress(table, *ip, mac);
        if (!others.isEmpty())
            lines.append(
                QCoreApplication::translate("DeviceWarnings", "IP地址冲突：%1").arg(joinNames(others)));
    }
    if (table.conflicts().answeredRepeatedly(mac))
        lines.append(QCoreApplication::translate("DeviceWarnings", "重复应答"));
    return lines.join(u'\n');
}

} // namespace quenvo
