/*
 * Finds the file a save replaces on POSIX by following symbolic links one hop at a time. Each hop
 * splits the path at its last slash and opens the folder with O_PATH. It then lstats the name
 * inside that folder with fstatat. A free name or a regular file ends the walk and hands the
 * still-open folder to the caller in a SaveTarget. A link is read and followed relative to its
 * folder, and anything else is refused. checkSaveTargetUnchanged looks at the held name again
 * through the same descriptor.
 */
#include "export/savetarget.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace quenvo {

namespace {

// As many links as the system itself follows before it gives up.
constexpr int MaxLinkHops = 40;

// The system's wording for an errno value, used as a failure's reason.
QString systemError(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

Failed<SaveFailure> notRegular(const QString &fileName, const QString &end, mode_t mode)
{
    return failed(SaveFailure{.kind = SaveFailure::Kind::NotRegularFile,
                              .path = fileName,
                              .otherPath = end,
                              .fileType = saveFileType(mode)});
}

Failed<SaveFailure> refusedLink(SaveFailure::Kind kind, const QString &fileName, const QString &link)
{
    return failed(SaveFailure{.kind = kind, .path = fileName, .otherPath = link});
}

// A folder where anyone may create files but only their owners may remove them, as /tmp.
bool isSharedStickyFolder(const struct stat &folder)
{
    // Both the sticky bit and world-write must be set. A mode of 1777 counts as shared, while 1775
    // does not.
    return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
}

// The kernel's rule for links in such folders: a link is followed only by its owner, or
// when it belongs to the folder's owner.
bool mayFollow(const struct stat &link, const struct stat &folder)
{
    // A link in a folder that is not shared is always followed.
    return !isSharedStickyFolder(folder) || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

std::optional<QByteArray> linkText(int folder, const QByteArray &name)
{
    // readlinkat neither terminates the text nor reports truncation. A result that fills all 4096
    // bytes is therefore treated as unreadable rather than cut short.
    QByteArray text(4096, Qt::Uninitialized);
    const ssize_t length = ::readlinkat(folder, name.constData(), text.data(), std::size_t(text.size()));
    if (length < 0 || length >= text.size())
        return std::nullopt;
    text.resize(length);
    return text;
}

} // namespace

// The FileType values are checked in turn. A regular file or a link falls through to Other.
SaveFailure::FileType saveFileType(mode_t mode)
{
    if (S_ISFIFO(mode))
        return SaveFailure::FileType::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return SaveFailure::FileType::Device;
    if (S_ISDIR(mode))
        return SaveFailure::FileType::Folder;
    if (S_ISSOCK(mode))
        return SaveFailure::FileType::Socket;
    return SaveFailure::FileType::Other;
}

Result<SaveTarget, SaveFailure> findSaveTarget(const QString &fileName)
{
    // Relative names are joined to the current folder, so every path holds a slash and lastIndexOf
    // never returns -1.
    QString path = QDir::isAbsolutePath(fileName) ? fileName : QDir::currentPath() + u'/' + fileName;
    // Runs MaxLinkHops + 1 lookups, so at most 40 links are followed before EndlessLinks.
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        // Split by hand: a lexical clean-up of ".." would go wrong after a linked folder.
        const qsizetype slash = path.lastIndexOf(u'/');
        // A slash at index 0 means the file sits in the root. For example, "/a.xlsx" gives the
        // folder "/" and the name "a.xlsx".
        const QString folderPath = slash == 0 ? QStringLiteral("/") : path.left(slash);
        const QString baseName = path.mid(slash + 1);
        const QByteArray name = QFile::encodeName(baseName);
        // A trailing slash leaves an empty name, and "." and ".." name folders. All three are
        // refused as a folder without a stat.
        if (name.isEmpty() || name == "." || name == "..")
            return notRegular(fileName, path, S_IFDIR);
        // The folder's own path is resolved by the kernel, with its protections.
        const int folder =
            ::open(QFile::encodeName(folderPath).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        // Reported as CannotCreateFile, with the folder rather than the file as its path.
        if (folder < 0)
            return failed(SaveFailure{.kind = SaveFailure::Kind::CannotCreateFile,
                                      .path = folderPath,
                                      .reason = systemError(errno)});
        struct stat folderStatus = {};
        struct stat status = {};
        const bool exists = ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
        // Saved at once, before fstat can overwrite it.
        const int error = errno;
        // ENOENT alone means a free name. Any other error, such as EACCES, refuses the save, and
        // the folder is closed on every refusal.
        if (::fstat(folder, &folderStatus) != 0 || (!exists && error != ENOENT)) {
            ::close(folder);
            return failed(SaveFailure{
                .kind = SaveFailure::Kind::CannotSaveAs, .path = fileName, .reason = systemError(error)});
        }
        if (!exists) {
            // hop > 0 means the free name was reached through a link. Saving to /tmp/new.xlsx
            // directly is allowed, but a link that leads there is not.
            if (hop > 0 && isSharedStickyFolder(folderStatus)) {
                ::close(folder);
                return failed(SaveFailure{.kind = SaveFailure::Kind::LinkToFreeSharedName,
                                          .path = fileName,
                                          .otherPath = folderPath,
                                          .freeName = baseName});
            }
            // The descriptor stays open. It now belongs to the returned SaveTarget.
            return SaveTarget{folder, folderPath, name, std::nullopt};
        }
        if (S_ISREG(status.st_mode))
            return SaveTarget{folder, folderPath, name, status};
        if (!S_ISLNK(status.st_mode)) {
            ::close(folder);
            return notRegular(fileName, path, status.st_mode);
        }
        if (!mayFollow(status, folderStatus)) {
            ::close(folder);
            return refusedLink(SaveFailure::Kind::OthersLinkInSharedFolder, fileName, path);
        }
        // The link's own folder is closed whether or not its text could be read.
        const std::optional<QByteArray> target = linkText(folder, name);
        ::close(folder);
        if (!target)
            return refusedLink(SaveFailure::Kind::UnreadableLink, fileName, path);
        const QString next = QFile::decodeName(*target);
        // A relative target is resolved against the link's folder, not the current one. For
        // example, /a/b/link pointing to "../c.xlsx" gives /a/b/../c.xlsx, and the kernel resolves
        // the ".." when the next hop opens /a/b/.. .
        path = QDir::isAbsolutePath(next) ? next : folderPath + u'/' + next;
    }
    return failed(SaveFailure{.kind = SaveFailure::Kind::EndlessLinks, .path = fileName});
}

SaveOutcome checkSaveTargetUnchanged(const SaveTarget &target, const QString &fileName)
{
    struct stat status = {};
    // A name that has gone missing still counts as one a save may replace. Only a non-regular file
    // now under the name is refused, and a link there counts as Other.
    if (::fstatat(target.folder, target.name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISREG(status.st_mode))
        return {};
    return notRegular(fileName, QDir(target.folderPath).filePath(QFile::decodeName(target.name)),
                      status.st_mode);
}

} // namespace quenvo
