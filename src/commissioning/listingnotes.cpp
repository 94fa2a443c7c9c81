#include "commissioning/listingnotes.h"

#include "devicelist/displayrecord.h"
#include "devicelist/reachability.h"

#include <QHash>

namespace quenvo {

QStringList listingNotes(const QList<DisplayReport> &reports)
{
    QHash<QByteArray, int> firstNumberOfMac;
    QHash<QString, QList<int>> numbersOfIp; // one number per display, its first listing
    for (int i = 0; i < reports.size(); ++i) {
        const DisplayReport &report = reports[i];
        if (firstNumberOfMac.contains(report.mac))
            continue;
        firstNumberOfMac.insert(report.mac, i + 1);
        if (!report.ip.isEmpty())
            numbersOfIp[report.ip].append(i + 1);
    }

    QStringList notes;
    for (int i = 0; i < reports.size(); ++i) {
        const DisplayReport &report = reports[i];
        QStringList parts;
        const int first = firstNumberOfMac.value(report.mac);
        if (first != i + 1)
            parts.append(QStringLiteral("重复，同序号 %1").arg(first));
        for (int other : numbersOfIp.value(report.ip)) {
            if (other != first)
                parts.append(QStringLiteral("IP冲突，与序号 %1").arg(other));
        }
        const std::optional<Ipv4Address> ip = readAddress(report.cells[IpColumn]);
        if (ip && report.arrivedOn && outsideLocalSubnets(*ip, *report.arrivedOn))
            parts.append(QStringLiteral("不在本机网段"));
        notes.append(parts.join(QStringLiteral("；")));
    }
    return notes;
}

} // namespace quenvo
