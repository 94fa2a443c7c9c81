#include "cli/changeoptions.h"

#include "cli/clicommon.h"

#include <QCoreApplication>

namespace quenvo::cli {

namespace {
const QString ForceOption = QStringLiteral("force");
const QString WaitOption = QStringLiteral("wait");
const QString TimeoutOption = QStringLiteral("timeout");
const QString LogOption = QStringLiteral("log");
} // namespace

void addChangeOptions(QCommandLineParser &parser)
{
    parser.addOptions({
        {ForceOption,
         QCoreApplication::translate(
             "cli", "Send a change even when it conflicts with another display, the address is no usable "
                    "host, the mask has holes, the gateway lies outside the subnet or the display is on "
                    "DHCP. A display that did not answer is never sent anything.")},
        {WaitOption,
         QCoreApplication::translate("cli", "How long the first search collects replies (default 2)."),
         QStringLiteral("seconds"), QStringLiteral("2")},
        {TimeoutOption,
         QCoreApplication::translate(
             "cli", "How long to search, once a second, for the display to report its new values; long "
                    "enough for a display that restarts to take them (default 30)."),
         QStringLiteral("seconds"), QStringLiteral("30")},
        {LogOption,
         QCoreApplication::translate(
             "cli", "Append one line per change to this file: time, MAC, old -> new values, result, "
                    "separated by tabs."),
         QStringLiteral("file")},
    });
}

std::variant<ChangeOptions, QString> readChangeOptions(const QCommandLineParser &parser)
{
    ChangeOptions options;
    options.force = parser.isSet(ForceOption);
    const auto timeout = millisecondsOption(parser, TimeoutOption, 0.1);
    if (const QString *failure = std::get_if<QString>(&timeout))
        return *failure;
    options.timeoutMs = std::get<int>(timeout);
    const auto wait = millisecondsOption(parser, WaitOption, 0.1);
    if (const QString *failure = std::get_if<QString>(&wait))
        return *failure;
    options.waitMs = std::get<int>(wait);
    options.logFile = parser.value(LogOption);
    return options;
}

} // namespace quenvo::cli
