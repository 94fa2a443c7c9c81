#include "commissioning/planfile.h"

#include "commissioning/planlimits.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace quenvo {

namespace {

Failed<PlanFailure> fileFailure(const QString &message)
{
    return failed(PlanFailure{0, message, PlanFailure::Kind::File});
}

Failed<PlanFailure> failedBecause(int error)
{
    return fileFailure(QCoreApplication::translate("Plan", "cannot be opened: %1")
                           // Qt's wording of the common errors follows the language in use.
                           .arg(qt_error_string(error)));
}

// Returns the first reason that `status` is no plan file. The kind is checked before the size, so
// a large folder is reported as a folder.
Result<void, PlanFailure> fitFile(const struct stat &status)
{
    QString kind;
    if (S_ISFIFO(status.st_mode))
        kind = QCoreApplication::translate("Plan", "a FIFO");
    else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        kind = QCoreApplication::translate("Plan", "a device");
    else if (S_ISDIR(status.st_mode))
        kind = QCoreApplication::translate("Plan", "a folder");
    else if (S_ISSOCK(status.st_mode))
        kind = QCoreApplication::translate("Plan", "a socket");
    else if (!S_ISREG(status.st_mode))
        kind = QCoreApplication::translate("Plan", "no ordinary file");
    if (!kind.isEmpty())
        return fileFailure(
            QCoreApplication::translate("Plan", "is %1, not a regular file that holds a plan").arg(kind));
    if (status.st_size > MaxPlanFileSize)
        return fileFailure(
            QCoreApplication::translate("Plan", "is larger than %1 bytes, more than a plan needs")
                .arg(MaxPlanFileSize));
    return {};
}

} // namespace

Result<PlanFile, PlanFailure> PlanFile::open(const QString &fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0)
        return failedBecause(errno);
    if (Result<void, PlanFailure> fit = fitFile(status); !fit)
        return failed(fit.failure());
    // Checked again on what was opened: the name may have changed in between. O_NONBLOCK
    // keeps even that open from waiting on a FIFO.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return failedBecause(errno);
    // Wrapped at once so that every failure below closes the descriptor when the PlanFile goes.
    PlanFile file(descriptor);
    if (::fstat(descriptor, &status) != 0)
        return failedBecause(errno);
    if (Result<void, PlanFailure> fit = fitFile(status); !fit)
        return failed(fit.failure());
    // The kernel's own files look regular, but reading some of them takes what they hold.
    if (struct statfs system = {}; ::fstatfs(descriptor, &system) == 0 &&
                                   (system.f_type == PROC_SUPER_MAGIC || system.f_type == SYSFS_MAGIC))
        return fileFailure(
            QCoreApplication::translate("Plan", "is a file of the system (under /proc or /sys), not a plan"));
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return file;
}

PlanFile::~PlanFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

QString PlanFile::path() const
{
    // Goes through the open descriptor, so a reader that opens this name gets this file even if
    // the original name now points elsewhere.
    return QStringLiteral("/proc/self/fd/%1").arg(m_descriptor);
}

Result<QByteArray, PlanFailure> PlanFile::readAll() const
{
    struct stat status = {};
    // Measured on the descriptor, not the name, so the limit applies to the file actually opened.
    if (::fstat(m_descriptor, &status) != 0 || status.st_size > MaxPlanFileSize)
        return fileFailure(
            QCoreApplication::translate("Plan", "is larger than %1 bytes, more than a plan needs")
                .arg(MaxPlanFileSize));
    // One byte more than measured, to see a file that grew after it was measured.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    // pread at an explicit offset leaves the descriptor's own position untouched.
    qsizetype size = 0;
    while (size < bytes.size()) {
        const ssize_t read =
            ::pread(m_descriptor, bytes.data() + size, std::size_t(bytes.size() - size), size);
        // A read interrupted by a signal is simply retried.
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return fileFailure(QCoreApplication::translate("Plan", "cannot be read: %1")
                                   .arg(QString::fromStdString(std::generic_category().message(errno))));
        // End of file before the buffer is full is the normal way out of the loop.
        if (read == 0)
            break;
        size += read;
    }
    // Filling the extra byte means the file held more than fstat measured; for example, 100 bytes
    // measured and 101 read.
    if (size == bytes.size())
        return fileFailure(QCoreApplication::translate("Plan", "changed while it was read"));
    bytes.resize(size);
    return bytes;
}

} // namespace quenvo
