#include "cli/commandline.h"

#include "cli/clicommon.h"
#include "cli/clilanguage.h"
#include "cli/commands.h"
#include "cli/terminal.h"
#include "cli/texttable.h"
#include "commissioning/planreader.h"
#include "language/programlanguage.h"
#include "programversion.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace quenvo {

namespace cli {

const QList<Command> &commands()
{
    static const QList<Command> all = {
        {QStringLiteral("search"), QString(),
         QCoreApplication::translate(
             "cli", "Search the segment and list every display that answers, in order of arrival."),
         addSearchOptions, runSearch},
        {QStringLiteral("set"), QStringLiteral("MAC"),
         QCoreApplication::translate(
             "cli", "Change one display's network settings, name or DHCP mode. Searches first to learn its "
                    "name, DHCP mode and model and the addresses of every other display, refuses a change "
                    "that would not work, sends the same request as the window's Modify, then confirms it "
                    "with search rounds. Prints \"confirmed\", \"no answer from MAC\", \"answered with "
                    "...\" or \"refused: ...\"; exit 0 only when confirmed."),
         addSetOptions, runSet},
        {QStringLiteral("restart"), QStringLiteral("MAC"),
         QCoreApplication::translate("cli", "Restart one display that answers a search first."),
         addRestartOptions, runRestart},
        {QStringLiteral("apply"), QStringLiteral("PLAN"),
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
         addApplyOptions, runApply},
    };
    return all;
}

} // namespace cli

namespace {

using namespace cli;

const QString Version = QString::fromLatin1(ProgramVersion);

bool isHelp(QStringView argument)
{
    return argument == u"--help" || argument == u"-h" || argument == u"help" || argument == u"--help-all";
}

bool isVersion(QStringView argument)
{
    return argument == u"--version" || argument == u"-v";
}

QCommandLineOption helpOption()
{
    return {{QStringLiteral("h"), QStringLiteral("help")},
            QCoreApplication::translate("cli", "Show this help.")};
}

bool isLanguageOption(QStringView argument)
{
    return argument == u"--lang" || argument.startsWith(u"--lang=");
}

// QCommandLineParser's own option and argument lists, without its "Usage:" line: the
// reference shows each command's synopsis itself.
QString optionsHelp(const QCommandLineParser &parser)
{
    QStringList lines = parser.helpText().split(u'\n');
    // The usage line, then the blank lines up to Qt's options heading, in the language in use.
    lines.removeFirst();
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    for (QString &line : lines) {
        if (!line.isEmpty())
            line.prepend(QStringLiteral("  "));
    }
    return lines.join(u'\n').trimmed();
}

// The pieces a line may break between: words, and each Chinese character on its own, with
// the punctuation that must not begin or end a line kept on the right piece.
struct LinePiece
{
    QString text;
    bool spaceBefore = false;
};

QList<LinePiece> linePieces(const QString &paragraph)
{
    static const QString closing = QStringLiteral("，。；：、）」”！？");
    static const QString opening = QStringLiteral("（「“");
    QList<LinePiece> pieces;
    bool space = false;
    bool inWord = false; // the last piece is a word still growing
    for (const QChar c : paragraph) {
        if (c == u' ') {
            space = true;
            inWord = false;
        } else if (terminalWidth(QString(c)) == 2 || closing.contains(c)) {
            const bool glued = !pieces.isEmpty() && !space &&
                               (closing.contains(c) || opening.contains(pieces.last().text.back()));
            if (glued)
                pieces.last().text += c;
            else
                pieces.append({QString(c), space});
            space = false;
            inWord = false;
        } else if (inWord || (!pieces.isEmpty() && !space && opening.contains(pieces.last().text.back()))) {
            pieces.last().text += c;
            inWord = true;
        } else {
            pieces.append({QString(c), space});
            space = false;
            inWord = true;
        }
    }
    return pieces;
}

// A paragraph broken into lines of at most 78 terminal columns, each indented by two spaces;
// Chinese text, which has no spaces, breaks between its characters.
QString wrapped(const QString &paragraph)
{
    QStringList lines{QString()};
    int width = 0;
    for (const LinePiece &piece : linePieces(paragraph)) {
        const int pieceWidth = terminalWidth(piece.text);
        const bool space = piece.spaceBefore && !lines.last().isEmpty();
        if (!lines.last().isEmpty() && width + int(space) + pieceWidth > 76) {
            lines.append(QString());
            width = 0;
        } else if (space) {
            lines.last() += u' ';
            ++width;
        }
        lines.last() += piece.text;
        width += pieceWidth;
    }
    for (QString &line : lines)
        line.prepend(QStringLiteral("  "));
    return lines.join(u'\n');
}

QString listSeparator()
{
    return QCoreApplication::translate("cli", ", ");
}

// What a plan column's values mean, where its name alone does not say.
QString planValueNote(const QString &word)
{
    if (word == u"dhcp")
        return QCoreApplication::translate("cli", "0 a fixed address, 1 DHCP");
    if (word == u"force")
        return QCoreApplication::translate("cli", "1: this row's problems that can be let through are");
    return {};
}

// The header words a run in this language names one by one: an English run only the Latin
// ones, and says in a sentence that the Chinese titles are read too, so that it prints no
// Chinese.
QStringList shownHeaderWords(const QStringList &words)
{
    if (currentLanguage() == Language::Chinese)
        return words;
    QStringList latin;
    for (const QString &word : words) {
        if (std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c.unicode() < 0x80; }))
            latin.append(word);
    }
    return latin;
}

