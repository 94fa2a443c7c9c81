#include "commissioning/plantable.h"

#include <QCoreApplication>

namespace quenvo {

// The .xls reader (FreeXL in a process of its own) is not part of the Windows build:
// FreeXL needs iconv, which Windows does not have. A plan in .xls gets a clear refusal
// with what to do instead.
PlanTableResult readXlsTable(int)
{
    return failed(PlanFailure{
        0, QCoreApplication::translate("Plan",
                                       "cannot be read: plans in .xls are not read on Windows; save the "
                                       "plan as .xlsx or CSV (Excel: File, Save As) and use that file")});
}

} // namespace quenvo
