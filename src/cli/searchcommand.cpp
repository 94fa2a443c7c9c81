#include "cli/clicommon.h"
#include "cli/commands.h"
#include "cli/searchlisting.h"
#include "commissioning/displaysearch.h"
#include "devicelist/tablesheet.h"
#include "export/saveworkbook.h"

#include <QCoreApplication>

namespace quenvo::cli {

namespace {
const QString WaitOption = QStringLiteral("wait");
const QString FormatOption = QStringLiteral("format");
const QString OutputOption = QStringLiteral("output");
} // namespace

void addSearchOptions(QCommandLineParser &parser)
{
    parser.addOptions({
        {WaitOption, QCoreApplication::translate("cli", "How long replies are collected (default 2)."),
         QStringLiteral("seconds"), QStringLiteral("2")},
        {FormatOption,
         QCoreApplication::translate(
             "cli",
             "table: aligned columns as the window shows them, a display listed twice and an IP "
             "that two displays report marked under Notes; csv: UTF-8 with a header row "
             "(number,name,ip,mac,gateway,dhcp,model,mask), ready to be edited into a plan; json: one "
             "object per line with the same names. csv and json print each reply as it arrives (default "
             "table)."),
         QStringLiteral("table|csv|json"), QStringLiteral("table")},
        {OutputOption,
         QCoreApplication::translate(
             "cli",
             "Also save the list: as CSV for a name ending in .csv, with a UTF-8 byte order mark so "
             "that spreadsheet programs read it right; else as the window's Save as Excel does, .xls for "
             "a name ending in .xls, else .xlsx."),
         QStringLiteral("file")},
    });
}

int runSearch(const QCommandLineParser &parser)
{
    if (!parser.positionalArguments().isEmpty())
        return usageError(QCoreApplication::translate("cli", "search takes no arguments: %1")
                              .arg(parser.positionalArguments().join(u' ')));
    const auto waitMs = millisecondsOption(parser, WaitOption);
    if (const QString *failure = std::get_if<QString>(&waitMs))
        return usageError(*failure);
    const QString format = parser.value(FormatOption);
    if (format != u"table" && format != u"csv" && format != u"json")
        return usageError(
            QCoreApplication::translate("cli", "--format \"%1\" is none of table, csv, json").arg(format));

    const auto endpoint = openEndpoint(parser);
    if (!endpoint)
        return CannotStart;
    // CSV and JSON lines are printed as the replies arrive; the table, whose columns and marks
    // depend on every reply, once the search is over.
    DisplaySearch search(*endpoint);
    int listed = 0;
    if (format == u"csv") {
        printOut(csvListingHeader());
        QObject::connect(&search, &DisplaySearch::reportReceived, &search,
                         [&listed](const SearchReply &reply) { printOut(csvListingLine(reply, ++listed)); });
    } else if (format == u"json") {
        QObject::connect(&search, &DisplaySearch::reportReceived, &search,
                         [&listed](const SearchReply &reply) { printOut(jsonListingLine(reply, ++listed)); });
    }
    QObject::connect(&search, &DisplaySearch::finished, &search, [] { QCoreApplication::exit(Success); });
    if (const auto failure = search.start(std::get<int>(waitMs)))
        return searchNotSent(*failure);
    QCoreApplication::exec();
    const QList<SearchReply> &reports = search.reports();
    if (format == u"table")
        printOut(listingTable(reports));
    if (parser.isSet(OutputOption)) {
        const QString fileName = parser.value(OutputOption);
        std::optional<QString> failure;
        if (isCsvFileName(fileName)) {
            failure = saveCsvListing(fileName, reports);
        } else {
            DeviceTableModel table;
            listInTable(reports, table);
            failure = saveTableAsWorkbook(fileName, tableSheet(table));
        }
        if (failure) {
            printError(
                QCoreApplication::translate("cli", "quenvo: %1 was not saved: %2").arg(fileName, *failure));
            return NotAllDone;
        }
    }
    return Success;
}

} // namespace quenvo::cli
