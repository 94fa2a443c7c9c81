#include "export/replacementfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenvo {

namespace {

// As many links as the system itself follows before it gives up.
constexpr int MaxLinkHops = 40;

QString systemError(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString randomTemporaryName()
{
    return QStringLiteral(".quenvo-%1.tmp")
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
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

// True when `name` still names the file open as `descriptor`.
bool namesFile(const QString &name, int descriptor)
{
    struct stat byName = {};
    struct stat open = {};
    return ::lstat(QFile::encodeName(name).constData(), &byName) == 0 && ::fstat(descriptor, &open) == 0 &&
           sameFile(byName, open);
}

// Where the chain of symbolic links that starts at `fileName` ends: the file a save
// replaces. A name that is no link is its own end, whether it exists or not.
std::optional<QString> linkChainEnd(const QString &fileName)
{
    std::filesystem::path path = QFileInfo(fileName).filesystemAbsoluteFilePath();
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
            return QString::fromStdString(path.string());
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error)
            return std::nullopt;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return std::nullopt;
}

// Makes a rename in `folder` survive a crash.
void syncFolder(const QString &folder)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
            ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && namesFile(path, descriptor))
            ::unlink(QFile::encodeName(path).constData());
        ::close(descriptor);
    }
}

ReplacementFile::~ReplacementFile()
{
    discard();
}

std::optional<QString> ReplacementFile::open(const QString &fileName)
{
    discard();
    const std::optional<QString> target = linkChainEnd(fileName);
    if (!target)
        return QCoreApplication::translate("SaveFile", "“%1”是一串走不到头的符号链接")
            .arg(nativePath(fileName));
    m_target = *target;
    const QString folder = QFileInfo(m_target).absolutePath();
    removeStaleTemporaries(folder);
    if (createUnnamed(folder))
        return std::nullopt;
    return createNamed(folder);
}

bool ReplacementFile::createUnnamed(const QString &folder)
{
#ifdef O_TMPFILE
    // Created as any new file would be: the umask and the folder's default ACL apply.
    m_descriptor = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (m_descriptor < 0)
        return false;
    ::flock(m_descriptor, LOCK_EX);
    // Writers that open by name, and the link that names the file at the end, go through /proc.
    m_path = QStringLiteral("/proc/self/fd/%1").arg(m_descriptor);
    if (::access(QFile::encodeName(m_path).constData(), W_OK) == 0)
        return true;
    discard();
#else
    Q_UNUSED(folder);
#endif
    return false;
}

std::optional<QString> ReplacementFile::createNamed(const QString &folder)
{
    int error = 0;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = QDir(folder).filePath(randomTemporaryName());
        m_descriptor = ::open(QFile::encodeName(name).constData(),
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
        if (namesFile(name, m_descriptor)) {
            m_temporaryName = name;
            m_path = name;
            return std::nullopt;
        }
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    return QCoreApplication::translate("SaveFile", "无法在文件夹“%1”中创建文件：%2")
        .arg(nativePath(folder), systemError(error));
}

std::optional<QString> ReplacementFile::commit()
{
    Q_ASSERT(m_descriptor >= 0);
    // The content reaches the disk before the rename, so that a crash cannot leave an
    // empty file in place of the old one.
    if (::fsync(m_descriptor) != 0)
        return QCoreApplication::translate("SaveFile", "写入文件失败：%1").arg(systemError(errno));
    // A replaced file keeps who may read it.
    struct stat target = {};
    if (::stat(QFile::encodeName(m_target).constData(), &target) == 0 && S_ISREG(target.st_mode))
        ::fchmod(m_descriptor, target.st_mode & 07777);

    const QString folder = QFileInfo(m_target).absolutePath();
    while (m_temporaryName.isEmpty()) {
        // A name beside the target, so that the rename below replaces the target in one step.
        const QString name = QDir(folder).filePath(randomTemporaryName());
        if (::linkat(AT_FDCWD, QFile::encodeName(m_path).constData(), AT_FDCWD,
                     QFile::encodeName(name).constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporaryName = name;
        } else if (errno != EEXIST) {
            return QCoreApplication::translate("SaveFile", "无法在文件夹“%1”中创建文件：%2")
                .arg(nativePath(folder), systemError(errno));
        }
    }
    if (::rename(QFile::encodeName(m_temporaryName).constData(), QFile::encodeName(m_target).constData()) !=
        0) {
        return QCoreApplication::translate("SaveFile", "无法以“%1”为名保存：%2")
            .arg(nativePath(m_target), systemError(errno));
    }
    m_temporaryName.clear();
    syncFolder(folder);
    discard();
    return std::nullopt;
}

void ReplacementFile::discard()
{
    if (!m_temporaryName.isEmpty())
        ::unlink(QFile::encodeName(m_temporaryName).constData());
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_temporaryName.clear();
    m_path.clear();
    m_descriptor = -1;
}

} // namespace quenvo
