#include "cli/fileformatsloader.h"

#include "fileformats/fileformatsloader.h"

#include <QCoreApplication>
#include <QDir>

namespace quenvo::cli {

std::variant<const FileFormats *, QString> loadFileFormats()
{
    const QString path = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                         QStringLiteral("/" QUENVO_FILE_FORMATS_MODULE));
    const auto opened = openFileFormats(path);
    if (opened)
        return *opened;
    const ModuleFailure &failure = opened.failure();
    switch (failure.kind) {
    case ModuleFailure::Kind::Missing:
        return QCoreApplication::translate("cli", "the file-format module %1 is not there").arg(failure.path);
    case ModuleFailure::Kind::NotLoadable:
        break;
    }
    return QCoreApplication::translate("cli", "the file-format module cannot be loaded: %1")
        .arg(failure.detail);
}

} // namespace quenvo::cli
