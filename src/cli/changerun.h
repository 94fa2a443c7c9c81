#pragma once

#include "cli/changeoptions.h"
#include "cli/interruption.h"
#include "commissioning/changelog.h"
#include "commissioning/changeservice.h"
#include "commissioning/displaysearch.h"

#include <QObject>
#include <QTimer>

namespace quenvo::cli {

// What set and apply do, on the change service: search, check every change, show the
// checks (apply) or refuse (set), send and confirm, print one line per display and a summary.
// SIGINT, SIGTERM or SIGHUP stop the sending; what was sent gets at most InterruptWaitMs to
// confirm (a second signal: none), and every outcome is still logged and summed up.
class ChangeRun final : public QObject
{
    Q_OBJECT

public:
    enum class Style
    {
        Set,   // one display, one line
        Apply, // a plan: the check table first, a progress line per display, a summary
    };
    static constexpr int InterruptWaitMs = 3000;

    ChangeRun(UdpEndpoint &endpoint, const ChangeOptions &options, const QList<DisplayChange> &changes,
              Style style, bool dryRun);
    Q_DISABLE_COPY_MOVE(ChangeRun)

    // Opens the change log (not for a dry run); the reason when it cannot.
    ChangeLogOutcome openLog();
    // Runs to the end and gives the exit status.
    int exec();

private:
    void searched();
    void printChecks(const QList<CheckedChange> &changes);
    void printOutcome(const ChangeOutcome &outcome);
    void summarize();
    void interrupt(int signal, int count);
    void end(int status);

    UdpEndpoint &m_endpoint;
    const ChangeOptions m_options;
    const QList<DisplayChange> m_changes;
    const Style m_style;
    const bool m_dryRun;
    ChangeLog m_log;
    DisplaySearch m_search;
    ChangeService m_service;
    Interruption m_interruption;
    QTimer m_interruptWait;

    QHash<QByteArray, qsizetype> m_indexOfMac;
    int m_printed = 0;
    int m_sent = 0;
    int m_succeeded = 0;
    int m_cancelled = 0;
    QStringList m_failures;
    bool m_ended = false;
    bool m_logFailed = false;
};

} // namespace quenvo::cli
