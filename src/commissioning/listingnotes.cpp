/*
 * Builds one note per listed record, marking a MAC listed more than once and an IP address that
 * other displays share. listingNotes first numbers each MAC by its first listing and feeds every
 * record to DeviceConflicts. It then gathers the first-listing numbers of each shared address,
 * sorted and deduplicated, and finally writes each record's notes, with othersText shortening each
 * group the way the window's tooltip does.
 */
#include "commissioning/listingnotes.h"

#include "devicelist/deviceconflicts.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace quenvo {

namespace {

// The displays of `numbers` other than `own`, the first few named and the rest counted, as
// the window's tooltip does.
QString othersText(const QList<int> &numbers, int own)
{
    QStringList shown;
    // Stops once NamedDisplays numbers are shown; the display's own number is skipped and not
    // counted.
    for (qsizetype i = 0; i < numbers.size() && shown.size() < DeviceConflicts::NamedDisplays; ++i) {
        if (numbers[i] != own)
            shown.append(QString::number(numbers[i]));
    }
    const QString text = shown.join(QCoreApplication::translate("ListingNotes", ", ", "between numbers"));
    // The group holds the own number once, so the others are its size less one; for example, group
    // {2, 3, 5} seen from 3 gives two others.
    const qsizetype others = numbers.size() - 1;
    if (others <= DeviceConflicts::NamedDisplays)
        return text;
    return QCoreApplication::translate("ListingNotes", "%1 … (%2 displays)")
        .arg(text, QString::number(others));
}

} // namespace

QStringList listingNotes(const QList<DisplayRecord> &records)
{
    DeviceConflicts conflicts;
    QHash<QByteArray, int> firstNumberOfMac;
    for (int i = 0; i < records.size(); ++i) {
        conflicts.add(records[i].mac, records[i].ip);
        // Only the first listing of a MAC sets its number, so a MAC at positions 2 and 5 is
        // numbered 2 both times.
        if (!firstNumberOfMac.contains(records[i].mac))
            firstNumberOfMac.insert(records[i].mac, i + 1);
    }
    // The displays of each shared address, each by the number of its first listing, ascending.
    QHash<quint32, QList<int>> numbersOfAddress;
    for (const DisplayRecord &record : records) {
        if (conflicts.sharesAddress(record.mac, record.ip))
            numbersOfAddress[record.ip->value].append(firstNumberOfMac.value(record.mac));
    }
    for (QList<int> &numbers : numbersOfAddress) {
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    }

    QStringList notes;
    for (int i = 0; i < records.size(); ++i) {
        const DisplayRecord &record = records[i];
        QStringList parts;
        const int first = firstNumberOfMac.value(record.mac);
        // A record whose position differs from its MAC's first number is a repeat, such as the
        // second listing of number 2 found at position 5.
        if (first != i + 1)
            parts.append(
                QCoreApplication::translate("ListingNotes", "listed again, as number %1").arg(first));
        if (conflicts.sharesAddress(record.mac, record.ip))
            parts.append(QCoreApplication::translate("ListingNotes", "IP conflict with number %1")
                             .arg(othersText(numbersOfAddress[record.ip->value], first)));
        notes.append(parts.join(QCoreApplication::translate("ListingNotes", "; ", "between notes")));
    }
    return notes;
}

} // namespace quenvo