// The columns a plan sets, as the plan reader knows them: each with its other names and,
// where it needs one, what its values mean.
QString plannedColumnsText(const PlanHeaderWords &headers)
{
    QStringList columns;
    for (const QStringList &names : headers.columns) {
        QString column = names.first();
        if (const QStringList others = shownHeaderWords(names.sliced(1)); !others.isEmpty())
            column =
                QCoreApplication::translate("cli", "%1 (or %2)").arg(column, others.join(listSeparator()));
        if (const QString note = planValueNote(names.first()); !note.isEmpty())
            column = QCoreApplication::translate("cli", "%1 (%2)").arg(column, note);
        columns.append(column);
    }
    const QString last = columns.takeLast();
    return QCoreApplication::translate("cli", "%1 and %2").arg(columns.join(listSeparator()), last);
}

QString commandHelp(const Command &command)
{
    QCommandLineParser parser;
    parser.addOption(helpOption());
    command.addOptions(parser);
    addNetworkOptions(parser);
    addLanguageOption(parser);
    QString synopsis = QCoreApplication::translate("cli", "quenvo %1 [options]").arg(command.name);
    if (!command.arguments.isEmpty())
        synopsis += u' ' + command.arguments;
    return synopsis + QStringLiteral("\n\n") + wrapped(command.summary) + QStringLiteral("\n\n  ") +
           optionsHelp(parser);
}

