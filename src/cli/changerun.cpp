/*
 * Drives a set or apply run on the event loop. A first DisplaySearch learns what the displays
 * report, every planned change is checked against that, and apply prints the checks as a table. A
 * dry run stops there; otherwise the ChangeService sends and confirms. It signals each outcome,
 * which is printed as one line and counted, and then its finish, which prints the summary and sets
 * the exit status. A signal cancels what is not yet sent, and a timer bounds the wait for the
 * rest; end leaves the event loop at most once.
 */
#include "cli/changerun.h"

#include "cli/clicommon.h"
#include "cli/texttable.h"
#include "commissioning/outofreach.h"
#include "commissioning/visibletext.h"
#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "devicelist/devicecolumns.h"

#include <QCoreApplication>

#include <csignal>

namespace quenvo::cli {

namespace {

QString macString(const QByteArray &mac)
{
    return QString::fromLatin1(macText(mac));
}

QString addressText(const std::optional<Ipv4Address> &address)
{
    return address ? address->toString() : QString();
}

QString dhcpText(const std::optional<bool> &dhcp)
{
    // An unknown DHCP setting prints as an empty cell; 1 is on, 0 is off.
    return dhcp ? (*dhcp ? QStringLiteral("1") : QStringLiteral("0")) : QString();
}

// "now", or "now -> planned" where they differ; for a display that did not answer "?", or
// "? -> planned" where the change gives the value.
QString transition(const CheckedChange &checked, bool given,
                   const std::function<QString(const DisplayRecord &)> &field)
{
    const QString target = field(checked.target);
    if (!checked.current)
        return given ? QStringLiteral("? -> %1").arg(target) : QStringLiteral("?");
    const QString now = field(*checked.current);
    return now == target ? now : QStringLiteral("%1 -> %2").arg(now, target);
}

QString nameOf(const DisplayRecord &record)
{
    // The display's name is held as CP936 bytes and is decoded before visibleText.
    return visibleText(Cp936::decode(record.name));
}

QString signalName(int signal)
{
    switch (signal) {
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    }
    // Any other signal prints as its number.
    return QString::number(signal);
}

// What stands in a refused display's way, and what would let it through.
QString refusalText(const QList<ChangeProblem> &problems, const QByteArray &mac)
{
    // A lone NotListed problem is worded like an outcome with no answer, not as a refusal.
    if (problems.size() == 1 && problems.first().kind == ChangeProblem::Kind::NotListed)
        return QCoreApplication::translate("cli", "no answer from %1").arg(macString(mac));
    QStringList texts;
    bool conflict = false;
    bool unusual = false;
    bool fixed = false;
    // Each problem falls into one of three kinds: an address in use, which --allow-conflict lets
    // through; another overridable kind, which --allow-unusual lets through; or one that no option
    // lets through.
    for (const ChangeProblem &problem : problems) {
        texts.append(problem.text());
        if (problem.kind == ChangeProblem::Kind::AddressInUse)
            conflict = true;
        else if (ChangeProblem::overridable(problem.kind))
            unusual = true;
        else
            fixed = true;
    }
    QString text = QCoreApplication::translate("cli", "refused: %1").arg(texts.join(QStringLiteral("; ")));
    // The hint is given only when every problem can be overridden, since one fixed problem means
    // no option would send the change. E.g. AddressInUse plus a bad gateway gives
    // "(--allow-conflict and --allow-unusual or a force column sends it anyway)".
    if (!fixed && (conflict || unusual)) {
        QStringList options;
        if (conflict)
            options.append(QStringLiteral("--allow-conflict"));
        if (unusual)
            options.append(QStringLiteral("--allow-unusual"));
        text += u' ' + QCoreApplication::translate("cli", "(%1 or a force column sends it anyway)")
                           .arg(options.join(QStringLiteral(" and ")));
    }
    return text;
}

// Why this computer cannot hear a display at its new address, and the route that lets it.
QString outOfReachText(const ReversePathDrop &drop, const DisplayRecord &target)
{
    // A target without an IP prints as the any address.
    const QString address = target.ip.value_or(Ipv4Address::any()).toString();
    const QString interface = QString::fromLocal8Bit(drop.interfaceName);
    // noRoute picks between two cases: no route to the new address at all, or a route through
    // another interface, printed as %3, while %2 is the interface whose filter drops the answers.
    const QString why =
        drop.noRoute
            ? QCoreApplication::translate("cli",
                                          "no route leads to %1, so the reverse-path filter of %2 drops "
                                          "its answers")
                  .arg(address, interface)
            : QCoreApplication::translate("cli",
                                          "the route to %1 leaves through %3, so the strict reverse-path "
                                          "filter of %2 drops its answers")
                  .arg(address, interface, QString::fromLocal8Bit(drop.otherInterface));
    return QCoreApplication::translate("cli", "%1. Fix, as root (lasts until the interface goes down): %2")
        .arg(why, outOfReachFix(drop, target));
}

QString resultText(const ChangeOutcome &outcome, const DisplayRecord &target)
{
    using Kind = ChangeOutcome::Kind;
    // Restarted and NotRestarted fall through to an empty text.
    switch (outcome.kind) {
    case Kind::Confirmed:
        return QCoreApplication::translate("cli", "confirmed");
    case Kind::AnsweredOther:
        return QCoreApplication::translate("cli", "answered with %1")
            .arg(recordDescription(*outcome.reported));
    case Kind::NoAnswer:
        return QCoreApplication::translate("cli", "no answer from %1").arg(macString(outcome.mac));
    case Kind::Refused:
        return refusalText(outcome.problems, outcome.mac);
    case Kind::Cancelled:
        return QCoreApplication::translate("cli", "cancelled: not sent");
    case Kind::SendFailed:
        return QCoreApplication::translate("cli", "not sent: %1").arg(socketFailureLine(*outcome.failure));
    case Kind::SentUnconfirmed:
        return QCoreApplication::translate("cli", "sent, not confirmed");
    case Kind::SentOutOfReach:
        return QCoreApplication::translate("cli", "sent; this computer cannot receive its answers: %1")
            .arg(outOfReachText(*outcome.outOfReach, target));
    case Kind::Restarted:
    case Kind::NotRestarted:
        break;
    }
    return {};
}

// The dry run's word on one change: every problem, blocking or let through and by what.
QString checkStatus(const CheckedChange &checked)
{
    QStringList parts;
    QStringList refused;
    for (const ChangeProblem &problem : checked.problems) {
        // A problem that blocks goes to the refused list; one let through is shown together with
        // the override that let it through.
        if (problem.blocks())
            refused.append(problem.text());
        else
            parts.append(QCoreApplication::translate("cli", "allowed by %1: %2")
                             .arg(overrideText(problem.overriddenBy), problem.text()));
    }
    // Reach is checked only for a change that does something and has a target IP.
    if (const auto drop = checked.target.ip && checked.changesSomething()
                              ? addressOutOfReach(*checked.target.ip)
                              : std::nullopt)
        parts.append(QCoreApplication::translate("cli", "out of this computer's reach once changed: %1")
                         .arg(outOfReachText(*drop, checked.target)));
    // Refusals are put first, so they lead the status cell ahead of problems let through and any
    // reach warning.
    if (!refused.isEmpty())
        parts.prepend(
            QCoreApplication::translate("cli", "refused: %1").arg(refused.join(QStringLiteral("; "))));
    // With nothing else to say, the cell reads "ok" when values change and "no change" when the
    // display already reports the target.
    if (parts.isEmpty())
        return checked.changesSomething() ? QCoreApplication::translate("cli", "ok")
                                          : QCoreApplication::translate("cli", "no change");
    return parts.join(QStringLiteral("; "));
}

} // namespace

ChangeRun::ChangeRun(UdpEndpoint &endpoint, const ChangeOptions &options, const QList<DisplayChange> &changes,
                     Style style, bool dryRun)
    : m_endpoint(endpoint), m_options(options), m_changes(changes), m_style(style), m_dryRun(dryRun),
      m_search(endpoint), m_service(endpoint, &m_log)
{
    // Only the confirm timeout comes from the options; the other ChangeTiming values keep their
    // defaults.
    ChangeTiming timing;
    timing.confirmTimeoutMs = options.verify ? options.timeoutMs : 0;
    m_service.setTiming(timing);
    // Single shot: after the first signal the timer bounds one wait, then calls finishNow once.
    m_interruptWait.setSingleShot(true);
    // These connections chain the run: the search's finish leads to searched, each outcome to
    // printOutcome, the service's finish to summarize, a signal to interrupt, and the wait timer's
    // timeout to finishNow.
    connect(&m_search, &DisplaySearch::finished, this, &ChangeRun::searched);
    connect(&m_service, &ChangeService::outcomeReady, this, &ChangeRun::printOutcome);
    connect(&m_service, &ChangeService::finished, this, &ChangeRun::summarize);
    // A log line that cannot be written is only reported; the lambda does nothing to stop the run.
    connect(&m_service, &ChangeService::logFailed, this,
            [](const ChangeLogFailure &failure) { printLogFailure(failure); });
    connect(&m_interruption, &Interruption::interrupted, this, &ChangeRun::interrupt);
    connect(&m_interruptWait, &QTimer::timeout, &m_service, &ChangeService::finishNow);
}

ChangeLogOutcome ChangeRun::openLog()
{
    // A dry run sends nothing and so logs nothing; it succeeds without opening the log file.
    if (m_dryRun)
        return {};
    return m_log.open(m_options.logFile);
}

int ChangeRun::exec()
{
    // If the first search cannot be sent, the event loop is never entered and searchNotSent gives
    // the status.
    if (const SocketOutcome sent = m_search.start(m_options.waitMs); !sent)
        return searchNotSent(sent.failure());
    // From here the run moves on signals alone, and exec returns the status passed to end.
    return QCoreApplication::exec();
}

void ChangeRun::searched()
{
    // The search can finish after an interrupt has already ended the run; then nothing more is
    // checked or sent.
    if (m_ended)
        return;
    const QList<DisplayRecord> listed = m_search.records();
    const QList<CheckedChange> checked = checkChanges(listed, m_changes, m_options.check);
    // Each change's index is kept by its MAC, so printOutcome can look up the checked change
    // behind an outcome.
    for (qsizetype i = 0; i < checked.size(); ++i)
        m_indexOfMac.insert(checked[i].change.mac, i);
    // Only apply prints the check table; set prints just one line per outcome.
    if (m_style == Style::Apply)
        printChecks(checked);
    if (m_dryRun) {
        // refused counts the changes that may not be sent, and allowed counts those that may be
        // sent despite problems. E.g. 5 planned, one refused and one let through by
        // --allow-conflict reads "5 planned, 1 with problems, 1 let through by an override".
        const auto refused = std::count_if(checked.cbegin(), checked.cend(),
                                           [](const CheckedChange &change) { return !change.maySend(); });
        const auto allowed = std::count_if(checked.cbegin(), checked.cend(), [](const CheckedChange &change) {
            return change.maySend() && !change.problems.isEmpty();
        });
        printOut(
            QCoreApplication::translate(
                "cli", "dry run: %1 planned, %2 with problems, %3 let through by an override; nothing sent")
                .arg(checked.size())
                .arg(refused)
                .arg(allowed));
        // A dry run succeeds only when nothing would be refused.
        end(refused == 0 ? Success : NotAllDone);
        return;
    }
    // The service is given the same records, plan and check options the table was built from.
    m_service.applyChanges(listed, m_changes, m_options.check);
}

void ChangeRun::printChecks(const QList<CheckedChange> &changes)
{
    // The titles in the run's language: in Chinese the window's own.
    QList<QStringList> rows{{QCoreApplication::translate("cli", "line"), columnTitle(MacTextColumn),
                             columnTitle(NameColumn), columnTitle(DhcpColumn), columnTitle(IpColumn),
                             columnTitle(MaskColumn), columnTitle(GatewayColumn),
                             QCoreApplication::translate("cli", "status")}};
    // One row per change: plan line, MAC, the five values as transitions, then the status.
    for (const CheckedChange &checked : changes) {
        const DisplayChange &change = checked.change;
        rows.append(
            {QString::number(change.line), macString(change.mac),
             transition(checked, bool(change.name), nameOf),
             transition(checked, bool(change.dhcp), [](const DisplayRecord &r) { return dhcpText(r.dhcp); }),
             transition(checked, bool(change.ip), [](const DisplayRecord &r) { return addressText(r.ip); }),
             transition(checked, bool(change.mask),
                        [](const DisplayRecord &r) { return addressText(r.mask); }),
             transition(checked, bool(change.gateway),
                        [](const DisplayRecord &r) { return addressText(r.gateway); }),
             checkStatus(checked)});
    }
    printOut(alignedTable(rows));
}

void ChangeRun::printOutcome(const ChangeOutcome &outcome)
{
    const qsizetype index = m_indexOfMac.value(outcome.mac, -1);
    const CheckedChange &checked = m_service.checkedChanges()[index];
    // The plan's column names and values; "no change" in the run's language.
    const QString what = !checked.current             ? QString()
                         : checked.changesSomething() ? changeDescription(checked.current, checked.target)
                                                      : QCoreApplication::translate("cli", "no change");
    const QString result = resultText(outcome, checked.target);
    // m_sent counts whatever went out, however it ended; m_succeeded counts confirmed changes and
    // also those sent but not confirmed.
    if (outcome.sent)
        ++m_sent;
    // SentUnconfirmed counts as a success, so it gets no failure line; a cancelled change is
    // counted apart.
    if (outcome.succeeded() || outcome.kind == ChangeOutcome::Kind::SentUnconfirmed)
        ++m_succeeded;
    else if (outcome.kind == ChangeOutcome::Kind::Cancelled)
        ++m_cancelled;
    else {
        QString failure = QCoreApplication::translate("cli", "line %1, %2: %3")
                              .arg(checked.change.line)
                              .arg(macString(outcome.mac), result);
        // Sent and never heard of again: most often a display that lost its cable or power.
        if (outcome.kind == ChangeOutcome::Kind::NoAnswer)
            failure += u' ' + QCoreApplication::translate("cli", "(check its cable and power)");
        m_failures.append(QStringLiteral("  ") + failure);
    }
    // With no description, as for a display that did not answer, the line is "MAC: result";
    // otherwise it is "MAC: what: result".
    const QString line =
        QStringLiteral("%1: %2%3")
            .arg(macString(outcome.mac), what.isEmpty() ? QString() : what + QStringLiteral(": "), result);
    // Set prints the bare line; apply puts progress in front, e.g. "[3/10]" for the third outcome
    // of ten planned changes.
    if (m_style == Style::Set)
        printOut(line);
    else
        printOut(QStringLiteral("[%1/%2] ").arg(++m_printed).arg(m_changes.size()) + line);
}

void ChangeRun::summarize()
{
    // Only apply prints the totals and the list of failures; the failed count is the length of
    // that list.
    if (m_style == Style::Apply) {
        printOut(QCoreApplication::translate("cli", "applied %1, confirmed %2, failed %3 of %4 planned")
                     .arg(m_sent)
                     .arg(m_succeeded)
                     .arg(m_failures.size())
                     .arg(m_changes.size()));
        if (!m_failures.isEmpty())
            printOut(QCoreApplication::translate("cli", "not confirmed:") + u'\n' + m_failures.join(u'\n'));
    }
    // firstSignal is 0 until a signal comes; after one, the exit status comes from the
    // interruption, and the line counts the changes not sent.
    if (m_interruption.firstSignal() != 0) {
        printOut(QCoreApplication::translate("cli", "interrupted by %1: %2 not sent")
                     .arg(signalName(m_interruption.firstSignal()))
                     .arg(m_cancelled));
        end(m_interruption.exitStatus());
        return;
    }
    // Success only when nothing failed and nothing was cancelled.
    end(m_failures.isEmpty() && m_cancelled == 0 ? Success : NotAllDone);
}

void ChangeRun::interrupt(int signal, int count)
{
    // Signals that arrive after the run has ended are ignored.
    if (m_ended)
        return;
    if (!m_service.isRunning()) {
        // Still searching, or a dry run: nothing was sent.
        printOut(
            QCoreApplication::translate("cli", "interrupted by %1: nothing sent").arg(signalName(signal)));
        end(m_interruption.exitStatus());
        return;
    }
    // The first signal stops the sending and gives what was sent InterruptWaitMs, 3 s, to be
    // confirmed; any later signal finishes the service at once.
    if (count == 1) {
        printError(
            QCoreApplication::translate(
                "cli", "quenvo: %1: sending stopped; waiting at most %2 s for what was sent to be confirmed")
                .arg(signalName(signal))
                .arg(InterruptWaitMs / 1000));
        m_service.cancel();
        // cancel can leave the service no longer running; the timer is started only when something
        // is still waiting.
        if (m_service.isRunning())
            m_interruptWait.start(InterruptWaitMs);
    } else {
        m_service.finishNow();
    }
}

void ChangeRun::end(int status)
{
    // end acts at most once, so a later call from a signal or a summary cannot change the exit
    // status.
    if (m_ended)
        return;
    m_ended = true;
    // exit takes effect when control returns to the event loop, and exec then returns this status.
    QCoreApplication::exit(status);
}

} // namespace quenvo::cli
