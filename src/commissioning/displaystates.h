#pragma once

#include "commissioning/changeservice.h"
#include "devicelist/displayrecord.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QString>

#include <optional>

namespace quenvo {

// What the window's 状态 column says of each display a change or restart was asked of,
// kept by MAC: rows move with a sort, a display's state never does.
class DisplayStates final
{
    Q_DECLARE_TR_FUNCTIONS(DisplayStates)

public:
    enum class State
    {
        AwaitingConfirmation, // 等待确认…
        Confirmed,            // 已确认
        AnsweredOther,        // 应答值不符：…
        NoAnswer,             // 未应答
        OutOfReach,           // 已发送，本机收不到其应答：…
        Refused,              // 已拒绝：…
        Cancelled,            // 已取消
        AwaitingRestart,      // 等待重启…
        Restarted,            // 已重启
        NotRestarted,         // 未见重启
    };

    // Forgets every state: a new search lists the displays afresh.
    void clear() { m_states.clear(); }
    // A change (or a restart) was asked of the display and is not yet confirmed.
    void setAwaiting(const QByteArray &mac, bool restart);
    // How its change or restart ended; `target` is what a change asked for, so that an
    // answer with other values can say which differ.
    void setOutcome(const ChangeOutcome &outcome, const std::optional<DisplayRecord> &target = {});

    std::optional<State> state(QByteArrayView mac) const;
    // The column's text; empty for a display nothing was asked of.
    QString text(QByteArrayView mac) const;
    bool isEmpty() const { return m_states.isEmpty(); }

    // The text of a state, with the details that 应答值不符 and 已拒绝 carry.
    static QString stateText(State state, const QString &details = {});
    // Why this computer cannot hear a display that took `target`, and the fix: the words after
    // "已发送，本机收不到其应答", also asked before such a change is sent.
    static QString outOfReachReason(const ReversePathDrop &drop, const DisplayRecord &target);
    // "IP地址 10.0.0.9，子网掩码 255.255.0.0": every value of `reported` that is not what
    // `target` asked for.
    static QString differences(const DisplayRecord &reported, const DisplayRecord &target);

private:
    struct Entry
    {
        State state;
        QString details;
    };
    QHash<QByteArray, Entry> m_states;
};

} // namespace quenvo
