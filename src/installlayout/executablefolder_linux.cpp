/*
 * Resolves the kernel's /proc/self/exe link to the executable's canonical folder.
 */
#include "installlayout/executablefolder.h"

#include <QFileInfo>

namespace quenvo::installed {

QString executableFolder()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

} // namespace quenvo::installed
