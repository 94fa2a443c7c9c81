#include "commissioning/planreader.h"

#include "commissioning/planfile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quenvo {

namespace {

PlanTableResult readTable(const QString &suffix, const PlanFile &file)
{
    if (suffix == u"csv") {
        auto bytes = file.readAll();
        if (const auto *failure = std::get_if<PlanTableFailure>(&bytes))
            return *failure;
        return readCsvTable(std::get<QByteArray>(bytes));
    }
    if (suffix == u"xlsx")
        return readXlsxTable(file.path());
    return readXlsTable(file.descriptor());
}

} // namespace

std::variant<Plan, PlanError> readPlan(const QString &fileName)
{
    const auto failed = [&](int line, const QString &message) { return PlanError{fileName, line, message}; };

    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix != u"csv" && suffix != u"xlsx" && suffix != u"xls")
        return failed(0, QCoreApplication::translate(
                             "Plan", "is no plan file: its name must end in .csv, .xlsx or .xls"));
    auto file = PlanFile::open(fileName);
    if (const auto *failure = std::get_if<PlanTableFailure>(&file))
        return failed(failure->line, failure->message);

    const PlanTableResult table = readTable(suffix, std::get<PlanFile>(file));
    if (const auto *failure = std::get_if<PlanTableFailure>(&table))
        return failed(failure->line, failure->message);
    return planFromTable(fileName, std::get<PlanTable>(table));
}

} // namespace quenvo
