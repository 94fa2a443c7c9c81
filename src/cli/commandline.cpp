/*
 * Dispatches a command line run. The language is chosen first; then the first remaining argument
 * selects the reference help, the version text, one of the commands, or an error. A chosen command
 * gets its own QCommandLineParser with the help option, its options and the network options, and
 * then either prints its help or runs with the parsed values. Every refusal before a command runs
 * ends in usageError and so in CannotStart.
 */
#include "cli/commandline.h"

#include "cli/clicommon.h"
#include "cli/clilanguage.h"
#include "cli/commandhelp.h"
#include "cli/commands.h"
#include "cli/terminal.h"
#include "language/programlanguage.h"
#include "programversion.h"

#include <QCoreApplication>

namespace quenvo {

namespace cli {

const QList<Command> &commands()
{
    // The list is built on the first call and kept, so its translated texts are in the language
    // active at that moment; runCommandLine sets the language before it calls here. Each entry
    // holds, in order, the name, the argument name, its help, the summary, the options and the
    // function that runs it.
    static const QList<Command> all = {
        {QStringLiteral("search"), QString(), QString(),
         QCoreApplication::translate(
             "cli", "Search the segment and list every display that answers, in order of arrival. --format "
                    "csv starts with this header row, whose names json uses too:\n"
                    "number,name,ip,mac,gateway,dhcp,model,mask,interface"),
         searchOptions(), runSearch},
        {QStringLiteral("set"), QStringLiteral("MAC"),
         QCoreApplication::translate("cli",
                                     "The display: 00-1A-2B-3C-4D-5E, 00:1a:2b:3c:4d:5e or 001A2B3C4D5E."),
         QCoreApplication::translate(
             "cli", "Change one display's network settings, name or DHCP mode. Searches first to learn its "
                    "name, DHCP mode and model and the addresses of every other display, refuses a change "
                    "that would not work, sends the same request as the window's Modify, then confirms it "
                    "with search rounds. Prints \"confirmed\", \"no answer from MAC\", \"answered with "
                    "...\", \"sent; this computer cannot receive its answers: ...\" (with the route that "
                    "fixes it) or \"refused: ...\"; exit 0 only when confirmed."),
         setOptions(), runSet},
        {QStringLiteral("restart"), QStringLiteral("MAC"),
         QCoreApplication::translate("cli", "The display to restart."),
         QCoreApplication::translate("cli", "Restart one display that answers a search first."),
         restartOptions(), runRestart},
        {QStringLiteral("apply"), QStringLiteral("PLAN"),
         QCoreApplication::translate(
             "cli", "A .csv, .xlsx or .xls file with a header row naming the columns mac, ip, mask, gateway, "
                    "name, dhcp and force (any order and case; mac required), or a list this program saved."),
         QCoreApplication::translate(
             "cli",
             "Commission a building from a plan: search, show every planned change beside what the "
             "displays report with every problem and override marked (a MAC that did not answer, two "
             "rows with one IP, this computer's own IP, a display on DHCP without a dhcp value, an IP "
             "a display keeps, unusable addresses), then send the changes paced and confirm them "
             "together with a search round about once a second, a progress line per display. Each "
             "row is decided on its own: a refused or failed one does not stop the others; the summary "
             "lists applied, confirmed and failed. Exit 0 only when every display is confirmed; "
             "SIGINT, SIGTERM, SIGHUP stop the sending, wait at most 3 s for what was sent, and exit "
             "130, 143, 129."),
         applyOptions(), runApply},
    };
    return all;
}

} // namespace cli

namespace {

using namespace cli;

const QString Version = QString::fromLatin1(ProgramVersion);

bool isHelp(QStringView argument)
{
    // "help" without dashes and --help-all also print the reference, but only in first place;
    // after a command word, the parser handles -h and --help.
    return argument == u"--help" || argument == u"-h" || argument == u"help" || argument == u"--help-all";
}

bool isVersion(QStringView argument)
{
    return argument == u"--version" || argument == u"-v";
}

// Whether `argument` is an option some command takes, given before the command.
bool isCommandOption(const QString &argument)
{
    // The value after "=" and every leading dash are dropped, so "--wait=3" and "-wait" both test
    // the name wait. The network options count for every command.
    QString name = argument.section(u'=', 0, 0);
    while (name.startsWith(u'-'))
        name.remove(0, 1);
    for (const Command &command : commands()) {
        for (const QCommandLineOption &option : command.options + networkOptions()) {
            if (option.names().contains(name))
                return true;
        }
    }
    return false;
}

QString helpHint()
{
    return QCoreApplication::translate("cli", "try 'quenvo --help'");
}

// What stands where a command should: an option or a word no command has. The window opens
// only for no arguments at all, so each is a mistake to name.
int notACommand(const QString &first)
{
    const QString hint = helpHint();
    // A known option placed before a command gets a message saying where it belongs. Any other
    // dash argument is unknown, and anything else is taken as a mistyped command word.
    if (first.startsWith(u'-') && isCommandOption(first))
        return usageError(QCoreApplication::translate("cli", "option '%1' goes after its command; %2")
                              .arg(first.section(u'=', 0, 0), hint));
    if (first.startsWith(u'-'))
        return usageError(QCoreApplication::translate("cli", "unknown option '%1'; %2").arg(first, hint));
    return usageError(QCoreApplication::translate(
                          "cli", "unknown command \"%1\"; the commands are search, set, restart and apply "
                                 "(quenvo --help)")
                          .arg(first));
}

int runCommand(const Command &command, const QStringList &arguments)
{
    QCommandLineParser parser;
    // With ParseAsLongOptions, -wait is read as --wait rather than as the letters w, a, i, t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = helpOption();
    parser.addOptions(QList{help} + command.options + networkOptions());
    // parse() instead of process() keeps errors on this program's path: a one-line message and
    // CannotStart rather than the parser's own exit.
    if (!parser.parse(arguments))
        return usageError(QCoreApplication::translate("cli", "%1 (see quenvo %2 --help)")
                              .arg(parser.errorText(), command.name));
    // Help is checked before the command runs, so its option values have not yet been validated
    // when the help prints.
    if (parser.isSet(help)) {
        printOut(commandHelp(command, terminalColumns()));
        return Success;
    }
    return command.run(parser);
}

} // namespace

int runCommandLine(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quenvo"));
    QCoreApplication::setApplicationVersion(Version);
    useUtf8CharacterType();

    QStringList arguments = QCoreApplication::arguments();
    // The language is chosen before any other argument is read, so even a refused argument is
    // reported in that language; only a bad --lang is reported in both.
    const auto language = takeLanguageOption(arguments);
    if (const QString *failure = std::get_if<QString>(&language))
        return usageError(*failure);
    useLanguage(std::get<Language>(language));
    // Only the program name is left, as after quenvo --lang en.
    if (arguments.size() < 2)
        return usageError(QCoreApplication::translate("cli", "--lang chooses the language of a command, as "
                                                             "in 'quenvo --lang en search'; %1")
                              .arg(helpHint()));
    const QString first = arguments.at(1);
    if (isHelp(first)) {
        printOut(referenceHelp(terminalColumns()));
        return Success;
    }
    if (isVersion(first)) {
        printOut(QCoreApplication::translate("cli",
                                             "quenvo %1\nLicense GPL-3.0-or-later: GNU General Public "
                                             "License, version 3 or later.\nThis is free software: you "
                                             "are free to change and redistribute it. There is NO "
                                             "WARRANTY, to the extent permitted by law.")
                     .arg(Version));
        return Success;
    }
    for (const Command &command : commands()) {
        if (command.name == first) {
            // The command word is removed, so the parser sees the program name followed by the
            // command's own arguments.
            arguments.removeAt(1);
            return runCommand(command, arguments);
        }
    }
    return notACommand(first);
}

int windowWithoutDisplay(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    // No arguments: the locale's language.
    useLanguage(std::get<Language>(takeLanguageOption(arguments)));
    return usageError(QCoreApplication::translate(
        "cli", "the window needs a display and has none (DISPLAY and WAYLAND_DISPLAY are unset); the "
               "commands run without one: quenvo --help"));
}

} // namespace quenvo