QString referenceHelp()
{
    QString text =
        QCoreApplication::translate(
            "cli", "Quenvo %1: finds the elevator floor-indicator displays on a network segment and "
                   "changes their network settings.\n\n")
            .arg(Version);
    text += QCoreApplication::translate(
        "cli", "quenvo                 opens the window.\n"
               "quenvo --help          prints this reference; quenvo COMMAND --help one command.\n"
               "quenvo --version       prints the version.\n\n");
    text +=
        wrapped(QCoreApplication::translate(
            "cli",
            "The commands below need no display and no window. They use UDP port 9192 like the window, so "
            "they cannot run while the window is open. Requests go to 255.255.255.255, every display on "
            "the segment; displays are addressed by MAC address, so a display whose address does not fit "
            "the computer's subnet is reached too. MAC addresses are written 00-1A-2B-3C-4D-5E, "
            "00:1a:2b:3c:4d:5e or 001A2B3C4D5E.")) +
        QStringLiteral("\n\n");
    text += wrapped(QCoreApplication::translate(
                "cli",
                "Exit status: 0 done (every change confirmed); 1 a display did not answer, did not take its "
                "change, or a change was refused; 2 nothing was done: bad arguments, a plan that cannot be "
                "read whole, or UDP port 9192 in use.")) +
            u'\n';
    for (const Command &command : commands())
        text += u'\n' + commandHelp(command) + u'\n';
    text += QCoreApplication::translate("cli", "\nPlan files\n\n");
    const PlanHeaderWords headers = planHeaderWords();
    for (const QString &paragraph :
         {QCoreApplication::translate(
              "cli",
              "The first row names the columns, in any order and case: %1; the usual Chinese titles of "
              "these columns are understood too. The other columns of search --format csv and of a saved "
              "list (%2 and their Chinese titles) are ignored; any other header refuses the plan with the "
              "nearest known one. A list saved by Save as Excel or by search --output is read as it is, "
              "the subnet mask from column I; one whose columns were moved is refused. Only mac is "
              "required; an empty cell keeps the display's current value.")
              .arg(plannedColumnsText(headers), shownHeaderWords(headers.ignored).join(listSeparator())),
          QCoreApplication::translate(
              "cli", "CSV is read as UTF-8, with or without a byte order mark, or, when it is not UTF-8, as "
                     "GBK, as Chinese spreadsheet programs save it. Quoted fields may hold commas, quotes "
                     "and line breaks. .xlsx and .xls: the first sheet."),
          QCoreApplication::translate(
              "cli", "A plan with a malformed MAC or address, a missing mac column, a MAC planned twice or "
                     "a line that cannot be read is refused with the file and line, and nothing is "
                     "sent.")})
        text += wrapped(paragraph) + QStringLiteral("\n\n");
    text += QCoreApplication::translate(
        "cli", "  mac,ip,mask,gateway,name,dhcp\n"
               "  00-1A-2B-3C-4D-5E,10.20.1.11,255.255.255.0,10.20.1.1,Car 1 floor 1,\n"
               "  00-1A-2B-3C-4D-5F,10.20.1.12,,,,0\n");
    return text;
}

int runCommand(const Command &command, const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = helpOption();
    parser.addOption(help);
    command.addOptions(parser);
    addNetworkOptions(parser);
    if (!parser.parse(arguments))
        return usageError(QCoreApplication::translate("cli", "%1 (see quenvo %2 --help)")
                              .arg(parser.errorText(), command.name));
    if (parser.isSet(help)) {
        printOut(commandHelp(command));
        return Success;
    }
    return command.run(parser);
}

} // namespace

bool isCommandLineRun(int argc, char *argv[])
{
    int firstIndex = 1;
    // --lang before the command: "quenvo --lang zh search".
    if (argc > 1 && isLanguageOption(QString::fromLocal8Bit(argv[1])))
        firstIndex = std::strchr(argv[1], '=') ? 2 : 3;
    if (argc <= firstIndex)
        return false;
    const QString first = QString::fromLocal8Bit(argv[firstIndex]);
    // Anything else that starts with a dash is one of Qt's own options for the window.
    return !first.startsWith(u'-') || isHelp(first) || isVersion(first);
}

int runCommandLine(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quenvo"));
    QCoreApplication::setApplicationVersion(Version);
    useUtf8CharacterType();

    QStringList arguments = QCoreApplication::arguments();
    const auto language = takeLanguageOption(arguments);
    if (const QString *failure = std::get_if<QString>(&language))
        return usageError(*failure);
    useLanguage(std::get<Language>(language));
    const QString first = arguments.value(1);
    if (isHelp(first)) {
        printOut(referenceHelp());
        return Success;
    }
    if (isVersion(first)) {
        printOut(QCoreApplication::translate("cli",
                                             "quenvo %1\nCopyright (C) %2 The Quenvo developers\n"
                                             "License GPL-3.0-or-later: GNU General Public "
                                             "License, version 3 or later.\nThis is free software: you "
                                             "are free to change and redistribute it. There is NO "
                                             "WARRANTY, to the extent permitted by law.")
                     .arg(Version, QString::fromLatin1(ProgramCopyrightYears)));
        return Success;
    }
    for (const Command &command : commands()) {
        if (command.name == first) {
            arguments.removeAt(1);
            return runCommand(command, arguments);
        }
    }
    return usageError(QCoreApplication::translate(
                          "cli", "unknown command \"%1\"; the commands are search, set, restart and apply "
                                 "(quenvo --help)")
                          .arg(first));
}

} // namespace quenvo
