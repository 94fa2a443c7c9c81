#include "export/replacementfile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenvo {

namespace {

QString systemError(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

QByteArray randomTemporaryName()
{
    return QStringLiteral(".quenvo-%1.tmp")
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
        .toLatin1();
}

bool isTemporaryName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.quenvo-[0-9a-f]{8}\\.tmp$"));
    return pattern.match(name).hasMatch();
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when `name` in `folder` still names the file open as `descriptor`.
bool namesFile(int folder, const char *name, int descriptor)
{
    struct stat byName = {};
    struct stat open = {};
    return ::fstatat(folder, name, &byName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(descriptor, &open) == 0 &&
           sameFile(byName, open);
}

// Makes a rename in `folder` survive a crash.
void syncFolder(int folder)
{
    const int descriptor = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

void removeStaleTemporaries(const QString &folder)
{
    const QStringList names =
        QDir(folder).entryList({QStringLiteral(".quenvo-*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!isTemporaryName(name))
            continue;
        const QString path = QDir(folder).filePath(name);
        const int descriptor =
            ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        struct stat status = {};
        // A save that is still writing holds the lock; a killed one held it until it died.
        if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
            ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
            namesFile(AT_FDCWD, QFile::encodeName(path).constData(), descriptor))
            ::unlink(QFile::encodeName(path).constData());
        ::close(descriptor);
    }
}

ReplacementFile::~ReplacementFile()
{
    discard();
}

SaveOutcome ReplacementFile::open(const QString &fileName)
{
    discard();
    Result<SaveTarget, SaveFailure> found = findSaveTarget(fileName);
    if (!found)
        return failed(found.failure());
    // Replacing one name of a file with several would leave the others on the old content.
    if (found->existing && found->existing->st_nlink > 1) {
        ::close(found->folder);
        return failed(SaveFailure{.kind = SaveFailure::Kind::SeveralHardLinks,
                                  .path = fileName,
                                  .linkCount = qsizetype(found->existing->st_nlink)});
    }
    m_fileName = fileName;
    m_target = std::move(found.value());
    removeStaleTemporaries(m_target.folderPath);
    if (createUnnamed())
        return {};
    return createNamed();
}

bool ReplacementFile::createUnnamed()
{
#ifdef O_TMPFILE
    // Created as any new file would be: the umask and the folder's default ACL apply.
    m_descriptor = ::openat(m_target.folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (m_descriptor < 0)
        return false;
    ::flock(m_descriptor, LOCK_EX);
    // Writers that open by name, and the link that names the file at the end, go through /proc.
    m_path = QStringLiteral("/proc/self/fd/%1").arg(m_descriptor);
    if (::access(QFile::encodeName(m_path).constData(), W_OK) == 0)
        return true;
    ::close(m_descriptor);
    m_descriptor = -1;
    m_path.clear();
#endif
    return false;
}

SaveOutcome ReplacementFile::createNamed()
{
    int error = 0;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray name = randomTemporaryName();
        m_descriptor = ::openat(m_target.folder, name.constData(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_descriptor < 0) {
            error = errno;
            if (error != EEXIST)
                break;
            continue;
        }
        // Where the file system has no locks, no clean-up can take the file either.
        ::flock(m_descriptor, LOCK_EX);
        // Another save's clean-up may take the file between its creation and the lock.
        if (namesFile(m_target.folder, name.constData(), m_descriptor)) {
            m_temporaryName = name;
            m_path = QDir(m_target.folderPath).filePath(QString::fromLatin1(name));
            return {};
        }
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    return failed(SaveFailure{.kind = SaveFailure::Kind::CannotCreateFile,
                              .path = m_target.folderPath,
                              .reason = systemError(error)});
}

SaveOutcome ReplacementFile::commit()
{
    Q_ASSERT(m_descriptor >= 0);
    // The content reaches the disk before the rename, so that a crash cannot leave an
    // empty file in place of the old one.
    if (::fsync(m_descriptor) != 0)
        return failed(SaveFailure{.kind = SaveFailure::Kind::CannotWrite, .reason = systemError(errno)});
    // A replaced file keeps its owner and group where this user may give them (root may,
    // so a save by root does not take another user's file), then who may read it: a change
    // of owner clears the set-ID bits.
    if (m_target.existing) {
        [[maybe_unused]] const int kept =
            ::fchown(m_descriptor, m_target.existing->st_uid, m_target.existing->st_gid);
        ::fchmod(m_descriptor, m_target.existing->st_mode & 07777);
    }

    const int folder = m_target.folder;
    while (m_temporaryName.isEmpty()) {
        // A name beside the target, so that the rename below replaces the target in one step.
        const QByteArray name = randomTemporaryName();
        if (::linkat(AT_FDCWD, QFile::encodeName(m_path).constData(), folder, name.constData(),
                     AT_SYMLINK_FOLLOW) == 0) {
            m_temporaryName = name;
        } else if (errno != EEXIST) {
            return failed(SaveFailure{.kind = SaveFailure::Kind::CannotCreateFile,
                                      .path = m_target.folderPath,
                                      .reason = systemError(errno)});
        }
    }
    // Checked again just before the rename, which would replace whatever the name holds.
    // Where the name was free it must still be: the rename then refuses to replace.
    if (SaveOutcome unchanged = checkSaveTargetUnchanged(m_target, m_fileName); !unchanged)
        return unchanged;
    const unsigned int flags = m_target.existing ? 0 : RENAME_NOREPLACE;
    int renamed = ::renameat2(folder, m_temporaryName.constData(), folder, m_target.name.constData(), flags);
    // Something made under the free name meanwhile is replaced only when it is a regular
    // file; a file system without RENAME_NOREPLACE gets the check alone.
    if (renamed != 0 && (errno == EEXIST || errno == EINVAL)) {
        if (SaveOutcome unchanged = checkSaveTargetUnchanged(m_target, m_fileName); !unchanged)
            return unchanged;
        renamed = ::renameat(folder, m_temporaryName.constData(), folder, m_target.name.constData());
    }
    if (renamed != 0)
        return failed(SaveFailure{
            .kind = SaveFailure::Kind::CannotSaveAs, .path = m_fileName, .reason = systemError(errno)});
    m_temporaryName.clear();
    syncFolder(folder);
    discard();
    return {};
}

void ReplacementFile::discard()
{
    if (!m_temporaryName.isEmpty())
        ::unlinkat(m_target.folder, m_temporaryName.constData(), 0);
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (m_target.folder >= 0)
        ::close(m_target.folder);
    m_target = {};
    m_temporaryName.clear();
    m_path.clear();
    m_descriptor = -1;
}

} // namespace quenvo
