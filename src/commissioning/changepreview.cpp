/*
 * Turns checked changes into the preview's rows, and the rows the user ticks back into changes to
 * send. previewRows keeps the input order, so row i belongs to change i; tickedChanges relies on
 * this, pairing changes, rows and ticks by index and stopping at the end of the shortest list.
 * Texts come from translate() and problemWording, while each row keeps its problems for later
 * decisions.
 */
#include "commissioning/changepreview.h"

#include "commissioning/problemwording.h"
#include "devicelink/codepage936.h"
#include "ipaddress/macaddress.h"

#include <QCoreApplication>

namespace quenvo {

namespace {

QString addressText(const std::optional<Ipv4Address> &address)
{
    // A dash marks an absent address in the window, where the log writes none.
    return address ? address->toString() : QStringLiteral("—");
}

QString addressMove(const CheckedChange &checked)
{
    // The current side is a dash when no listed display has the MAC.
    QString current = addressText(checked.current ? checked.current->ip : std::nullopt);
    // A display on DHCP shows the address its server gave it, marked so.
    if (checked.current && checked.current->dhcp.value_or(false))
        current = QCoreApplication::translate("ChangePreview", "%1（DHCP）").arg(current);
    const QString target =
        checked.target.dhcp.value_or(false) ? QStringLiteral("DHCP") : addressText(checked.target.ip);
    return QCoreApplication::translate("ChangePreview", "%1 → %2").arg(current, target);
}

} // namespace

QList<PreviewRow> previewRows(const QList<CheckedChange> &checked, const QHash<QByteArray, QString> &labels)
{
    QList<PreviewRow> rows;
    rows.reserve(checked.size());
    for (const CheckedChange &change : checked) {
        PreviewRow row;
        row.mac = change.change.mac;
        row.line = change.change.line;
        row.problems = change.problems;
        row.name = Cp936::decode(change.target.name);
        row.macText = QString::fromLatin1(MacAddress(change.change.mac).text());
        row.addressMove = addressMove(change);
        for (const ChangeProblem &problem : change.problems) {
            // A problem without another MAC, or one not in labels, gets an empty label, as
            // QHash::value returns a default string.
            const QString wording = problemWording(problem, labels.value(problem.otherMac));
            row.problemTexts.append(
                problem.blocks() ? wording
                                 : QCoreApplication::translate("ChangePreview", "%1（已强制）").arg(wording));
            // Starts true and turns false for good at the first problem nothing can override.
            row.overridable = row.overridable && ChangeProblem::overridable(problem.kind);
        }
        row.clean = change.maySend();
        rows.append(row);
    }
    return rows;
}

QList<DisplayChange> tickedChanges(const QList<DisplayChange> &changes, const QList<PreviewRow> &rows,
                                   const QList<bool> &ticked)
{
    QList<DisplayChange> chosen;
    for (qsizetype i = 0; i < changes.size() && i < rows.size() && i < ticked.size(); ++i) {
        if (!ticked[i])
            continue;
        DisplayChange change = changes[i];
        // A ticked row that is not clean goes out with force set, which overrides its overridable
        // problems when the changes are checked again; a problem nothing overrides still blocks it
        // there.
        change.force = change.force || !rows[i].clean;
        chosen.append(change);
    }
    return chosen;
}

} // namespace quenvo
