#include "commissioning/listingnotes.h"

#include <QHash>

namespace quenvo {

QStringList listingNotes(const QList<DisplayRecord> &records)
{
    QHash<QByteArray, int> firstNumberOfMac;
    QHash<quint32, QList<int>> numbersOfIp; // one number per display, its first listing
    for (int i = 0; i < records.size(); ++i) {
        const DisplayRecord &record = records[i];
        if (firstNumberOfMac.contains(record.mac))
            continue;
        firstNumberOfMac.insert(record.mac, i + 1);
        if (record.ip)
            numbersOfIp[record.ip->value].append(i + 1);
    }

    QStringList notes;
    for (int i = 0; i < records.size(); ++i) {
        const DisplayRecord &record = records[i];
        QStringList parts;
        const int first = firstNumberOfMac.value(record.mac);
        if (first != i + 1)
            parts.append(QStringLiteral("重复，同序号 %1").arg(first));
        for (int other : record.ip ? numbersOfIp.value(record.ip->value) : QList<int>()) {
            if (other != first)
                parts.append(QStringLiteral("IP冲突，与序号 %1").arg(other));
        }
        notes.append(parts.join(QStringLiteral("；")));
    }
    return notes;
}

} // namespace quenvo
