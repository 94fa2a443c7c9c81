#include "installlayout/executablefolder.h"

#include <QDir>
#include <QFileInfo>

#include <string>

#include <windows.h>

namespace quenvo::installed {

QString executableFolder()
{
    // GetModuleFileNameW cuts a path that does not fit and says so only by filling the
    // buffer: grow it until the path fits, up to the longest path Windows has.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= 32768)
            return {};
        path.resize(path.size() * 2);
    }
    return QFileInfo(QDir::fromNativeSeparators(QString::fromStdWString(path))).canonicalPath();
}

} // namespace quenvo::installed
