/*
 * Finds the file a save replaces on Windows by path, using QFileInfo instead of descriptors. Every
 * SaveTarget it returns carries -1 as its folder. Each hop requires the folder to exist and
 * follows a symbolic link to its resolved target. The walk ends at a free name, or at a regular
 * file whose size is put into a stat marked S_IFREG. checkSaveTargetUnchanged repeats the check by
 * path alone.
 */
#include "export/savetarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <windows.h>

namespace quenvo {

namespace {

// As many links as the system itself follows before it gives up.
constexpr int MaxLinkHops = 40;

// Only Folder or Other can be named here, since QFileInfo tells nothing finer.
Failed<SaveFailure> notRegular(const QString &fileName, const QString &end, const QFileInfo &info)
{
    return failed(
        SaveFailure{.kind = SaveFailure::Kind::NotRegularFile,
                    .path = fileName,
                    .otherPath = end,
                    .fileType = info.isDir() ? SaveFailure::FileType::Folder : SaveFailure::FileType::Other});
}

} // namespace

// Windows has no shared sticky folders: every symbolic link is followed, and a junction
// is followed by the system itself as part of the folder's path.
Result<SaveTarget, SaveFailure> findSaveTarget(const QString &fileName)
{
    // Made absolute against the current folder, with '/' separators throughout.
    QString path = QDir::fromNativeSeparators(QDir(QDir::currentPath()).absoluteFilePath(fileName));
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        const QFileInfo info(path);
        const QString folderPath = info.absolutePath();
        const QString baseName = info.fileName();
        if (baseName.isEmpty() || baseName == u"." || baseName == u"..")
            return notRegular(fileName, path, QFileInfo(folderPath));
        // The reason is the system's text for ERROR_PATH_NOT_FOUND.
        if (!QFileInfo(folderPath).isDir())
            return failed(SaveFailure{.kind = SaveFailure::Kind::CannotCreateFile,
                                      .path = QDir::toNativeSeparators(folderPath),
                                      .reason = qt_error_string(ERROR_PATH_NOT_FOUND)});
        const QByteArray name = QFile::encodeName(baseName);
        if (info.isSymLink()) {
            const QString next = info.symLinkTarget();
            // An empty target means the link could not be resolved.
            if (next.isEmpty())
                return failed(SaveFailure{
                    .kind = SaveFailure::Kind::UnreadableLink, .path = fileName, .otherPath = path});
            path = next;
            continue;
        }
        if (!info.exists())
            return SaveTarget{-1, folderPath, name, std::nullopt};
        if (!info.isFile())
            return notRegular(fileName, QDir::toNativeSeparators(path), info);
        struct stat existing = {};
        // Only the mode and the size are filled in; every other field stays zero.
        existing.st_mode = S_IFREG;
        existing.st_size = _off_t(info.size());
        return SaveTarget{-1, folderPath, name, existing};
    }
    return failed(SaveFailure{.kind = SaveFailure::Kind::EndlessLinks, .path = fileName});
}

SaveOutcome checkSaveTargetUnchanged(const SaveTarget &target, const QString &fileName)
{
    const QFileInfo info(QDir(target.folderPath).filePath(QFile::decodeName(target.name)));
    // Unlike findSaveTarget, this refuses a link that has appeared at the name. A missing name
    // passes.
    if (!info.isSymLink() && (!info.exists() || info.isFile()))
        return {};
    return notRegular(fileName, QDir::toNativeSeparators(info.filePath()), info);
}

} // namespace quenvo
