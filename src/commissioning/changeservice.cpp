#include "commissioning/changeservice.h"

#include "commissioning/changelog.h"
#include "devicelink/codepage936.h"
#include "devicelink/datagramsocket.h"
#include "devicelink/deviceframe.h"
#include "devicelink/messages.h"
#include "devicelink/searchreply.h"
#include "devicelink/udpendpoint.h"
#include "ipaddress/macaddress.h"

#include <QDateTime>

#include <algorithm>

namespace quenvo {

namespace {

QString addressText(const std::optional<Ipv4Address> &address, const QString &none = {})
{
    return address ? address->toString() : none;
}

// The request that gives a display its target. A value the display reported as no address
// is sent as it would be read back: empty.
NetworkSettings requestSettings(const DisplayRecord &target)
{
    return {Cp936::decode(target.name), addressText(target.ip), addressText(target.mask),
            addressText(target.gateway, QStringLiteral("0.0.0.0")), target.dhcp.value_or(false)};
}

} // namespace

ChangeOutcome::Kind ChangeService::Pending::outcomeSoFar() const
{
    switch (state) {
    case State::AwaitingTarget:
        return reported ? ChangeOutcome::Kind::AnsweredOther : ChangeOutcome::Kind::NoAnswer;
    case State::AwaitingSilence:
        // It answered every round after its request: it did not restart.
        return lastAnsweredRound >= 0 ? ChangeOutcome::Kind::NotRestarted : ChangeOutcome::Kind::NoAnswer;
    default:
        return ChangeOutcome::Kind::NoAnswer;
    }
}

ChangeService::ChangeService(UdpEndpoint &endpoint, ChangeLog *log, QObject *parent)
    : QObject(parent), m_endpoint(endpoint), m_log(log)
{
    connect(&m_paceTimer, &QTimer::timeout, this, &ChangeService::sendNextGroup);
    connect(&m_roundTimer, &QTimer::timeout, this, &ChangeService::sendRound);
}

ChangeService::~ChangeService() = default;

bool ChangeService::applyChanges(const QList<DisplayRecord> &listed, const QList<DisplayChange> &changes,
                                 const CheckOptions &options)
{
    if (m_running)
        return false;
    m_restartRun = false;
    m_checked = checkChanges(listed, changes, options);
    m_pending.clear();
    m_pending.reserve(m_checked.size());
    for (const CheckedChange &checked : std::as_const(m_checked)) {
        const bool toSend = checked.maySend() && checked.changesSomething();
        m_pending.append(
            Pending(checked.change.mac, toSend ? Pending::State::ToSend : Pending::State::Settled));
    }
    startRun();
    return true;
}

bool ChangeService::restartDisplays(const QList<DisplayRecord> &listed, const QList<QByteArray> &macs)
{
    if (m_running)
        return false;
    m_restartRun = true;
    QHash<QByteArray, DisplayRecord> currentByMac;
    for (const DisplayRecord &record : listed)
        currentByMac.insert(record.mac, record);
    m_checked.clear();
    m_pending.clear();
    QSet<QByteArray> named;
    for (const QByteArray &mac : macs) {
        if (named.contains(mac))
            continue;
        named.insert(mac);
        CheckedChange checked;
        checked.change.mac = mac;
        if (const auto found = currentByMac.constFind(mac); found != currentByMac.cend())
            checked.current = *found;
        checked.target = checked.current.value_or(DisplayRecord{});
        checked.target.mac = mac;
        m_checked.append(checked);
        m_pending.append(Pending(mac, Pending::State::ToSend));
    }
    startRun();
    return true;
}

void ChangeService::startRun()
{
    m_running = true;
    m_cancelled = false;
    m_nextToSend = 0;
    m_sentCount = 0;
    m_finishedCount = 0;
    m_toSendCount = int(std::count_if(m_pending.cbegin(), m_pending.cend(),
                                      [](const Pending &p) { return p.state == Pending::State::ToSend; }));
    m_counters = {};
    m_roundSentNs.clear();
    m_waitingByMac.clear();
    m_clock.start();
    m_received = connect(&m_endpoint, &UdpEndpoint::datagramsReceived, this, &ChangeService::receive);
    // Every outcome reaches the caller from the event loop, after it has connected to it.
    const quint64 run = ++m_run;
    QTimer::singleShot(0, this, [this, run] {
        if (run != m_run || !m_running)
            return;
        concludeSettled(run);
        if (m_toSendCount > 0 && !m_cancelled) {
            sendNextGroup();
            if (m_running && m_nextToSend < m_pending.size())
                m_paceTimer.start(m_timing.paceIntervalMs);
        }
        finishIfDone();
    });
}

void ChangeService::concludeSettled(quint64 run)
{
    for (qsizetype i = 0; i < m_pending.size() && run == m_run; ++i) {
        if (m_pending[i].state == Pending::State::Settled)
            conclude(i,
                     m_checked[i].maySend() ? ChangeOutcome::Kind::Confirmed : ChangeOutcome::Kind::Refused);
    }
}

void ChangeService::sendNextGroup()
{
    int sentNow = 0;
    const int groupSize = std::max(1, m_timing.requestsPerPace);
    while (m_nextToSend < m_pending.size() && sentNow < groupSize && !m_cancelled) {
        const qsizetype index = m_nextToSend++;
        Pending &pending = m_pending[index];
        if (pending.state != Pending::State::ToSend)
            continue;
        const CheckedChange &checked = m_checked[index];
        const QDateTime now = QDateTime::currentDateTime();
        // The line is written before the request leaves: whatever happens next, the log
        // knows that this display may have taken the change.
        QByteArray text;
        if (m_restartRun) {
            logLine(restartLogLine(now, pending.mac, QStringLiteral("restart-sent")));
            text = restartRequestText();
        } else {
            logLine(sentLogLine(now, checked));
            text = setParametersText(requestSettings(checked.target));
        }
        ++sentNow;
        if (const SocketOutcome sent = m_endpoint.sendDatagram(buildDeviceFrame(pending.mac, text)); !sent) {
            conclude(index, ChangeOutcome::Kind::SendFailed, sent.failure());
            continue;
        }
        // Waited for from here on, also when it is not to be confirmed: its outcome says it was sent.
        pending.state = m_restartRun ? Pending::State::AwaitingSilence : Pending::State::AwaitingTarget;
        ++m_sentCount;
        emit requestSent(pending.mac);
        if (m_timing.confirmTimeoutMs <= 0) {
            conclude(index, ChangeOutcome::Kind::SentUnconfirmed);
            continue;
        }
        pending.firstRound = m_roundSentNs.size();
        pending.deadlineMs = m_clock.elapsed() + m_timing.confirmTimeoutMs;
        m_waitingByMac.insert(MacAddress(pending.mac).key(), index);
        emit progress(m_sentCount, m_toSendCount, m_finishedCount, int(m_pending.size()));
        if (!m_roundTimer.isActive())
            m_roundTimer.start(m_timing.roundIntervalMs);
    }
    if (m_nextToSend >= m_pending.size())
        m_paceTimer.stop();
    finishIfDone();
}

void ChangeService::sendRound()
{
    expireWaiting(false);
    if (!m_running)
        return;
    const qsizetype round = m_roundSentNs.size();
    // A restart counts as restarting once it left a round after its request unanswered.
    if (round > 0) {
        for (qsizetype index : std::as_const(m_waitingByMac)) {
            Pending &pending = m_pending[index];
            if (pending.state == Pending::State::AwaitingSilence && pending.firstRound <= round - 1 &&
                pending.lastAnsweredRound < round - 1)
                pending.state = Pending::State::AwaitingReturn;
        }
    }
    m_roundSentNs.append(DatagramSocket::arrivalClockNs());
    ++m_counters.roundsSent;
    // A round that cannot be sent is tried again at the next tick; the deadline still holds.
    m_endpoint.sendDatagram(searchRequestFrame());
}

void ChangeService::receive(DatagramBatch batch)
{
    for (const ReceivedDatagram &datagram : batch)
        takeReply(datagram);
    finishIfDone();
}

void ChangeService::takeReply(const ReceivedDatagram &datagram)
{
    ++m_counters.datagramsSeen;
    const QByteArrayView mac = DeviceFrame::macBytes(datagram.data);
    if (mac.size() != DeviceFrame::MacSize)
        return;
    const auto found = m_waitingByMac.constFind(MacAddress(mac).key());
    if (found == m_waitingByMac.cend())
        return;
    // The round this reply answers: the last one sent before it arrived. One that arrived
    // before any round after the display's request says nothing of the request.
    const qsizetype round =
        std::lower_bound(m_roundSentNs.cbegin(), m_roundSentNs.cend(), datagram.arrivalNs) -
        m_roundSentNs.cbegin() - 1;
    const qsizetype index = *found;
    Pending &pending = m_pending[index];
    if (round < pending.firstRound)
        return;
    ++m_counters.repliesDecoded;
    std::optional<SearchReply> reply = parseSearchReply(datagram.data);
    if (!reply)
        return;
    pending.reported = displayRecord(*reply);
    switch (pending.state) {
    case Pending::State::AwaitingTarget:
        if (reportShows(*pending.reported, m_checked[index].target))
            conclude(index, ChangeOutcome::Kind::Confirmed);
        break;
    case Pending::State::AwaitingSilence:
        pending.lastAnsweredRound = std::max(pending.lastAnsweredRound, round);
        break;
    case Pending::State::AwaitingReturn:
        conclude(index, ChangeOutcome::Kind::Restarted);
        break;
    default:
        break;
    }
}

void ChangeService::conclude(qsizetype index, ChangeOutcome::Kind kind, std::optional<SocketFailure> failure)
{
    Pending &pending = m_pending[index];
    if (pending.state == Pending::State::Concluded)
        return;
    ChangeOutcome outcome;
    outcome.mac = pending.mac;
    outcome.kind = kind;
    outcome.restart = m_restartRun;
    outcome.sent = pending.waiting();
    outcome.reported = pending.reported;
    outcome.failure = std::move(failure);
    if (kind == ChangeOutcome::Kind::Refused) {
        for (const ChangeProblem &problem : std::as_const(m_checked[index].problems)) {
            if (problem.blocks())
                outcome.problems.append(problem);
        }
    }
    if (outcome.sent)
        m_waitingByMac.remove(MacAddress(pending.mac).key());
    pending.state = Pending::State::Concluded;
    const QDateTime now = QDateTime::currentDateTime();
    if (m_restartRun) {
        logLine(restartLogLine(now, pending.mac, ChangeOutcome::keyword(kind),
                               outcome.failure ? socketFailureText(*outcome.failure) : QString()));
    } else {
        logLine(outcomeLogLine(now, m_checked[index], outcome));
    }
    ++m_finishedCount;
    emit outcomeReady(outcome);
    emit progress(m_sentCount, m_toSendCount, m_finishedCount, int(m_pending.size()));
}

void ChangeService::expireWaiting(bool all)
{
    const qint64 now = m_clock.elapsed();
    QList<qsizetype> expired;
    for (qsizetype index : std::as_const(m_waitingByMac)) {
        if (all || m_pending[index].deadlineMs <= now)
            expired.append(index);
    }
    std::sort(expired.begin(), expired.end());
    for (qsizetype index : std::as_const(expired))
        conclude(index, m_pending[index].outcomeSoFar());
    finishIfDone();
}

void ChangeService::cancel()
{
    if (!m_running || m_cancelled)
        return;
    m_cancelled = true;
    m_paceTimer.stop();
    for (qsizetype index = 0; index < m_pending.size(); ++index) {
        if (m_pending[index].state == Pending::State::ToSend)
            conclude(index, ChangeOutcome::Kind::Cancelled);
    }
    finishIfDone();
}

void ChangeService::finishNow()
{
    if (!m_running)
        return;
    cancel();
    if (m_running)
        expireWaiting(true);
    // Refused and unchanged displays of a run that has not reached the event loop yet.
    concludeSettled(m_run);
    finishIfDone();
}

void ChangeService::finishIfDone()
{
    if (!m_running || m_finishedCount < m_pending.size())
        return;
    m_running = false;
    m_paceTimer.stop();
    m_roundTimer.stop();
    disconnect(m_received);
    emit finished();
}

void ChangeService::logLine(const QString &line)
{
    if (!m_log)
        return;
    if (const ChangeLogOutcome appended = m_log->append(line); !appended)
        emit logFailed(appended.failure());
}

} // namespace quenvo
