/*
 * Runs the restart command: it checks the MAC, --wait-back and --wait, opens the change log and
 * the network endpoint, then starts one search. Once that search finishes, the restart goes out
 * through ChangeService only if the MAC was among the answers. The service's outcome prints one
 * line and ends the event loop with the exit status that exec returns.
 */
#include "cli/changeoptions.h"
#include "cli/clicommon.h"
#include "cli/commands.h"
#include "commissioning/changelog.h"
#include "commissioning/changeservice.h"
#include "commissioning/displaysearch.h"
#include "ipaddress/macaddress.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace quenvo::cli {

namespace {
const QString WaitBackOption = QStringLiteral("wait-back");
} // namespace

QList<QCommandLineOption> restartOptions()
{
    return {
        {WaitBackOption,
         QCoreApplication::translate(
             "cli",
             "Then search once a second until the display, having missed a search, answers again, at most "
             "this long; exit 1 when it does not."),
         QStringLiteral("seconds")},
        waitOption(),
        logOption(),
    };
}

int runRestart(const QCommandLineParser &parser)
{
    const std::optional<QByteArray> mac = macArgument(
        parser, QCoreApplication::translate(
                    "cli", "restart takes one MAC address, e.g. quenvo restart 00-1A-2B-3C-4D-5E"));
    if (!mac)
        return CannotStart;
    ChangeTiming timing;
    // Stays 0 when --wait-back is absent; when the option is given, its value in milliseconds
    // replaces it.
    timing.confirmTimeoutMs = 0;
    if (parser.isSet(WaitBackOption)) {
        const auto wait = millisecondsOption(parser, WaitBackOption, 1);
        if (const QString *failure = std::get_if<QString>(&wait))
            return usageError(*failure);
        timing.confirmTimeoutMs = std::get<int>(wait);
    }
    // A shorter first search cannot find the display.
    const auto wait = waitMilliseconds(parser, 0.1);
    if (const QString *failure = std::get_if<QString>(&wait))
        return usageError(*failure);
    ChangeLog log;
    if (const ChangeLogOutcome opened = log.open(logFileName(parser)); !opened)
        return usageError(changeLogFailureText(opened.failure()));

    const auto endpoint = openEndpoint(parser);
    if (!endpoint)
        return CannotStart;
    const QString macText = QString::fromLatin1(MacAddress(*mac).text());
    DisplaySearch search(*endpoint);
    ChangeService service(*endpoint, &log);
    service.setTiming(timing);
    // Started at requestSent, so the time printed for Restarted counts from when the request left,
    // not from the start of the search.
    QElapsedTimer sinceRequest;

    // A restart is sent only to a display that answered the search, as set does.
    QObject::connect(&search, &DisplaySearch::finished, &service, [&] {
        // records() is the list of every display that answered; the requested MAC is compared with
        // each record's MAC.
        const QList<DisplayRecord> listed = search.records();
        const bool found = std::any_of(listed.cbegin(), listed.cend(),
                                       [&](const DisplayRecord &record) { return record.mac == *mac; });
        if (!found) {
            printOut(QCoreApplication::translate("cli", "no display with MAC %1 answered").arg(macText));
            // The display did not answer, so nothing is sent and the run ends NotAllDone.
            QCoreApplication::exit(NotAllDone);
            return;
        }
        service.restartDisplays(listed, {*mac});
    });
    QObject::connect(&service, &ChangeService::requestSent, &service, [&] { sinceRequest.start(); });
    QObject::connect(&service, &ChangeService::logFailed, &service,
                     [](const ChangeLogFailure &failure) { printLogFailure(failure); });
    QObject::connect(&service, &ChangeService::outcomeReady, &service, [&](const ChangeOutcome &outcome) {
        using Kind = ChangeOutcome::Kind;
        // Only SentUnconfirmed and Restarted change this to Success; every other kind ends
        // NotAllDone.
        int status = NotAllDone;
        switch (outcome.kind) {
        case Kind::SentUnconfirmed:
            printOut(QCoreApplication::translate("cli", "%1: restart sent").arg(macText));
            status = Success;
            break;
        case Kind::Restarted:
            // The elapsed time shows with one decimal, e.g. 12345 ms as 12.3 s; the IP is empty
            // when the display reported none.
            printOut(QCoreApplication::translate("cli", "%1: back after %2 s, ip %3")
                         .arg(macText)
                         .arg(sinceRequest.elapsed() / 1000.0, 0, 'f', 1)
                         .arg(outcome.reported && outcome.reported->ip ? outcome.reported->ip->toString()
                                                                       : QString()));
            status = Success;
            break;
        case Kind::NotRestarted:
            printOut(QCoreApplication::translate(
                         "cli", "%1: restart sent, but it answered every search since: it did not restart")
                         .arg(macText));
            break;
        case Kind::SendFailed:
            printError(QCoreApplication::translate("cli", "quenvo: the restart request could not be sent: %1")
                           .arg(socketFailureLine(*outcome.failure)));
            break;
        // Every kind not named above prints the --wait-back value as typed, e.g. "--wait-back 30"
        // gives "no answer within 30 s".
        default:
            printOut(QCoreApplication::translate("cli", "%1: no answer within %2 s")
                         .arg(macText, parser.value(WaitBackOption)));
            break;
        }
        QCoreApplication::exit(status);
    });
    // A search that cannot be sent returns searchNotSent's status at once, before the event loop
    // starts.
    if (const SocketOutcome sent = search.start(std::get<int>(wait)); !sent)
        return searchNotSent(sent.failure());
    // Returns the status passed to QCoreApplication::exit by one of the handlers above.
    return QCoreApplication::exec();
}

} // namespace quenvo::cli
