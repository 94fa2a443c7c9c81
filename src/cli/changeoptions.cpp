/*
 * Declares and reads the options that set and apply share: which check problems to let through,
 * how long the first search waits, how long confirming goes on, and where to log.
 * readChangeOptions turns the parsed command line into a ChangeOptions, or into the text of the
 * first value it cannot read. overrideText names, for printed lines, what let a problem through.
 */
#include "cli/changeoptions.h"

#include "cli/clicommon.h"
#include "devicelink/ownaddresses.h"

#include <QCoreApplication>

namespace quenvo::cli {

namespace {
const QString AllowConflictOption = QStringLiteral("allow-conflict");
const QString AllowUnusualOption = QStringLiteral("allow-unusual");
const QString ForceOption = QStringLiteral("force");
const QString TimeoutOption = QStringLiteral("timeout");

} // namespace

QList<QCommandLineOption> changeOptions()
{
    // Listed in this order in the help, after each command's own options.
    return {
        {AllowConflictOption,
         QCoreApplication::translate(
             "cli",
             "Send a change even when its IP is in use by a display that keeps it (one outside the plan, or "
             "one whose own change is refused).")},
        {AllowUnusualOption,
         QCoreApplication::translate(
             "cli",
             "Send a change even when the address is no usable host of its subnet, the mask has holes or the "
             "gateway lies outside the subnet or is the address itself.")},
        {ForceOption,
         QCoreApplication::translate(
             "cli",
             "Both --allow-conflict and --allow-unusual. Nothing lets through two displays given one IP, "
             "this computer's own address, a display on DHCP without a dhcp value, or a display that did "
             "not answer.")},
        waitOption(),
        {TimeoutOption,
         QCoreApplication::translate(
             "cli",
             "How long each display has, after its request, to report its new values in the searches sent "
             "once a second to every display at once; long enough for a display that restarts to take them "
             "(default 30)."),
         QStringLiteral("seconds"), QStringLiteral("30")},
        logOption(),
    };
}

std::variant<ChangeOptions, QString> readChangeOptions(const QCommandLineParser &parser)
{
    ChangeOptions options;
    // --force sets both overrides; either of the other two flags sets only its own.
    options.check.allowConflict = parser.isSet(AllowConflictOption) || parser.isSet(ForceOption);
    options.check.allowUnusual = parser.isSet(AllowUnusualOption) || parser.isSet(ForceOption);
    // This computer's addresses go into the check, so a change that gives a display one of them
    // can be caught.
    options.check.ownAddresses = ownAddresses();
    // The first value that cannot be read ends reading: its text is returned and the later options
    // are not looked at.
    const auto timeout = millisecondsOption(parser, TimeoutOption, 0.1);
    if (const QString *failure = std::get_if<QString>(&timeout))
        return *failure;
    options.timeoutMs = std::get<int>(timeout);
    // A shorter first search cannot find the displays to change.
    const auto wait = waitMilliseconds(parser, 0.1);
    if (const QString *failure = std::get_if<QString>(&wait))
        return *failure;
    options.waitMs = std::get<int>(wait);
    options.logFile = logFileName(parser);
    return options;
}

QString overrideText(ChangeProblem::Override override)
{
    // There is no default case: None, and any value not handled here, gives the empty string after
    // the switch.
    switch (override) {
    case ChangeProblem::Override::AllowConflict:
        return QStringLiteral("--allow-conflict");
    case ChangeProblem::Override::AllowUnusual:
        return QStringLiteral("--allow-unusual");
    case ChangeProblem::Override::RowForce:
        return QCoreApplication::translate("cli", "force column");
    case ChangeProblem::Override::None:
        break;
    }
    return {};
}

} // namespace quenvo::cli
