/*
 * Tracks displays by MAC across search rounds and reports which appeared, changed or went offline.
 * round first passes every reply through its display's Presence, then ends the round for all known
 * displays, so Offline is decided only after every reply has been seen.
 */
#include "devicelist/displaywatch.h"

namespace quenvo {

namespace {

bool sameReport(const SearchReply &a, const SearchReply &b)
{
    // Compares every reported field except the MAC, which is the key, and includes the interface
    // the reply arrived on.
    return a.name() == b.name() && a.ip() == b.ip() && a.gateway() == b.gateway() && a.model() == b.model() &&
           a.mask() == b.mask() && a.dhcp == b.dhcp && a.arrivedOn == b.arrivedOn;
}

} // namespace

QList<DisplayWatch::Change> DisplayWatch::round(const QList<SearchReply> &replies)
{
    // Sized to the displays known before this round; each new display appends its own entry, so
    // the indices stay aligned with m_known.
    QList<std::optional<Change::Kind>> kinds(m_known.size());
    for (const SearchReply &reply : replies) {
        const auto known = m_indexOfMac.constFind(reply.mac().toByteArray());
        if (known == m_indexOfMac.cend()) {
            m_indexOfMac.insert(reply.mac().toByteArray(), m_known.size());
            m_known.append({reply, int(m_known.size()) + 1, {}});
            kinds.append(Change::Appeared);
            continue;
        }
        Known &display = m_known[*known];
        // A display that has come back from offline stays Appeared even when a later reply in the
        // same round differs.
        if (display.presence.hear())
            kinds[*known] = Change::Appeared;
        else if (!sameReport(display.report, reply) && kinds[*known] != Change::Appeared)
            kinds[*known] = Change::Changed;
        display.report = reply;
    }
    QList<Change> changes;
    for (qsizetype i = 0; i < m_known.size(); ++i) {
        Known &display = m_known[i];
        if (display.presence.endRound())
            kinds[i] = Change::Offline;
        if (kinds[i])
            changes.append({*kinds[i], display.report, display.number});
    }
    return changes;
}

const char *changeName(DisplayWatch::Change::Kind kind)
{
    switch (kind) {
    case DisplayWatch::Change::Appeared:
        return "appeared";
    case DisplayWatch::Change::Changed:
        return "changed";
    case DisplayWatch::Change::Offline:
        return "offline";
    }
    // Returned for a value outside the enumerators.
    return "";
}

} // namespace quenvo
