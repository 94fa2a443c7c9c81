#include "cli/clicommon.h"
#include "cli/commands.h"
#include "commissioning/displaysearch.h"
#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "devicelink/messages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace quenvo::cli {

namespace {
const QString WaitBackOption = QStringLiteral("wait-back");
// A display may still answer a search in the moment after it was told to restart.
constexpr int FirstSearchAfterMs = 1000;
} // namespace

void addRestartOptions(QCommandLineParser &parser)
{
    parser.addPositionalArgument(QStringLiteral("MAC"),
                                 QCoreApplication::translate("cli", "The display to restart."));
    parser.addOptions({
        {WaitBackOption,
         QCoreApplication::translate(
             "cli", "Then search once a second, from one second after the request, until the display "
                    "answers again, at most this long; exit 1 when it does not."),
         QStringLiteral("seconds")},
    });
}

int runRestart(const QCommandLineParser &parser)
{
    const std::optional<QByteArray> mac = macArgument(
        parser, QCoreApplication::translate(
                    "cli", "restart takes one MAC address, e.g. quenvo restart 00-1A-2B-3C-4D-5E"));
    if (!mac)
        return CannotStart;
    std::optional<int> waitBackMs;
    if (parser.isSet(WaitBackOption)) {
        const auto wait = millisecondsOption(parser, WaitBackOption, 1);
        if (const QString *failure = std::get_if<QString>(&wait))
            return usageError(*failure);
        waitBackMs = std::get<int>(wait);
    }

    const auto endpoint = openEndpoint(parser);
    if (!endpoint)
        return CannotStart;
    DisplaySearch search(*endpoint);
    const QString macText = QString::fromLatin1(quenvo::macText(*mac));
    if (const auto failure = search.send(*mac, restartRequestText())) {
        printError(QCoreApplication::translate("cli", "quenvo: the restart request could not be sent: %1")
                       .arg(failure->simplified()));
        return NotAllDone;
    }
    printOut(QCoreApplication::translate("cli", "%1: restart sent").arg(macText));
    if (!waitBackMs)
        return Success;

    QEventLoop pause;
    QTimer::singleShot(FirstSearchAfterMs, &pause, &QEventLoop::quit);
    pause.exec();
    const DisplaySearch::Outcome outcome = search.waitForDisplay(
        *mac, [](const SearchReply &) { return true; }, *waitBackMs - FirstSearchAfterMs);
    if (outcome.sendFailure)
        return searchNotSent(*outcome.sendFailure);
    if (!outcome.accepted) {
        printOut(QCoreApplication::translate("cli", "%1: no answer within %2 s")
                     .arg(macText, parser.value(WaitBackOption)));
        return NotAllDone;
    }
    printOut(QCoreApplication::translate("cli", "%1: back after %2 s, ip %3")
                 .arg(macText)
                 .arg((outcome.elapsedMs + FirstSearchAfterMs) / 1000.0, 0, 'f', 1)
                 .arg(Cp936::decode(outcome.lastReport->ip)));
    return Success;
}

} // namespace quenvo::cli
