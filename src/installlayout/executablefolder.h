#pragma once

#include <QString>

namespace quenvo::installed {

// The folder of the running executable's own file, however it was started (a link, a
// relative path, another name), with every link resolved; works before a QCoreApplication
// exists. Each platform has its own.
QString executableFolder();

} // namespace quenvo::installed
