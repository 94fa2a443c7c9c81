#pragma once

#include <QString>

namespace quenvo {

// The .xls reader process (src/xlsreader): installed as libexec/quenvo/quenvo-xlsreader
// beside the bin folder of the program that runs, as in the build tree, where it is built
// beside src/app. Tests, which run from elsewhere, name it themselves.
QString xlsReaderProgram();
void setXlsReaderProgram(const QString &program);

} // namespace quenvo
