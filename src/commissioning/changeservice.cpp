/*
 * Sends checked setting changes, or restart requests, to displays over UDP and turns their later
 * search replies into one outcome each. applyChanges or restartDisplays fills m_checked and
 * m_pending, matched by index, then startRun defers the work to the event loop. From there
 * sendNextGroup sends a group of requests per pace tick, sendRound sends a search each round tick,
 * receive matches replies to waiting displays by MAC and by the round they answer, and
 * expireWaiting ends those past their deadline. conclude gives each entry one outcome, logs and
 * emits it, and finishIfDone ends the run once every entry has one. While a run goes on, a new one
 * is refused.
 */
#include "commissioning/changeservice.h"

#include "commissioning/changelog.h"
#include "commissioning/outofreach.h"
#include "devicelink/codepage936.h"
#include "devicelink/datagramsocket.h"
#include "devicelink/deviceframe.h"
#include "devicelink/messages.h"
#include "devicelink/searchreply.h"
#include "devicelink/udpendpoint.h"

#include <QDateTime>

namespace quenvo {

namespace {

// The six MAC bytes as one number: a waiting display is found without building a byte array.
quint64 macKey(QByteArrayView mac)
{
    // Each byte is shifted in after the ones before it, so six bytes fill 48 bits and distinct
    // MACs give distinct keys: 00-1A-2B-3C-4D-5E gives 0x001A2B3C4D5E.
    quint64 key = 0;
    for (char byte : mac)
        key = key << 8 | quint8(byte);
    return key;
}

QString addressText(const std::optional<Ipv4Address> &address, const QString &none = {})
{
    // none defaults to empty, so an absent IP or mask goes into the request as an empty string.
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

ChangeService::Pending ChangeService::pendingFor(const QByteArray &mac, bool toSend)
{
    // Every other field keeps its default: not sent, not waiting, not concluded.
    Pending pending;
    pending.mac = mac;
    pending.toSend = toSend;
    return pending;
}

// Also covers sent-out-of-reach, the kind conclude gives a NoAnswer whose target this computer
// cannot hear.
QString ChangeOutcome::keyword(Kind kind)
{
    switch (kind) {
    case Kind::Confirmed:
        return QStringLiteral("confirmed");
    case Kind::AnsweredOther:
        return QStringLiteral("answered-other");
    case Kind::NoAnswer:
        return QStringLiteral("no-answer");
    case Kind::Refused:
        return QStringLiteral("refused");
    case Kind::Cancelled:
        return QStringLiteral("cancelled");
    case Kind::SendFailed:
        return QStringLiteral("send-failed");
    case Kind::Restarted:
        return QStringLiteral("restarted");
    case Kind::NotRestarted:
        return QStringLiteral("not-restarted");
    case Kind::SentUnconfirmed:
        return QStringLiteral("sent-unconfirmed");
    case Kind::SentOutOfReach:
        return QStringLiteral("sent-out-of-reach");
    }
    return {};
}

ChangeService::ChangeService(UdpEndpoint &endpoint, ChangeLog *log, QObject *parent)
    : QObject(parent), m_endpoint(endpoint), m_log(log), m_answersDropped(addressOutOfReach)
{
    connect(&m_paceTimer, &QTimer::timeout, this, &ChangeService::sendNextGroup);
    connect(&m_roundTimer, &QTimer::timeout, this, &ChangeService::sendRound);
}

ChangeService::~ChangeService() = default;

bool ChangeService::applyChanges(const QList<DisplayRecord> &listed, const QList<DisplayChange> &changes,
                                 const CheckOptions &options)
{
    // A run in progress is never replaced; false tells the caller nothing started.
    if (m_running)
        return false;
    m_restartRun = false;
    m_checked = checkChanges(listed, changes, options);
    m_pending.clear();
    m_pending.reserve(m_checked.size());
    for (const CheckedChange &checked : std::as_const(m_checked))
        m_pending.append(pendingFor(checked.change.mac, checked.maySend() && checked.changesSomething()));
    startRun();
    return true;
}

bool ChangeService::restartDisplays(const QList<DisplayRecord> &listed, const QList<QByteArray> &macs)
{
    if (m_running)
        return false;
    m_restartRun = true;
    // insert replaces, so the last listed record of a MAC wins.
    QHash<QByteArray, DisplayRecord> currentByMac;
    for (const DisplayRecord &record : listed)
        currentByMac.insert(record.mac, record);
    m_checked.clear();
    m_pending.clear();
    QSet<QByteArray> named;
    for (const QByteArray &mac : macs) {
        // A MAC named twice is restarted once; every named MAC is sent a restart, listed or not.
        if (named.contains(mac))
            continue;
        named.insert(mac);
        CheckedChange checked;
        checked.change.mac = mac;
        if (const auto found = currentByMac.constFind(mac); found != currentByMac.cend())
            checked.current = *found;
        // The target is the current record, so the log describes the display as it was; an
        // unlisted MAC gets an empty record with only its MAC.
        checked.target = checked.current.value_or(DisplayRecord{});
        checked.target.mac = mac;
        m_checked.append(checked);
        m_pending.append(pendingFor(mac, true));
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
    // The number of requests to send, for progress.
    m_toSendCount =
        int(std::count_if(m_pending.cbegin(), m_pending.cend(), [](const Pending &p) { return p.toSend; }));
    m_counters = {};
    m_roundSentNs.clear();
    m_waitingByMac.clear();
    m_clock.start();
    // Replies are received only during a run; finishIfDone disconnects this.
    m_received = connect(&m_endpoint, &UdpEndpoint::datagramReceived, this, &ChangeService::receive);
    // Every outcome reaches the caller from the event loop, after it has connected to it.
    const quint64 run = ++m_run;
    QTimer::singleShot(0, this, [this, run] {
        if (run != m_run || !m_running)
            return;
        // Refused and unchanged entries get their outcomes before any request leaves.
        concludeUnsent(run);
        if (m_toSendCount > 0 && !m_cancelled) {
            sendNextGroup();
            // sendNextGroup may already have sent everything; the pace timer starts only when
            // requests remain.
            if (m_running && m_nextToSend < m_pending.size())
                m_paceTimer.start(m_timing.paceIntervalMs);
        }
        // A run with nothing to send finishes here.
        finishIfDone();
    });
}

void ChangeService::concludeUnsent(quint64 run)
{
    // The loop stops as soon as the run number changes, so it never concludes entries of another
    // run.
    for (qsizetype i = 0; i < m_pending.size() && run == m_run; ++i) {
        if (m_pending[i].toSend || m_pending[i].sent || m_pending[i].concluded)
            continue;
        // An entry that is not to be sent either failed its check (Refused) or already shows its
        // target (Confirmed with sent false).
        conclude(i, m_checked[i].maySend() ? ChangeOutcome::Kind::Confirmed : ChangeOutcome::Kind::Refused);
    }
}

void ChangeService::sendNextGroup()
{
    int sentNow = 0;
    // At least one request per tick, so a requestsPerPace of 0 or less still moves on.
    const int groupSize = std::max(1, m_timing.requestsPerPace);
    while (m_nextToSend < m_pending.size() && sentNow < groupSize && !m_cancelled) {
        const qsizetype index = m_nextToSend++;
        Pending &pending = m_pending[index];
        // Entries skipped here do not count against the group size.
        if (!pending.toSend || pending.concluded)
            continue;
        const CheckedChange &checked = m_checked[index];
        const QDateTime now = QDateTime::currentDateTime();
        // The line is written before the request leaves: whatever happens next, the log
        // knows that this display may have taken the change.
        logLine(m_restartRun ? restartLogLine(now, pending.mac, QStringLiteral("restart-sent"))
                             : sentLogLine(now, checked));
        const QByteArray text =
            m_restartRun ? restartRequestText() : setParametersText(requestSettings(checked.target));
        // Cleared before sending, so a failed send is never tried again.
        pending.toSend = false;
        ++sentNow;
        // A failed send concludes as SendFailed with the socket's reason, and the loop goes on to
        // the next entry.
        if (const SocketOutcome sent = m_endpoint.sendDatagram(buildDeviceFrame(pending.mac, text)); !sent) {
            pendingFailure(index, sent.failure());
            continue;
        }
        pending.sent = true;
        ++m_sentCount;
        emit requestSent(pending.mac);
        // With no confirm timeout a request is concluded at once, without waiting for a reply.
        if (m_timing.confirmTimeoutMs <= 0) {
            conclude(index, ChangeOutcome::Kind::SentUnconfirmed);
            continue;
        }
        pending.waiting = true;
        // The index the next search round will take: only replies to rounds sent after this
        // request count.
        pending.firstRound = m_roundSentNs.size();
        pending.deadlineMs = m_clock.elapsed() + m_timing.confirmTimeoutMs;
        m_waitingByMac.insert(macKey(pending.mac), index);
        emit progress(m_sentCount, m_toSendCount, m_finishedCount, int(m_pending.size()));
        // The round timer starts with the first waiting display and runs until the run ends.
        if (!m_roundTimer.isActive())
            m_roundTimer.start(m_timing.roundIntervalMs);
    }
    if (m_nextToSend >= m_pending.size())
        m_paceTimer.stop();
    finishIfDone();
}

void ChangeService::pendingFailure(qsizetype index, const SocketFailure &failure)
{
    // Kept by index for conclude to attach; finishIfDone clears the table.
    m_failures.insert(index, failure);
    conclude(index, ChangeOutcome::Kind::SendFailed);
}

void ChangeService::sendRound()
{
    // Deadlines are checked first; if that ended the run, no further round is sent.
    expireWaiting(false);
    if (!m_running)
        return;
    const qsizetype round = m_roundSentNs.size();
    // A restart counts as restarting once it left a round after its request unanswered.
    if (m_restartRun && round > 0) {
        for (qsizetype index : std::as_const(m_waitingByMac)) {
            Pending &pending = m_pending[index];
            // With firstRound 2, at the tick that sends round 4, a display whose last answer was
            // to round 2 missed round 3 and is marked; one that answered round 3 is not.
            if (pending.firstRound <= round - 1 && pending.lastAnsweredRound < round - 1)
                pending.missedRound = true;
        }
    }
    // The send time is taken on the clock of arrival times, so receive can tell which round a
    // reply followed.
    m_roundSentNs.append(DatagramSocket::arrivalClockNs());
    ++m_counters.roundsSent;
    // A round that cannot be sent is tried again at the next tick; the deadline still holds.
    m_endpoint.sendDatagram(searchRequestFrame());
}

void ChangeService::receive(const QByteArray &datagram)
{
    ++m_counters.datagramsSeen;
    const QByteArrayView mac = DeviceFrame::macBytes(datagram);
    // A datagram without a full MAC is ignored.
    if (mac.size() != DeviceFrame::MacSize)
        return;
    const auto found = m_waitingByMac.constFind(macKey(mac));
    if (found == m_waitingByMac.cend())
        return;
    // The round this reply answers: the last one sent before it arrived. One that arrived
    // before any round after the display's request says nothing of the request.
    const qint64 arrival = m_endpoint.deliveringArrivalNs();
    // Rounds sent at 100, 200 and 300 and a reply arriving at 250 walk back from round 2 to round
    // 1; a reply arriving exactly at a round's send time counts for the round before.
    qsizetype round = m_roundSentNs.size() - 1;
    while (round >= 0 && m_roundSentNs[round] >= arrival)
        --round;
    const qsizetype index = *found;
    Pending &pending = m_pending[index];
    if (round < pending.firstRound)
        return;
    ++m_counters.repliesDecoded;
    std::optional<SearchReply> reply = parseSearchReply(datagram);
    // An unreadable reply is ignored and the display keeps waiting.
    if (!reply)
        return;
    // The last report is kept even when it does not match, so an expiry can conclude AnsweredOther
    // with it.
    pending.reported = displayRecord(*reply);
    if (m_restartRun) {
        // A display that missed a round and then answers has restarted; until it misses one, each
        // answer only raises lastAnsweredRound.
        if (pending.missedRound)
            conclude(index, ChangeOutcome::Kind::Restarted);
        else
            pending.lastAnsweredRound = std::max(pending.lastAnsweredRound, round);
    } else if (reportShows(*pending.reported, m_checked[index].target)) {
        conclude(index, ChangeOutcome::Kind::Confirmed);
    }
    finishIfDone();
}

void ChangeService::conclude(qsizetype index, ChangeOutcome::Kind kind)
{
    Pending &pending = m_pending[index];
    // Later calls for an entry already concluded do nothing, so counts, log and signals see it
    // once.
    if (pending.concluded)
        return;
    pending.concluded = true;
    if (pending.waiting) {
        pending.waiting = false;
        // Removed from the map so later replies from its MAC are ignored.
        m_waitingByMac.remove(macKey(pending.mac));
    }
    ChangeOutcome outcome;
    outcome.mac = pending.mac;
    outcome.kind = kind;
    outcome.restart = m_restartRun;
    outcome.sent = pending.sent;
    outcome.reported = pending.reported;
    // A display moved where this computer's filter drops its answers is not a silent one.
    if (kind == ChangeOutcome::Kind::NoAnswer && !m_restartRun && m_checked[index].target.ip) {
        outcome.outOfReach = m_answersDropped(*m_checked[index].target.ip);
        if (outcome.outOfReach)
            outcome.kind = kind = ChangeOutcome::Kind::SentOutOfReach;
    }
    if (kind == ChangeOutcome::Kind::Refused) {
        // Only problems that block are reported; overridden ones were let through.
        for (const ChangeProblem &problem : std::as_const(m_checked[index].problems)) {
            if (problem.blocks())
                outcome.problems.append(problem);
        }
    }
    if (const auto failure = m_failures.constFind(index); failure != m_failures.cend())
        outcome.failure = *failure;
    const QDateTime now = QDateTime::currentDateTime();
    if (m_restartRun) {
        // A restart's line carries details only when its send failed.
        logLine(restartLogLine(now, pending.mac, ChangeOutcome::keyword(kind),
                               outcome.failure ? socketFailureText(*outcome.failure) : QString()));
    } else {
        logLine(outcomeLogLine(now, m_checked[index], outcome));
    }
    // finishIfDone compares this count with the number of entries.
    ++m_finishedCount;
    emit outcomeReady(outcome);
    emit progress(m_sentCount, m_toSendCount, m_finishedCount, int(m_pending.size()));
}

void ChangeService::expireWaiting(bool all)
{
    // Indexes are gathered first because conclude removes entries from m_waitingByMac, which this
    // loop walks.
    const qint64 now = m_clock.elapsed();
    QList<qsizetype> expired;
    for (qsizetype index : std::as_const(m_waitingByMac)) {
        if (all || m_pending[index].deadlineMs <= now)
            expired.append(index);
    }
    // Sorting makes outcomes leave in list order rather than the hash's order.
    std::sort(expired.begin(), expired.end());
    for (qsizetype index : std::as_const(expired)) {
        const Pending &pending = m_pending[index];
        ChangeOutcome::Kind kind = ChangeOutcome::Kind::NoAnswer;
        if (m_restartRun) {
            // A restart that answered at least one round and never missed one did not restart; one
            // that never answered stays NoAnswer.
            if (pending.lastAnsweredRound >= 0 && !pending.missedRound)
                kind = ChangeOutcome::Kind::NotRestarted;
        } else if (pending.reported) {
            kind = ChangeOutcome::Kind::AnsweredOther;
        }
        conclude(index, kind);
    }
    finishIfDone();
}

void ChangeService::cancel()
{
    // A second cancel, or one outside a run, does nothing.
    if (!m_running || m_cancelled)
        return;
    m_cancelled = true;
    m_paceTimer.stop();
    for (qsizetype index = 0; index < m_pending.size(); ++index) {
        Pending &pending = m_pending[index];
        // Only requests not yet sent are cancelled; sent ones keep waiting for a reply or their
        // deadline.
        if (pending.toSend && !pending.concluded) {
            pending.toSend = false;
            conclude(index, ChangeOutcome::Kind::Cancelled);
        }
    }
    finishIfDone();
}

void ChangeService::finishNow()
{
    if (!m_running)
        return;
    // cancel can already end the run when nothing was waiting; otherwise every waiting display is
    // concluded at once with what it reported so far.
    cancel();
    if (m_running)
        expireWaiting(true);
    // Refused and unchanged displays of a run that has not reached the event loop yet.
    concludeUnsent(m_run);
    finishIfDone();
}

void ChangeService::finishIfDone()
{
    // The run ends only once every entry has an outcome; with m_running false, later calls do
    // nothing.
    if (!m_running || m_finishedCount < m_pending.size())
        return;
    m_running = false;
    m_paceTimer.stop();
    m_roundTimer.stop();
    disconnect(m_received);
    // Cleared so the next run's indexes cannot pick up an old failure.
    m_failures.clear();
    emit finished();
}

void ChangeService::logLine(const QString &line)
{
    // Without a log nothing is written and nothing is reported.
    if (!m_log)
        return;
    // A line that was not written is reported through logFailed; the run goes on.
    if (const ChangeLogOutcome appended = m_log->append(line); !appended)
        emit logFailed(appended.failure());
}

} // namespace quenvo
