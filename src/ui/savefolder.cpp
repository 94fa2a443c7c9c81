#include "ui/savefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace quenvo {

namespace {

const QString SaveFolderKey = QStringLiteral("saveFolder");

} // namespace

QString saveDialogFolder()
{
    const QString candidates[] = {
        QSettings().value(SaveFolderKey).toString(),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
    };
    for (const QString &folder : candidates) {
        if (!folder.isEmpty() && QFileInfo(folder).isAbsolute() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

void rememberSaveFolder(const QString &savedFile)
{
    QSettings().setValue(SaveFolderKey, QFileInfo(savedFile).absolutePath());
}

} // namespace quenvo
