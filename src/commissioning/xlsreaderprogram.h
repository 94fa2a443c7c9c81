#pragma once

#include <QString>

namespace quenvo {

// The .xls reader process (src/xlsreader), where it is installed with the program
// (installlayout/installedfiles.h). Tests, which run from elsewhere, name it themselves.
QString xlsReaderProgram();
void setXlsReaderProgram(const QString &program);

} // namespace quenvo
