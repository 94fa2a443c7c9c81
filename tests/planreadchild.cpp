// Reads a plan in a process of its own, so that test_planreader can bound the time and
// measure the memory a hostile plan costs:
//
//   plan_read_child FILE
//
// Prints the plan's error, or "N rows", then "peak KiB" and the peak resident memory.
#include "commissioning/planreader.h"
#include "commissioning/xlsreaderprogram.h"

#include <QCoreApplication>

#include <cstdio>
#include <sys/resource.h>

using namespace quenvo;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2)
        return 2;
    setXlsReaderProgram(QStringLiteral(QUENVO_XLS_READER));
    const PlanResult plan = readPlan(app.arguments()[1]);
    if (!plan)
        std::printf("%s\n", qPrintable(planFailureText(plan.failure())));
    else
        std::printf("%lld rows\n", static_cast<long long>(plan->changes.size()));
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak KiB %ld\n", usage.ru_maxrss);
    return 0;
}
