#pragma once

#include "commissioning/changecheck.h"
#include "commissioning/changelog.h"
#include "commissioning/changeoutcome.h"
#include "devicelink/socketerror.h"
#include "devicelink/udpendpoint.h"
#include "devicelist/displayrecord.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>

#include <optional>

namespace quenvo {

// How fast a run sends and how long it waits. Tests shorten these.
struct ChangeTiming
{
    int paceIntervalMs = 10;      // requests leave in small groups this far apart...
    int requestsPerPace = 10;     // ...of at most this many, so 1,000 take about a second
    int roundIntervalMs = 1000;   // a shared search round this often while anything waits
    int confirmTimeoutMs = 30000; // after its request a display has this long to confirm; 0: not confirmed
};

// Counts of one run, for tests and benchmarks.
struct ChangeCounters
{
    qint64 datagramsSeen = 0;  // every datagram that arrived while the run waited
    qint64 repliesDecoded = 0; // those whose header named a waiting display and were decoded
    int roundsSent = 0;        // shared search rounds
};

// Changes and restarts of many displays at once, confirmed with shared search rounds,
// driven by the endpoint's signals and timers alone (no event loop of its own). The one
// service the window and the command line both use.
//
// A run: every change is checked with checkChanges() (refused ones end at once), the rest
// leave paced, each preceded by a "sent" line in the change log; from the first request on,
// a search round goes out every roundIntervalMs to every display at once. A reply counts
// for a display only when it arrived after a round that was sent after the display's own
// request, so a reply from before the change never confirms it. Replies are matched on the
// MAC in the frame header against the waiting displays before anything is decoded. A
// display ends when its reply shows the target (Confirmed), or after confirmTimeoutMs
// (AnsweredOther with its last report, or NoAnswer). A restart ends Restarted once the
// display has missed a round after its request and then answered one.
class ChangeService final : public QObject
{
    Q_OBJECT

public:
    // `log` may be null (nothing logged); it must outlive the service.
    explicit ChangeService(UdpEndpoint &endpoint, ChangeLog *log = nullptr, QObject *parent = nullptr);
    ~ChangeService() override;
    Q_DISABLE_COPY_MOVE(ChangeService)

    void setTiming(const ChangeTiming &timing) { m_timing = timing; }
    const ChangeTiming &timing() const { return m_timing; }

    // Starts a run of changes against what the last search listed; false (nothing done)
    // while another run is going on. Refused changes get their outcome (and log line) from
    // the event loop right after this returns, like every other outcome.
    bool applyChanges(const QList<DisplayRecord> &listed, const QList<DisplayChange> &changes,
                      const CheckOptions &options);
    // Starts a run of restarts. `listed` names the displays' current values for the log; a
    // MAC no listed display has is still sent its request.
    bool restartDisplays(const QList<DisplayRecord> &listed, const QList<QByteArray> &macs);

    // Sends nothing more: every change not yet sent ends Cancelled; what was sent is still
    // confirmed.
    void cancel();
    // Ends the run now: cancels what was not sent, and every display still waiting gets the
    // outcome its replies so far give (AnsweredOther or NoAnswer; a restart NotRestarted or
    // NoAnswer). For a second interruption, which must not wait.
    void finishNow();

    bool isRunning() const { return m_running; }
    // The checked changes of the current or last run, in the order given.
    const QList<CheckedChange> &checkedChanges() const { return m_checked; }
    const ChangeCounters &counters() const { return m_counters; }

signals:
    // A request for this display has just left (its "sent" line is already in the log).
    void requestSent(const QByteArray &mac);
    // `sent` of `toSend` requests out, `finished` of `total` displays have their outcome.
    void progress(int sent, int toSend, int finished, int total);
    // Once per display of the run, refused and cancelled ones included.
    void outcomeReady(const ChangeOutcome &outcome);
    // After the last outcome; the run is over.
    void finished();
    // The change log could not be written; the run goes on.
    void logFailed(const ChangeLogFailure &failure);

private:
    // One display of the run, from its check to its outcome.
    struct Pending
    {
        enum class State
        {
            Settled,         // nothing to send: refused, or it reports its target already
            ToSend,          // its request waits for its turn
            AwaitingTarget,  // its change left: waits for a round's answer that shows the target
            AwaitingSilence, // its restart left: waits for a round it leaves unanswered
            AwaitingReturn,  // restarting: left a round unanswered, waits for it to answer again
            Concluded,       // has its outcome
        };

        Pending(QByteArray mac, State state) : mac(std::move(mac)), state(state) {}

        QByteArray mac;
        State state;
        qsizetype firstRound = -1;             // the first round sent after its request
        qint64 deadlineMs = 0;                 // on m_clock
        qsizetype lastAnsweredRound = -1;      // AwaitingSilence: the last round it answered
        std::optional<DisplayRecord> reported; // its last reply after the request

        // Its request left and it has no outcome yet.
        bool waiting() const
        {
            return state == State::AwaitingTarget || state == State::AwaitingSilence ||
                   state == State::AwaitingReturn;
        }
        // The outcome its replies so far give, when it is awaited no longer.
        ChangeOutcome::Kind outcomeSoFar() const;
    };
    void startRun();
    void concludeSettled(quint64 run);
    void sendNextGroup();
    void sendRound();
    void receive(DatagramBatch batch);
    void takeReply(const ReceivedDatagram &datagram);
    void conclude(qsizetype index, ChangeOutcome::Kind kind, std::optional<SocketFailure> failure = {});
    void finishIfDone();
    void expireWaiting(bool all);
    void logLine(const QString &line);

    UdpEndpoint &m_endpoint;
    ChangeLog *m_log = nullptr;
    ChangeTiming m_timing;
    bool m_running = false;
    bool m_restartRun = false;
    bool m_cancelled = false;
    quint64 m_run = 0; // counts runs, so a step posted for one never acts on the next

    QList<CheckedChange> m_checked;
    QList<Pending> m_pending;                 // one per display of the run
    QHash<quint64, qsizetype> m_waitingByMac; // sent, not yet concluded: the MAC as a number
    qsizetype m_nextToSend = 0;
    int m_sentCount = 0;
    int m_toSendCount = 0;
    int m_finishedCount = 0;
    ChangeCounters m_counters;

    QTimer m_paceTimer;
    QTimer m_roundTimer;
    QElapsedTimer m_clock;
    // Arrival clock of every round sent, in order.
    QList<qint64> m_roundSentNs;
    QMetaObject::Connection m_received;
};

} // namespace quenvo
