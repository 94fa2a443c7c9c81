/*
 * Keeps the last save's folder and workbook format in QSettings under two keys. The save dialog's
 * start folder and proposed file name are read from them, and rememberSavedFile writes them after
 * each save.
 */
#include "ui/savefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace quenvo {

namespace {

const QString SaveFolderKey = QStringLiteral("saveFolder");
const QString SaveFormatKey = QStringLiteral("saveFormat");

} // namespace

QString saveDialogFolder()
{
    const QString candidates[] = {
        QSettings().value(SaveFolderKey).toString(),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
    };
    for (const QString &folder : candidates) {
        // A stored path that is relative, or that no longer names a folder, is skipped; the
        // Documents folder is tried next, and the home folder is the last resort.
        if (!folder.isEmpty() && QFileInfo(folder).isAbsolute() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

QString proposedSaveFileName()
{
    // Any stored value other than exactly "xlsx", including no value, gives "xls".
    const QString format = QSettings().value(SaveFormatKey).toString() == u"xlsx" ? QStringLiteral("xlsx")
                                                                                  : QStringLiteral("xls");
    const QString baseName = QCoreApplication::translate("MainWindow", "网络电梯楼显IP列表");
    return QDir(saveDialogFolder()).filePath(baseName + u'.' + format);
}

void rememberSavedFile(const QString &savedFile)
{
    QSettings settings;
    const QFileInfo saved(savedFile);
    settings.setValue(SaveFolderKey, saved.absolutePath());
    const QString format = saved.suffix().toLower();
    // The suffix is compared in lower case, so "Plan.XLSX" stores "xlsx". Any other suffix updates
    // only the folder, and the stored format stays as it was.
    if (format == u"xls" || format == u"xlsx")
        settings.setValue(SaveFormatKey, format);
}

} // namespace quenvo
