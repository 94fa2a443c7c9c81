#include "cli/fileformatsloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace quenvo::cli {

std::variant<const FileFormats *, QString> loadFileFormats()
{
    static const FileFormats *formats = nullptr;
    if (formats)
        return formats;
    const QString path = QDir::cleanPath(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
                                         QStringLiteral("/" QUENVO_FILE_FORMATS_MODULE));
    // QLibrary tries other names for a file that is not there, and then tells why the last
    // of them failed.
    if (!QFileInfo::exists(path))
        return QCoreApplication::translate("cli", "the file-format module %1 is not there").arg(path);
    // A loaded library stays loaded when its QLibrary goes, to the end of the run.
    QLibrary module(path);
    const auto entry = reinterpret_cast<decltype(&quenvoFileFormats)>(module.resolve(FileFormatsEntry));
    if (!entry)
        return QCoreApplication::translate("cli", "the file-format module cannot be loaded: %1")
            .arg(module.errorString());
    formats = entry();
    return formats;
}

} // namespace quenvo::cli
