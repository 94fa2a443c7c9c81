#pragma once

#include "devicelink/searchreply.h"

#include <QHash>
#include <QList>

#include <utility>

namespace quenvo {

// A live list kept by MAC from one search round to the next, and what each round changed:
// a display that appeared (for the first time or back after being offline), one whose
// reply differs from its last, and one not heard for OfflineAfterRounds rounds in a row.
// The command line's watch keeps one; the window's table keeps a Presence per row.
class DisplayWatch final
{
public:
    static constexpr int OfflineAfterRounds = 3;

    // Where one display of a live list stands from round to round: the one rule of when it
    // is offline and when it is back.
    class Presence
    {
    public:
        // It answered in the current round; true when it was offline until now.
        bool hear()
        {
            const bool back = isOffline();
            m_heard = true;
            m_missedRounds = 0;
            return back;
        }
        // The current round ended; true when the display has just gone offline, which it
        // does once until it is heard again.
        bool endRound()
        {
            if (std::exchange(m_heard, false) || isOffline())
                return false;
            return ++m_missedRounds == OfflineAfterRounds;
        }
        bool isOffline() const { return m_missedRounds >= OfflineAfterRounds; }

    private:
        quint8 m_missedRounds = 0; // rounds in a row without its answer, up to OfflineAfterRounds
        bool m_heard = true;       // a display is listed in the round that heard it
    };

    struct Change
    {
        enum Kind
        {
            Appeared,
            Changed,
            Offline,
        };
        Kind kind;
        SearchReply report; // as last heard
        int number;         // in order of first appearance, from 1
    };

    // One round's replies, in order of arrival; a display that answered twice counts once,
    // with its last reply. The changes come in order of the displays' numbers.
    QList<Change> round(const QList<SearchReply> &replies);

private:
    struct Known
    {
        SearchReply report;
        int number = 0;
        Presence presence;
    };
    QHash<QByteArray, qsizetype> m_indexOfMac;
    QList<Known> m_known;
};

// "appeared", "changed", "offline".
const char *changeName(DisplayWatch::Change::Kind kind);

} // namespace quenvo
