/*
 * Runs the search command in one of three ways: one search listed as a table once it ends, one
 * search printed as CSV or JSON lines as each reply arrives, or --watch, which repeats searches
 * and prints changes. Every option is checked, and the file-format module loaded where needed,
 * before the endpoint is opened and anything is sent. After a single search it reports replies not
 * kept, dropped and filtered, saves the list when --output asks, and returns Success only when
 * nothing was dropped or filtered and any save succeeded.
 */
#include "cli/clicommon.h"
#include "cli/commands.h"
#include "cli/fileformatsloader.h"
#include "cli/searchlisting.h"
#include "commissioning/displaysearch.h"
#include "devicelink/filteredanswers.h"
#include "devicelink/routingview.h"
#include "devicelist/tablesheet.h"

#include <QCoreApplication>

namespace quenvo::cli {

namespace {
const QString FormatOption = QStringLiteral("format");
const QString OutputOption = QStringLiteral("output");
const QString WatchOption = QStringLiteral("watch");
const QString EveryOption = QStringLiteral("every");

// Replies were lost in the system's full receive queue: the list is incomplete.
void reportDropped(qint64 dropped, int queueRequest)
{
    // %2 is the receive-buffer size the endpoint asked for, so the suggested sysctl raises the cap
    // to exactly that request.
    printError(QCoreApplication::translate(
                   "cli", "quenvo: %1 replies were lost because the receive queue was full; the list is "
                          "incomplete. Search again; if it recurs, raise the queue's cap as root: "
                          "sysctl -w net.core.rmem_max=%2")
                   .arg(dropped)
                   .arg(queueRequest));
}

// The system's reverse-path filter dropped answers: the list is incomplete, and the route
// that lets them through whatever the filter's mode.
void reportFiltered(qint64 filtered, const UdpEndpoint &endpoint)
{
    // filteredAnswersFixes builds the route commands from the local interfaces and the system's
    // routing table; the two translated texts are passed in as placeholders for parts of those
    // commands.
    const QStringList fixes =
        filteredAnswersFixes(endpoint.localInterfaces(), systemRoutingView(),
                             QCoreApplication::translate("cli", "<displays' subnet>/24"),
                             QCoreApplication::translate("cli", "<interface>"));
    printError(QCoreApplication::translate(
                   "cli", "quenvo: this computer's reverse-path filter (rp_filter) dropped about %1 answers: "
                          "displays in a subnet no route leads to are not listed. To list them, whatever the "
                          "filter's mode, add a route to the displays' subnet on the interface they are "
                          "plugged into, as root (it lasts until the interface goes down): %2")
                   .arg(filtered)
                   .arg(fixes.join(QStringLiteral("; "))));
}

// Searches every `everyMs`, each search collecting replies until the next, and prints one
// JSON line per change of the list; runs until interrupted.
int watch(UdpEndpoint &endpoint, int everyMs)
{
    // One DisplaySearch serves every round: each finished round goes to DisplayWatch, and the next
    // search is started from within the finished handler, so rounds follow one another until the
    // loop is ended.
    DisplaySearch search(endpoint);
    DisplayWatch list;
    QObject::connect(&search, &DisplaySearch::finished, &search, [&] {
        // Checked after every round, so each incomplete round gets its own warning.
        if (search.dropped() > 0)
            reportDropped(search.dropped(), endpoint.receiveBufferRequest());
        if (search.filtered() > 0)
            reportFiltered(search.filtered(), endpoint);
        // round() yields only the changes against the earlier rounds; an unchanged list prints
        // nothing.
        for (const DisplayWatch::Change &change : list.round(search.reports()))
            printOut(jsonWatchLine(change));
        // A search that cannot be restarted ends the event loop, and exec returns searchNotSent's
        // status as watch's result.
        if (const SocketOutcome sent = search.start(everyMs); !sent)
            QCoreApplication::exit(searchNotSent(sent.failure()));
    });
    if (const SocketOutcome sent = search.start(everyMs); !sent)
        return searchNotSent(sent.failure());
    return QCoreApplication::exec();
}

} // namespace

QList<QCommandLineOption> searchOptions()
{
    return {
        waitOption(),
        {FormatOption,
         QCoreApplication::translate(
             "cli", "table: aligned columns as the window shows them, a display listed twice, an IP that two "
                    "displays report and one outside every subnet of the interface it answered on marked "
                    "under Notes; csv: UTF-8 with the header row above, ready to be edited into a plan; "
                    "json: one object per line with the same names. csv and json print each reply as it "
                    "arrives (default table)."),
         QStringLiteral("table|csv|json"), QStringLiteral("table")},
        {OutputOption,
         QCoreApplication::translate(
             "cli",
             "Also save the list: as CSV for a name ending in .csv, with a UTF-8 byte order mark so "
             "that spreadsheet programs read it right; else as the window's Save as Excel does, .xls for "
             "a name ending in .xls, else .xlsx."),
         QStringLiteral("file")},
        {WatchOption,
         QCoreApplication::translate(
             "cli", "Search again and again and print one JSON line per change until interrupted: "
                    "\"event\" is appeared, changed or offline (not heard for three searches in a row), "
                    "then the display's fields as json prints them.")},
        {EveryOption,
         QCoreApplication::translate("cli", "With --watch, the time between searches (default 15)."),
         QStringLiteral("seconds"), QStringLiteral("15")},
    };
}

int runSearch(const QCommandLineParser &parser)
{
    // search takes options only; any positional argument is a usage error that quotes them all.
    if (!parser.positionalArguments().isEmpty())
        return usageError(QCoreApplication::translate("cli", "search takes no arguments: %1")
                              .arg(parser.positionalArguments().join(u' ')));
    const auto waitMs = waitMilliseconds(parser, 0);
    if (const QString *failure = std::get_if<QString>(&waitMs))
        return usageError(*failure);
    const QString format = parser.value(FormatOption);
    if (format != u"table" && format != u"csv" && format != u"json")
        return usageError(
            QCoreApplication::translate("cli", "--format \"%1\" is none of table, csv, json").arg(format));

    // --every is checked even without --watch, so a bad value stops every search run.
    const auto everyMs = millisecondsOption(parser, EveryOption, 0.2);
    if (const QString *failure = std::get_if<QString>(&everyMs))
        return usageError(*failure);
    if (parser.isSet(WatchOption) && parser.isSet(OutputOption))
        return usageError(
            QCoreApplication::translate("cli", "--watch prints changes as they come and saves no --output"));
    // CSV and workbooks are the file-format module's: loaded before anything is sent, and
    // only when the search writes one.
    const FileFormats *formats = nullptr;
    // A table run with no --output needs no module, so a missing module stops only CSV output and
    // saving.
    if (format == u"csv" || parser.isSet(OutputOption)) {
        const auto loaded = loadFileFormats();
        if (const QString *failure = std::get_if<QString>(&loaded))
            return usageError(*failure);
        formats = std::get<const FileFormats *>(loaded);
    }

    const auto endpoint = openEndpoint(parser);
    if (!endpoint)
        return CannotStart;
    // --watch ignores --format: watch prints its own JSON lines, although the format was still
    // checked above.
    if (parser.isSet(WatchOption))
        return watch(*endpoint, std::get<int>(everyMs));
    // CSV and JSON lines are printed as the replies arrive; the table, whose columns and marks
    // depend on every reply, once the search is over.
    DisplaySearch search(*endpoint);
    // Numbers the CSV and JSON lines from 1 in order of arrival; the lambdas hold it by reference,
    // which holds because exec runs inside this function.
    int listed = 0;
    if (format == u"csv") {
        // The header is printed before the search is sent, so it comes first even when no display
        // answers.
        printOut(csvListingHeader(*formats));
        QObject::connect(&search, &DisplaySearch::reportReceived, &search,
                         [&listed, formats](const SearchReply &reply) {
                             printOut(csvListingLine(*formats, reply, ++listed));
                         });
    } else if (format == u"json") {
        QObject::connect(&search, &DisplaySearch::reportReceived, &search,
                         [&listed](const SearchReply &reply) { printOut(jsonListingLine(reply, ++listed)); });
    }
    // Every format ends the loop with Success here; the exit status is worked out after exec
    // returns, which is why its result is not used.
    QObject::connect(&search, &DisplaySearch::finished, &search, [] { QCoreApplication::exit(Success); });
    if (const SocketOutcome sent = search.start(std::get<int>(waitMs)); !sent)
        return searchNotSent(sent.failure());
    QCoreApplication::exec();
    // reports holds at most DisplaySearch::MaxReports replies; datagrams beyond that are only
    // counted by repliesNotKept.
    const QList<SearchReply> &reports = search.reports();
    if (search.repliesNotKept() > 0)
        printError(QCoreApplication::translate(
                       "cli", "quenvo: %1 more datagrams came after %2 replies and were not read: a search "
                              "lists at most %2, as the window does")
                       .arg(search.repliesNotKept())
                       .arg(DisplaySearch::MaxReports));
    // The table is printed only now, after the warning about replies not kept.
    if (format == u"table")
        printOut(listingTable(reports));
    // Replies not kept do not make the run incomplete; only dropped and filtered ones do.
    const bool complete = search.dropped() == 0 && search.filtered() == 0;
    if (search.dropped() > 0)
        reportDropped(search.dropped(), endpoint->receiveBufferRequest());
    if (search.filtered() > 0)
        reportFiltered(search.filtered(), *endpoint);
    // The file is written even when the list is incomplete, and a failed save returns NotAllDone
    // whatever the search found.
    if (parser.isSet(OutputOption)) {
        const QString fileName = parser.value(OutputOption);
        SaveOutcome saved;
        // A name ending in .csv, in any case, goes through saveCsvListing; every other name
        // becomes a workbook from a DeviceTableModel filled as the window's list would be.
        if (isCsvFileName(fileName)) {
            saved = saveCsvListing(*formats, fileName, reports);
        } else {
            DeviceTableModel table;
            listInTable(reports, table);
            // formats is not null here: --output being set made the module load above.
            saved = formats->saveTableAsWorkbook(fileName, tableSheet(table));
        }
        if (!saved) {
            printError(QCoreApplication::translate("cli", "quenvo: %1 was not saved: %2")
                           .arg(fileName, formats->saveFailureText(saved.failure())));
            return NotAllDone;
        }
    }
    return complete ? Success : NotAllDone;
}

} // namespace quenvo::cli
