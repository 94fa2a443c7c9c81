/*
 * Builds the text --help prints. That is either one command's synopsis, summary, options and
 * arguments, or the full reference: an introduction, the exit statuses, every command's help and a
 * description of plan files. The table helpers wrap all text to the terminal width. The plan-file
 * paragraphs take their column names from the plan reader's header words, so the help lists the
 * names the reader accepts; in an English run the non-Latin words are left out.
 */
#include "cli/commandhelp.h"

#include "cli/clicommon.h"
#include "cli/clilanguage.h"
#include "cli/texttable.h"
#include "commissioning/planreader.h"
#include "language/programlanguage.h"
#include "programversion.h"

#include <QCoreApplication>

#include <algorithm>

namespace quenvo::cli {

namespace {

using Definitions = QList<std::pair<QString, QString>>;

// "-h, --help", "--wait <seconds>": an option as its help lists it.
QString optionSynopsis(const QCommandLineOption &option)
{
    // A one-letter name takes a single dash and any longer name two; a value name is appended in
    // angle brackets. Example: names h and help give "-h, --help", and wait with value name
    // seconds gives "--wait <seconds>".
    QStringList names;
    for (const QString &name : option.names())
        names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    QString synopsis = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        synopsis += QStringLiteral(" <%1>").arg(option.valueName());
    return synopsis;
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
        // A word counts as Latin only if every character is below 0x80, that is, ASCII.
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
        // The first name of each column is its main one. Its other shown names follow in
        // parentheses, then the note on its values, as in "dhcp (0 a fixed address, 1 DHCP)" when
        // no other name is shown.
        QString column = names.first();
        if (const QStringList others = shownHeaderWords(names.sliced(1)); !others.isEmpty())
            column =
                QCoreApplication::translate("cli", "%1 (or %2)").arg(column, others.join(listSeparator()));
        if (const QString note = planValueNote(names.first()); !note.isEmpty())
            column = QCoreApplication::translate("cli", "%1 (%2)").arg(column, note);
        columns.append(column);
    }
    // takeLast needs at least one column. The rest are joined by the list separator and the last
    // is added with "and", so mac, ip, mask reads "mac, ip and mask".
    const QString last = columns.takeLast();
    return QCoreApplication::translate("cli", "%1 and %2").arg(columns.join(listSeparator()), last);
}

} // namespace

QCommandLineOption helpOption()
{
    return {{QStringLiteral("h"), QStringLiteral("help")},
            QCoreApplication::translate("cli", "Show this help.")};
}

QString commandHelp(const Command &command, int width)
{
    Definitions options;
    // Options are listed as help, the command's own, the network options, then --lang. This is the
    // set runCommand declares, plus --lang, which is taken out of the arguments before parsing.
    for (const QCommandLineOption &option :
         QList{helpOption()} + command.options + networkOptions() + QList{languageOption()})
        options.append({optionSynopsis(option), option.description()});
    // A command with no argument name, like search, gets no Arguments section.
    const Definitions arguments =
        command.arguments.isEmpty() ? Definitions() : Definitions{{command.arguments, command.argumentsHelp}};
    // Both lists line up in one column.
    int nameColumns = 0;
    // The widest name of either list sets the name column, measured with terminalWidth rather than
    // character count, so both definition lists align.
    for (const auto &row : options + arguments)
        nameColumns = std::max(nameColumns, terminalWidth(row.first));

    QString synopsis = QCoreApplication::translate("cli", "quenvo %1 [options]").arg(command.name);
    if (!command.arguments.isEmpty())
        synopsis += u' ' + command.arguments;
    // Headings are indented 2 columns and definitions 4.
    QString text = synopsis + QStringLiteral("\n\n") + wrappedText(command.summary, width, 2) + u'\n' +
                   wrappedText(QCoreApplication::translate("cli", "Options:"), width, 2) +
                   definitionList(options, width, 4, nameColumns);
    if (!arguments.isEmpty())
        text += u'\n' + wrappedText(QCoreApplication::translate("cli", "Arguments:"), width, 2) +
                definitionList(arguments, width, 4, nameColumns);
    return text;
}

QString referenceHelp(int width)
{
    QString text =
        wrappedText(QCoreApplication::translate(
                        "cli", "Quenvo %1: finds the elevator floor-indicator displays on a network segment "
                               "and changes their network settings.")
                        .arg(QString::fromLatin1(ProgramVersion)),
                    width, 0) +
        u'\n';
    text += definitionList(
                {
                    {QStringLiteral("quenvo"), QCoreApplication::translate("cli", "opens the window.")},
                    {QStringLiteral("quenvo --help"),
                     QCoreApplication::translate(
                         "cli", "prints this reference; quenvo COMMAND --help one command.")},
                    {QStringLiteral("quenvo --version"),
                     QCoreApplication::translate("cli", "prints the version.")},
                },
                width, 0) +
            u'\n';
    text += wrappedText(
                QCoreApplication::translate(
                    "cli",
                    "The commands below need no display and no window. They use UDP port 9192 like the "
                    "window, so they cannot run while the window is open. Requests go to 255.255.255.255, "
                    "every display on the segment; displays are addressed by MAC address, so a display whose "
                    "address does not fit the computer's subnet is reached too. MAC addresses are written "
                    "00-1A-2B-3C-4D-5E, 00:1a:2b:3c:4d:5e or 001A2B3C4D5E."),
                width, 2) +
            u'\n';
    // The statuses named here are the values of Success, NotAllDone and CannotStart.
    text +=
        wrappedText(QCoreApplication::translate(
                        "cli", "Exit status: 0 done (every change confirmed); 1 a display did not answer, "
                               "did not take its change, or a change was refused; 2 nothing was done: bad "
                               "arguments, a plan that cannot be read whole, or UDP port 9192 in use."),
                    width, 2);
    // Each command's own help follows the general paragraphs, the same text quenvo COMMAND --help
    // prints.
    for (const Command &command : commands())
        text += u'\n' + commandHelp(command, width);
    text += QCoreApplication::translate("cli", "\nPlan files\n\n");
    const PlanHeaderWords headers = planHeaderWords();
    // The first paragraph takes its column names from planHeaderWords, so a column the plan reader
    // knows appears here too.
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
        text += wrappedText(paragraph, width, 2) + u'\n';
    // Lines a scripter copies as they are: never broken.
    text += QCoreApplication::translate(
        "cli", "  mac,ip,mask,gateway,name,dhcp\n"
               "  00-1A-2B-3C-4D-5E,10.20.1.11,255.255.255.0,10.20.1.1,Car 1 floor 1,\n"
               "  00-1A-2B-3C-4D-5F,10.20.1.12,,,,0\n");
    return text;
}

} // namespace quenvo::cli
