#pragma once

#include <QString>

// Where the program's own files are, found from the running executable: in the tree that
// the package or `cmake --install` made under any prefix, or in the build tree, which
// keeps the same layout. This is the one place that knows that layout; the install rules
// follow the same variables (the top CMakeLists.txt).
namespace quenvo::installed {

// The window's program, which `quenvo` starts when given no command.
QString windowProgram();
// The process that reads .xls plans.
QString xlsReaderProgram();
// The file-format module (fileformats/fileformats.h).
QString fileFormatsModule();
// The first page of the user guide in `language`, the name of its folder: zh_CN or en.
QString manualPage(const QString &language);

} // namespace quenvo::installed
