#include "commissioning/listingnotes.h"

#include <QHash>

namespace quenvo {

QStringList listingNotes(const QList<DisplayReport> &reports)
{
    QHash<QByteArray, int> firstNumberOfMac;
    // One number per display, its first listing; by the address read, so that 192.168.001.010
    // and 192.168.1.10 are one address here as in the window and the change checks.
    QHash<quint32, QList<int>> numbersOfIp;
    for (int i = 0; i < reports.size(); ++i) {
        const DisplayReport &report = reports[i];
        if (firstNumberOfMac.contains(report.mac))
            continue;
        firstNumberOfMac.insert(report.mac, i + 1);
        if (report.record.ip)
            numbersOfIp[report.record.ip->value].append(i + 1);
    }

    QStringList notes;
    for (int i = 0; i < reports.size(); ++i) {
        const DisplayReport &report = reports[i];
        QStringList parts;
        const int first = firstNumberOfMac.value(report.mac);
        if (first != i + 1)
            parts.append(QStringLiteral("重复，同序号 %1").arg(first));
        for (int other : report.record.ip ? numbersOfIp.value(report.record.ip->value) : QList<int>()) {
            if (other != first)
                parts.append(QStringLiteral("IP冲突，与序号 %1").arg(other));
        }
        notes.append(parts.join(QStringLiteral("；")));
    }
    return notes;
}

} // namespace quenvo
