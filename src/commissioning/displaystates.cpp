#include "commissioning/displaystates.h"

#include "commissioning/changecheck.h"
#include "commissioning/problemwording.h"
#include "devicelink/codepage936.h"

#include <QStringList>

namespace quenvo {

namespace {

QString addressText(const std::optional<Ipv4Address> &address)
{
    return address ? address->toString() : QStringLiteral("—");
}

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
    return State::NoAnswer;
}

} // namespace

void DisplayStates::setAwaiting(const QByteArray &mac, bool restart)
{
    m_states.insert(mac, {restart ? State::AwaitingRestart : State::AwaitingConfirmation, {}});
}

void DisplayStates::setOutcome(const ChangeOutcome &outcome, const std::optional<DisplayRecord> &target)
{
    Entry entry{stateOf(outcome.kind), {}};
    switch (outcome.kind) {
    case ChangeOutcome::Kind::AnsweredOther:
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
    case ChangeOutcome::Kind::SendFailed:
        entry.details =
            tr("发送失败（%1）").arg(outcome.failure ? socketFailureText(*outcome.failure) : QString());
        break;
    default:
        break;
    }
    m_states.insert(outcome.mac, entry);
}

void DisplayStates::setNotSent(const QByteArray &mac, const QString &problems)
{
    m_states.insert(mac, {State::NotSent, problems});
}

std::optional<DisplayStates::State> DisplayStates::state(QByteArrayView mac) const
{
    const auto found = m_states.constFind(mac.toByteArray());
    if (found == m_states.cend())
        return std::nullopt;
    return found->state;
}

bool DisplayStates::isUnconfirmed(QByteArrayView mac) const
{
    switch (state(mac).value_or(State::Confirmed)) {
    case State::AwaitingConfirmation: // not ended yet
    case State::AwaitingRestart:
    case State::Confirmed:
    case State::Restarted:
        return false;
    case State::AnsweredOther:
    case State::NoAnswer:
    case State::Refused:
    case State::Cancelled:
    case State::NotRestarted:
    case State::NotSent:
        break;
    }
    return true;
}

QString DisplayStates::text(QByteArrayView mac) const
{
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
    case State::NotSent:
        return details.isEmpty() ? tr("未发送") : tr("未发送：%1").arg(details);
    }
    return {};
}

QString DisplayStates::differences(const DisplayRecord &reported, const DisplayRecord &target)
{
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
