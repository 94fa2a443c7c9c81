#include "commissioning/planreader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace quenvo {

std::variant<Plan, PlanError> readPlan(const QString &fileName)
{
    const auto failed = [&](int line, const QString &message) { return PlanError{fileName, line, message}; };

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return failed(0, QCoreApplication::translate("Plan", "cannot be opened: %1").arg(file.errorString()));

    const QString suffix = QFileInfo(fileName).suffix().toLower();
    PlanTableResult table;
    if (suffix == u"csv") {
        table = readCsvTable(file.readAll());
    } else if (suffix == u"xlsx") {
        table = readXlsxTable(fileName);
    } else if (suffix == u"xls") {
        table = readXlsTable(fileName);
    } else {
        return failed(0, QCoreApplication::translate(
                             "Plan", "is no plan file: its name must end in .csv, .xlsx or .xls"));
    }
    if (const auto *failure = std::get_if<PlanTableFailure>(&table))
        return failed(failure->line, failure->message);
    return planFromTable(fileName, std::get<PlanTable>(table));
}

} // namespace quenvo
