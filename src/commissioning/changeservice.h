#pragma once

#include "commissioning/changecheck.h"
#include "commissioning/changelog.h"
#include "devicelink/reversepathfilter.h"
#include "devicelink/socketerror.h"
#include "devicelist/displayrecord.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

namespace quenvo {

class UdpEndpoint;

// How one display's change or restart ended.
struct ChangeOutcome
{
    enum class Kind
    {
        // A change of settings.
        Confirmed,     // the display reports the new values (or did already: `sent` false)
        AnsweredOther, // it answered after the request, with other values: `reported`
        NoAnswer,      // it answered no round after the request in time (also for a restart)
        Refused,       // a problem blocked it: `problems`; nothing sent
        Cancelled,     // the run was cancelled before it was sent
        SendFailed,    // the request could not be sent: `failure`

        // A restart.
        Restarted,    // it missed a round after the request, then answered again
        NotRestarted, // it answered every round after the request: it did not restart

        // Either.
        SentUnconfirmed, // sent, and not to be confirmed (confirmTimeoutMs 0)

        // A change sent and not confirmed, whose new address this computer's routes and
        // reverse-path filter keep it from hearing: `outOfReach` says why.
        SentOutOfReach,
    };

    QByteArray mac;
    Kind kind = Kind::NoAnswer;
    bool restart = false;                  // the outcome of a restart request
    bool sent = false;                     // a request left for it
    std::optional<DisplayRecord> reported; // its last report after the request, if any
    QList<ChangeProblem> problems;         // Refused: every blocking problem
    std::optional<SocketFailure> failure;  // SendFailed: why
    // SentOutOfReach: the interface that drops its answers, and why.
    std::optional<ReversePathDrop> outOfReach;

    // A fixed English keyword, e.g. "confirmed", "answered-other", for the change log.
    static QString keyword(Kind kind);
    bool succeeded() const { return kind == Kind::Confirmed || kind == Kind::Restarted; }
};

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
    // Why this computer cannot hear a display at an address, asked of a change that got no
    // answer; by default addressOutOfReach().
    using ReachRule = std::function<std::optional<ReversePathDrop>(Ipv4Address)>;
    void setReachRule(ReachRule rule) { m_answersDropped = std::move(rule); }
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
    // One display of the run.
    struct Pending
    {
        QByteArray mac;
        bool toSend = false;  // to be sent: not refused, not showing its target already
        bool sent = false;    // its request left
        bool waiting = false; // sent, no outcome yet
        bool concluded = false;
        qsizetype firstRound = -1;             // the first round sent after its request
        qint64 deadlineMs = 0;                 // on m_clock
        qsizetype lastAnsweredRound = -1;      // restart: the last round it answered
        bool missedRound = false;              // restart: a round after the request went unanswered
        std::optional<DisplayRecord> reported; // its last reply after the request
    };
    static Pending pendingFor(const QByteArray &mac, bool toSend);
    void startRun();
    void concludeUnsent(quint64 run);
    void sendNextGroup();
    void pendingFailure(qsizetype index, const SocketFailure &failure);
    void sendRound();
    void receive(const QByteArray &datagram);
    void conclude(qsizetype index, ChangeOutcome::Kind kind);
    void finishIfDone();
    void expireWaiting(bool all);
    void logLine(const QString &line);

    UdpEndpoint &m_endpoint;
    ChangeLog *m_log = nullptr;
    ChangeTiming m_timing;
    ReachRule m_answersDropped;
    bool m_running = false;
    bool m_restartRun = false;
    bool m_cancelled = false;
    quint64 m_run = 0; // counts runs, so a step posted for one never acts on the next

    QList<CheckedChange> m_checked;
    QList<Pending> m_pending; // one per display of the run
    QHash<quint64, qsizetype> m_waitingByMac;
    QHash<qsizetype, SocketFailure>
        m_failures; // SendFailed: why // sent, not yet concluded: the MAC as a number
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
