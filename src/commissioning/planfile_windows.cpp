/*
 * Opens and reads a plan file through the Windows API with the same promises as on POSIX. open()
 * takes a read handle, turns it into a C runtime descriptor owned by PlanFile, and refuses
 * anything that is not a disk file, is a folder, or exceeds MaxPlanFileSize. readAll() reads at
 * explicit offsets, and path() asks the system for the handle's final name.
 */
#include "commissioning/planfile.h"

#include "commissioning/planlimits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace quenvo {

namespace {

Failed<PlanFailure> fileFailure(const QString &message)
{
    return failed(PlanFailure{0, message, PlanFailure::Kind::File});
}

Failed<PlanFailure> failedBecause(DWORD error)
{
    return fileFailure(
        QCoreApplication::translate("Plan", "cannot be opened: %1").arg(qt_error_string(int(error))));
}

Failed<PlanFailure> tooLarge()
{
    return fileFailure(QCoreApplication::translate("Plan", "is larger than %1 bytes, more than a plan needs")
                           .arg(MaxPlanFileSize));
}

HANDLE handleOf(int descriptor)
{
    // The handle belongs to the descriptor and is closed when the descriptor is closed, so it is
    // never closed on its own.
    return reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
}

} // namespace

Result<PlanFile, PlanFailure> PlanFile::open(const QString &fileName)
{
    // Opened without waiting on anything: a folder or a device is refused by what the
    // handle is, checked on the handle itself.
    const HANDLE file = ::CreateFileW(QDir::toNativeSeparators(fileName).toStdWString().c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // FILE_FLAG_BACKUP_SEMANTICS above lets a folder open too, so that it is refused below by its
    // attributes rather than by an opening error.
    if (file == INVALID_HANDLE_VALUE)
        return failedBecause(::GetLastError());
    const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    // When the runtime gives no descriptor, the handle is still this function's to close, and the
    // failure is reported as too many open files.
    if (descriptor < 0) {
        ::CloseHandle(file);
        return failedBecause(ERROR_TOO_MANY_OPEN_FILES);
    }
    // From here the descriptor owns the handle, so every return below closes it.
    PlanFile plan(descriptor);
    QString kind;
    BY_HANDLE_FILE_INFORMATION information{};
    // GetFileType separates disk files from pipes and character devices; only a disk file goes on
    // to have its attributes read.
    if (::GetFileType(file) != FILE_TYPE_DISK)
        kind = QCoreApplication::translate("Plan", "a device");
    else if (!::GetFileInformationByHandle(file, &information))
        return failedBecause(::GetLastError());
    else if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        kind = QCoreApplication::translate("Plan", "a folder");
    if (!kind.isEmpty())
        return fileFailure(
            QCoreApplication::translate("Plan", "is %1, not a regular file that holds a plan").arg(kind));
    // The size comes in two 32-bit halves; for example, high 1 and low 0 make 4 GiB.
    if ((qint64(information.nFileSizeHigh) << 32 | information.nFileSizeLow) > MaxPlanFileSize)
        return tooLarge();
    return plan;
}

PlanFile::~PlanFile()
{
    if (m_descriptor >= 0)
        ::_close(m_descriptor);
}

QString PlanFile::path() const
{
    // The name the system gives the open file: it opens this same file even after a rename.
    wchar_t name[MAX_PATH * 4];
    const DWORD length = ::GetFinalPathNameByHandleW(handleOf(m_descriptor), name, DWORD(std::size(name)),
                                                     FILE_NAME_NORMALIZED);
    // Zero means failure, and a length at or beyond the buffer means the name did not fit; either
    // way an empty name is returned.
    if (length == 0 || length >= std::size(name))
        return {};
    return QString::fromWCharArray(name, int(length));
}

Result<QByteArray, PlanFailure> PlanFile::readAll() const
{
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handleOf(m_descriptor), &size) || size.QuadPart > MaxPlanFileSize)
        return tooLarge();
    // One byte more than measured, to see a file that grew after it was measured.
    QByteArray bytes(qsizetype(size.QuadPart) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        OVERLAPPED at{};
        at.Offset = DWORD(filled);
        DWORD read = 0;
        if (!::ReadFile(handleOf(m_descriptor), bytes.data() + filled, DWORD(bytes.size() - filled), &read,
                        &at)) {
            // Reaching the end in an offset read may come as ERROR_HANDLE_EOF rather than a zero
            // count; both end the loop.
            if (::GetLastError() == ERROR_HANDLE_EOF)
                break;
            return fileFailure(QCoreApplication::translate("Plan", "cannot be read: %1")
                                   .arg(qt_error_string(int(::GetLastError()))));
        }
        if (read == 0)
            break;
        filled += read;
    }
    // A full buffer, extra byte included, means the file grew after it was measured.
    if (filled == bytes.size())
        return fileFailure(QCoreApplication::translate("Plan", "changed while it was read"));
    bytes.resize(filled);
    return bytes;
}

} // namespace quenvo
