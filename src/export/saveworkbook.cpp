#include "export/saveworkbook.h"

#include "export/xlsworkbook.h"
#include "export/xlsxworkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace quenvo {

namespace {

// Opens a new, empty file in `folder` under a name no other file has. Opening it as new
// gives it the permissions of any newly created file.
std::optional<QString> createTemporaryFile(QFile &file, const QDir &folder)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = QStringLiteral(".quenvo-%1.tmp")
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        file.setFileName(folder.filePath(name));
        // Unbuffered: the writers hand over large pieces, and a failed write reports its cause.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return std::nullopt;
        if (!file.exists())
            break;
    }
    return QStringLiteral("无法在文件夹“%1”中创建文件：%2")
        .arg(QDir::toNativeSeparators(folder.path()), file.errorString());
}

// Makes the content reach the disk before the rename, so that a crash cannot leave an
// empty file in place of the old one.
bool flushToDisk(QFile &file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return true;
#endif
}

std::optional<QString> writeWorkbook(QFile &file, WorkbookFormat format,
                                     const std::vector<DeviceRowCells> &rows)
{
    if (format == WorkbookFormat::Xls) {
        if (std::optional<QString> failure = writeXlsWorkbook(file, rows))
            return failure;
    } else {
        // The writer opens the file by name.
        file.close();
        if (std::optional<QString> failure = writeXlsxWorkbook(file.fileName(), rows))
            return failure;
        if (!file.open(QIODevice::ReadWrite))
            return QStringLiteral("无法打开写好的文件：%1").arg(file.errorString());
    }
    if (!flushToDisk(file))
        return QStringLiteral("写入文件失败：%1").arg(file.errorString());
    file.close();
    return std::nullopt;
}

} // namespace

WorkbookFormat workbookFormatFor(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive) ? WorkbookFormat::Xls
                                                                         : WorkbookFormat::Xlsx;
}

std::optional<QString> saveTableAsWorkbook(const QString &fileName, const std::vector<DeviceRowCells> &rows)
{
    const QFileInfo target(fileName);
    QFile temporary;
    if (std::optional<QString> failure = createTemporaryFile(temporary, target.absoluteDir()))
        return failure;
    // Closed first: QFile::remove() keeps a file whose last write failed.
    auto removeTemporary = qScopeGuard([&temporary] {
        temporary.close();
        QFile::remove(temporary.fileName());
    });

    if (std::optional<QString> failure = writeWorkbook(temporary, workbookFormatFor(fileName), rows))
        return failure;
    // A replaced file keeps who may read it.
    if (target.isFile())
        temporary.setPermissions(target.permissions());

    std::error_code error;
    std::filesystem::rename(QFileInfo(temporary).filesystemAbsoluteFilePath(),
                            target.filesystemAbsoluteFilePath(), error);
    if (error) {
        return QStringLiteral("无法以“%1”为名保存：%2")
            .arg(QDir::toNativeSeparators(target.absoluteFilePath()),
                 QString::fromStdString(error.message()));
    }
    removeTemporary.dismiss();
    return std::nullopt;
}

} // namespace quenvo
