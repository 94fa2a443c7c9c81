/*
 * Writes the bytes to an in-memory file and reads it with readXlsxTable through its /proc path.
 * The table is then checked against checkPlanTableBounds, with MaxPlanRows as the last line. For a
 * table, planFromTable must give either a plan or an error with a message.
 */
#include "xlsxreadcheck.h"

#include "planbounds.h"

#include "commissioning/planlimits.h"
#include "commissioning/planreader.h"

#include <sys/mman.h>
#include <unistd.h>

namespace quenvo {

std::optional<QString> checkXlsxReading(QByteArrayView file)
{
    // The reader opens by name; a file in memory has one under /proc.
    const int descriptor = ::memfd_create("plan.xlsx", MFD_CLOEXEC);
    if (descriptor < 0)
        return QStringLiteral("no file in memory");
    // A short write is only noted here. The read still runs, and the descriptor is closed before
    // either result is reported.
    const bool written = ::write(descriptor, file.data(), std::size_t(file.size())) == file.size();
    const PlanTableResult table = readXlsxTable(QStringLiteral("/proc/self/fd/%1").arg(descriptor));
    ::close(descriptor);
    if (!written)
        return QStringLiteral("the file in memory was not written");
    // MaxPlanRows stands in as the last line, since a sheet has no text line count.
    if (std::optional<QString> broken = checkPlanTableBounds(table, MaxPlanRows))
        return broken;
    if (table) {
        const PlanResult plan = planFromTable(QStringLiteral("plan.xlsx"), *table);
        if (!plan && plan.failure().message.isEmpty())
            return QStringLiteral("a plan error without a message at line %1").arg(plan.failure().line);
    }
    return std::nullopt;
}

} // namespace quenvo
