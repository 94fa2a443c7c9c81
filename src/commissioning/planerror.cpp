/*
 * Formats as file:line: message, or file: message when the line is not positive.
 */
#include "commissioning/plan.h"

namespace quenvo {

QString PlanError::text() const
{
    return line > 0 ? QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(message)
                    : QStringLiteral("%1: %2").arg(fileName, message);
}

} // namespace quenvo
