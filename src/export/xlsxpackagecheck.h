#pragma once

#include "export/savefailure.h"

#include <QString>

namespace quenvo {

// libxlsxwriter writes each part of the package to a temporary file first and does not
// notice when such a write fails (a full temporary folder): it then packs the truncated
// part and reports success. This reads the package back: when a
// part is damaged or cut short, or when the sheet lacks some of the `cellCount` cells, fails.
// The sizes and checksums in the package's directory describe what was packed, cut short
// or not, so every part is read through: streamed through a small buffer, which costs
// about a tenth of the writer's own time.
SaveOutcome checkXlsxPackage(const QString &path, qint64 cellCount);

} // namespace quenvo
