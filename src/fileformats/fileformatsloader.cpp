#include "fileformats/fileformatsloader.h"

#include <QFileInfo>
#include <QLibrary>

namespace quenvo {

Result<const FileFormats *, ModuleFailure> openFileFormats(const QString &path)
{
    static const FileFormats *formats = nullptr;
    if (formats)
        return formats;
    // QLibrary tries other names for a file that is not there, and then tells why the last
    // of them failed.
    if (!QFileInfo::exists(path))
        return failed(ModuleFailure{ModuleFailure::Kind::Missing, path, {}});
    // A loaded library stays loaded when its QLibrary goes, to the end of the run.
    QLibrary module(path);
    const auto entry = reinterpret_cast<decltype(&quenvoFileFormats)>(module.resolve(FileFormatsEntry));
    if (!entry)
        return failed(ModuleFailure{ModuleFailure::Kind::NotLoadable, path, module.errorString()});
    formats = entry();
    return formats;
}

} // namespace quenvo
