#include "installlayout/installedfiles.h"

#include "installlayout/executablefolder.h"

#include <QDir>

namespace quenvo::installed {

namespace {

// The installed tree's top: the programs a user starts are in its bin folder, those only
// the program starts in its private folder (QUENVO_PRIVATE_DIR). The build tree has both
// folders in the same places relative to each other.
QString prefix()
{
    const QString folder = executableFolder();
    if (folder.isEmpty())
        return {};
    const QString privateFolder = QStringLiteral("/" QUENVO_PRIVATE_DIR);
    if (folder.endsWith(privateFolder))
        return folder.chopped(privateFolder.size());
    return QDir::cleanPath(folder + QStringLiteral("/" QUENVO_BIN_TO_PREFIX));
}

// Nothing where the program's own folder is unknown: never a file of the same name
// somewhere else.
QString underPrefix(const QString &path)
{
    const QString top = prefix();
    return top.isEmpty() ? QString() : QDir::cleanPath(top + u'/' + path);
}

} // namespace

QString windowProgram()
{
    return underPrefix(QStringLiteral(QUENVO_PRIVATE_DIR "/quenvo-window" QUENVO_EXECUTABLE_SUFFIX));
}

QString xlsReaderProgram()
{
    return underPrefix(QStringLiteral(QUENVO_PRIVATE_DIR "/quenvo-xlsreader" QUENVO_EXECUTABLE_SUFFIX));
}

QString fileFormatsModule()
{
    return underPrefix(QStringLiteral(QUENVO_PRIVATE_DIR "/" QUENVO_MODULE_PREFIX
                                                         "quenvo-fileformats" QUENVO_MODULE_SUFFIX));
}

QString manualPage(const QString &language)
{
    return underPrefix(QStringLiteral(QUENVO_DOC_DIR "/manual/%1/index.html").arg(language));
}

} // namespace quenvo::installed
