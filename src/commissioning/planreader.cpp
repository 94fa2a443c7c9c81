/*
 * Turns a plan file into a plan: the name's suffix picks the CSV, .xlsx or .xls table reader, and
 * the table is then read as a plan. Any failure comes back stamped with the file's name.
 */
#include "commissioning/planreader.h"

#include "commissioning/planfile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quenvo {

namespace {

PlanTableResult readTable(const QString &suffix, const PlanFile &file)
{
    if (suffix == u"csv") {
        const Result<QByteArray, PlanFailure> bytes = file.readAll();
        if (!bytes)
            return failed(bytes.failure());
        return readCsvTable(*bytes);
    }
    if (suffix == u"xlsx")
        return readXlsxTable(file.path());
    // Only .xls reaches here, since readPlan refuses every other suffix first.
    return readXlsTable(file.descriptor());
}

} // namespace

PlanResult readPlan(const QString &fileName)
{
    // Every refusal, whether from opening the file or from a reader, carries the file name.
    const auto refused = [&](PlanFailure failure) {
        failure.fileName = fileName;
        return failed(std::move(failure));
    };

    // Lowercased, so a name ending in .CSV is read as CSV.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix != u"csv" && suffix != u"xlsx" && suffix != u"xls")
        return refused(
            {0,
             QCoreApplication::translate("Plan", "is no plan file: its name must end in .csv, .xlsx or .xls"),
             PlanFailure::Kind::File});
    const Result<PlanFile, PlanFailure> file = PlanFile::open(fileName);
    if (!file)
        return refused(file.failure());

    const PlanTableResult table = readTable(suffix, *file);
    if (!table)
        return refused(table.failure());
    return planFromTable(fileName, *table);
}

} // namespace quenvo
