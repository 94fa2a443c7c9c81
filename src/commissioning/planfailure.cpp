/*
 * Words a failure for display, leaving out the line when it is 0 or less, which means the whole
 * file.
 */
#include "commissioning/planfailure.h"

namespace quenvo {

QString planFailureText(const PlanFailure &failure)
{
    return failure.line > 0
               ? QStringLiteral("%1:%2: %3").arg(failure.fileName).arg(failure.line).arg(failure.message)
               : QStringLiteral("%1: %2").arg(failure.fileName, failure.message);
}

} // namespace quenvo
