/*
 * Opens the installed file-format module and turns a failure into a translated reason for the
 * command line: a missing module names its path, and any other failure gives the loader's own
 * detail.
 */
#include "cli/fileformatsloader.h"

#include "fileformats/fileformatsloader.h"
#include "installlayout/installedfiles.h"

#include <QCoreApplication>

namespace quenvo::cli {

std::variant<const FileFormats *, QString> loadFileFormats()
{
    const auto opened = openFileFormats(installed::fileFormatsModule());
    if (opened)
        return *opened;
    const ModuleFailure &failure = opened.failure();
    switch (failure.kind) {
    case ModuleFailure::Kind::Missing:
        return QCoreApplication::translate("cli", "the file-format module %1 is not there").arg(failure.path);
    case ModuleFailure::Kind::NotLoadable:
        // NotLoadable leaves the switch and uses the detail message below it.
        break;
    }
    return QCoreApplication::translate("cli", "the file-format module cannot be loaded: %1")
        .arg(failure.detail);
}

} // namespace quenvo::cli
