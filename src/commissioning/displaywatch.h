#pragma once

#include "devicelink/searchreply.h"

#include <QHash>
#include <QList>

namespace quenvo {

// A live list kept by MAC from one search round to the next, and what each round changed:
// a display that appeared (for the first time or back after being offline), one whose
// reply differs from its last, and one not heard for OfflineAfterRounds rounds in a row.
class DisplayWatch final
{
public:
    static constexpr int OfflineAfterRounds = 3;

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
        int missedRounds = 0;
    };
    QHash<QByteArray, qsizetype> m_indexOfMac;
    QList<Known> m_known;
};

// "appeared", "changed", "offline".
const char *changeName(DisplayWatch::Change::Kind kind);

} // namespace quenvo
