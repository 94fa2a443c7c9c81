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
        {WaitOption, QStringLiteral("How long replies are collected (default 2)."), QStringLiteral("seconds"),
         QStringLiteral("2")},
        {FormatOption,
         QStringLiteral(
             "table: aligned columns as the window shows them, a display listed twice and an IP "
             "that two displays report marked under 备注; csv: UTF-8 with a header row "
             "(number,name,ip,mac,gateway,dhcp,model,mask), ready to be edited into a plan; json: one "
             "object per line with the same names. csv and json print each reply as it arrives (default "
             "table)."),
         QStringLiteral("table|csv|json"), QStringLiteral("table")},
        {OutputOption,
         QStringLiteral(
             "Also save the list as the window's 保存为Excel does: .xls for a name ending in .xls, "
             "else .xlsx."),
         QStringLiteral("file")},
    });
}

int runSearch(const QCommandLineParser &parser)
{
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            QStringLiteral("search takes no arguments: %1").arg(parser.positionalArguments().join(u' ')));
    const auto waitMs = millisecondsOption(parser, WaitOption);
    if (const QString *failure = std::get_if<QString>(&waitMs))
        return usageError(*failure);
    const QString format = parser.value(FormatOption);
    if (format != u"table" && format != u"csv" && format != u"json")
        return usageError(QStringLiteral("--format \"%1\" is none of table, csv, json").arg(format));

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
        DeviceTableModel table;
        listInTable(reports, table);
        if (const SaveOutcome saved = saveTableAsWorkbook(parser.value(OutputOption), tableSheet(table));
            !saved) {
            printError(QStringLiteral("quenvo: %1 was not saved: %2")
                           .arg(parser.value(OutputOption), saveFailureText(saved.failure())));
            return NotAllDone;
        }
    }
    return Success;
}

} // namespace quenvo::cli
