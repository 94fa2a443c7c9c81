/*
 * Tracks, per display MAC, the state the window shows during a change or restart run, and words it
 * in Chinese. setAwaiting() marks a display when its request leaves. setOutcome() then replaces
 * that entry with the state its ChangeOutcome maps to, plus details built from the outcome and the
 * target values. text() turns the stored state and details into one line.
 */
#include "commissioning/displaystates.h"
#include "commissioning/changecheck.h"
#include "commissioning/outofreach.h"
#include "commissioning/problemwording.h"
#include "devicelink/codepage936.h"

#include <QStringList>

namespace quenvo {

namespace {

QString addressText(const std::optional<Ipv4Address> &address)
{
    return address ? address->toString() : QStringLiteral("—");
}

// Several outcomes share a state: SendFailed shows as Refused, with the socket failure in the
// details, and SentUnconfirmed shows as NoAnswer.
DisplayStates::State stateOf(ChangeOutcome::Kind kind)
{
    using Kind = ChangeOutcome::Kind;
    using State = DisplayStates::State;
    switch (kind) {
    case Kind::Confirmed:
        return State::Confirmed;
    case Kind::AnsweredOther:
        return State::AnsweredOther;
    case Kind::NoAnswer:
    // Only a run that waits for nothing ends so, which the window never starts.
    case Kind::SentUnconfirmed:
        return State::NoAnswer;
    case Kind::SentOutOfReach:
        return State::OutOfReach;
    case Kind::Refused:
    case Kind::SendFailed:
        return State::Refused;
    case Kind::Cancelled:
        return State::Cancelled;
    case Kind::Restarted:
        return State::Restarted;
    case Kind::NotRestarted:
        return State::NotRestarted;
    }
    // Reached only for a value outside the enum; the switch names every kind.
    return State::NoAnswer;
}

} // namespace

void DisplayStates::setAwaiting(const QByteArray &mac, bool restart)
{
    // The details are cleared, so a display from an earlier run starts over without its old text.
    m_states.insert(mac, {restart ? State::AwaitingRestart : State::AwaitingConfirmation, {}});
}

void DisplayStates::setOutcome(const ChangeOutcome &outcome, const std::optional<DisplayRecord> &target)
{
    Entry entry{stateOf(outcome.kind), {}};
    switch (outcome.kind) {
    case ChangeOutcome::Kind::AnsweredOther:
        // Differences need both the last report and the target; without either the details stay
        // empty, and the shown text ends at the colon.
        if (outcome.reported && target)
            entry.details = differences(*outcome.reported, *target);
        break;
    case ChangeOutcome::Kind::Refused: {
        QStringList reasons;
        for (const ChangeProblem &problem : outcome.problems)
            reasons.append(problemWording(problem));
        entry.details = reasons.join(u' ');
        break;
    }
    case ChangeOutcome::Kind::SentOutOfReach:
        if (outcome.outOfReach && target)
            entry.details = outOfReachReason(*outcome.outOfReach, *target);
        break;
    case ChangeOutcome::Kind::SendFailed:
        // A failure without its reason leaves the parentheses empty.
        entry.details =
            tr("发送失败（%1）").arg(outcome.failure ? socketFailureText(*outcome.failure) : QString());
        break;
    default:
        break;
    }
    m_states.insert(outcome.mac, entry);
}

std::optional<DisplayStates::State> DisplayStates::state(QByteArrayView mac) const
{
    const auto found = m_states.constFind(mac.toByteArray());
    if (found == m_states.cend())
        return std::nullopt;
    return found->state;
}

QString DisplayStates::text(QByteArrayView mac) const
{
    // While nothing has been set, every display's text is empty without a lookup.
    if (m_states.isEmpty())
        return {};
    const auto found = m_states.constFind(mac.toByteArray());
    return found == m_states.cend() ? QString() : stateText(found->state, found->details);
}

QString DisplayStates::stateText(State state, const QString &details)
{
    switch (state) {
    case State::AwaitingConfirmation:
        return tr("等待确认…");
    case State::Confirmed:
        return tr("已确认");
    case State::AnsweredOther:
        return tr("应答值不符：%1").arg(details);
    case State::NoAnswer:
        return tr("未应答");
    case State::OutOfReach:
        // Without details, for want of a drop reason or a target, the shorter sentence without a
        // colon is shown.
        return details.isEmpty() ? tr("已发送，本机收不到其应答")
                                 : tr("已发送，本机收不到其应答：%1").arg(details);
    case State::Refused:
        return tr("已拒绝：%1").arg(details);
    case State::Cancelled:
        return tr("已取消");
    case State::AwaitingRestart:
        return tr("等待重启…");
    case State::Restarted:
        return tr("已重启");
    case State::NotRestarted:
        return tr("未见重启");
    }
    return {};
}

QString DisplayStates::outOfReachReason(const ReversePathDrop &drop, const DisplayRecord &target)
{
    const QString address = addressText(target.ip);
    const QString interface = QString::fromLocal8Bit(drop.interfaceName);
    // noRoute picks the wording: with no route only the dropping interface is named; otherwise the
    // route's own interface is named as well.
    const QString why =
        drop.noRoute ? tr("本机没有通往 %1 的路由，网卡 %2 的反向路径过滤丢弃其应答").arg(address, interface)
                     : tr("本机通往 %1 的路由走网卡 %3，网卡 %2 的严格反向路径过滤丢弃其应答")
                           .arg(address, interface, QString::fromLocal8Bit(drop.otherInterface));
    return tr("%1。修复（需要 root，网卡断开前有效）：%2").arg(why, outOfReachFix(drop, target));
}

QString DisplayStates::differences(const DisplayRecord &reported, const DisplayRecord &target)
{
    // Each flag set in the result adds one part, in the order IP, mask, gateway, DHCP, name,
    // joined by a Chinese comma. For example, Ip and Dhcp flagged with DHCP unreported give "IP地址
    // <its address>，DHCP 关闭".
    const ReportedValues differing = valuesNotShown(reported, target);
    QStringList texts;
    if (differing & ReportedValue::Ip)
        texts.append(tr("IP地址 %1").arg(addressText(reported.ip)));
    if (differing & ReportedValue::Mask)
        texts.append(tr("子网掩码 %1").arg(addressText(reported.mask)));
    if (differing & ReportedValue::Gateway)
        texts.append(tr("网关 %1").arg(addressText(reported.gateway)));
    if (differing & ReportedValue::Dhcp)
        texts.append(reported.dhcp.value_or(false) ? tr("DHCP 开启") : tr("DHCP 关闭"));
    if (differing & ReportedValue::Name)
        texts.append(tr("名称 %1").arg(Cp936::decode(reported.name)));
    return texts.join(tr("，"));
}

} // namespace quenvo
