#include "commissioning/listingnotes.h"

#include <QCoreApplication>
#include <QHash>

namespace quenvo {

namespace {

// Forty displays on one factory address would repeat a number forty times on every row;
// the first few say enough, as the window's tooltip does.
constexpr qsizetype NamedDisplays = 3;

QString shortList(const QStringList &numbers)
{
    const QString shown = numbers.first(std::min(numbers.size(), NamedDisplays))
                              .join(QCoreApplication::translate("ListingNotes", ", ", "between numbers"));
    if (numbers.size() <= NamedDisplays)
        return shown;
    return QCoreApplication::translate("ListingNotes", "%1 … (%2 displays)")
        .arg(shown, QString::number(numbers.size()));
}

} // namespace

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
            parts.append(
                QCoreApplication::translate("ListingNotes", "listed again, as number %1").arg(first));
        QStringList others;
        for (int other : record.ip ? numbersOfIp.value(record.ip->value) : QList<int>()) {
            if (other != first)
                others.append(QString::number(other));
        }
        if (!others.isEmpty())
            parts.append(QCoreApplication::translate("ListingNotes", "IP conflict with number %1")
                             .arg(shortList(others)));
        notes.append(parts.join(QCoreApplication::translate("ListingNotes", "; ", "between notes")));
    }
    return notes;
}

} // namespace quenvo
