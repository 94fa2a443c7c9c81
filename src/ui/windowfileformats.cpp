/*
 * Holds the module path in a function-local static and opens the file-format module from it on
 * each call. The path is set by setWindowFileFormatsModule or, on first use while it is still
 * empty, taken from the installed layout.
 */
#include "ui/windowfileformats.h"

#include "installlayout/installedfiles.h"

#include <QCoreApplication>
#include <QDir>

namespace quenvo {

namespace {

QString &modulePath()
{
    static QString path;
    return path;
}

} // namespace

void setWindowFileFormatsModule(const QString &path)
{
    modulePath() = path;
}

Result<const FileFormats *, ModuleFailure> windowFileFormats()
{
    // A path that was set to an empty string also falls back to the installed one.
    if (modulePath().isEmpty())
        modulePath() = installed::fileFormatsModule();
    return openFileFormats(modulePath());
}

QString moduleFailureText(const ModuleFailure &failure)
{
    switch (failure.kind) {
    case ModuleFailure::Kind::Missing:
        return QCoreApplication::translate("WindowFileFormats", "找不到文件格式模块 %1。")
            .arg(QDir::toNativeSeparators(failure.path));
    case ModuleFailure::Kind::NotLoadable:
        break;
    }
    // A module that cannot be loaded is described by the loader's own detail; a missing one by its
    // path, in native separators.
    return QCoreApplication::translate("WindowFileFormats", "无法加载文件格式模块：%1").arg(failure.detail);
}

} // namespace quenvo
