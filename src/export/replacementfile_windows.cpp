#include "export/replacementfile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace quenvo {

namespace {

QString systemError(DWORD error)
{
    return qt_error_string(int(error));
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

std::wstring nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// A live save's mark: one byte far past any workbook's end, so that the writers, which
// open the file by name, never meet the lock in what they write.
bool lockMark(HANDLE file)
{
    OVERLAPPED at{};
    at.OffsetHigh = 0x7FFF'FFFF;
    return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
}

} // namespace

void removeStaleTemporaries(const QString &folder)
{
    const QStringList names =
        QDir(folder).entryList({QStringLiteral(".quenvo-*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!isTemporaryName(name))
            continue;
        const HANDLE file =
            ::CreateFileW(nativePath(QDir(folder).filePath(name)).c_str(), GENERIC_READ | DELETE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            continue;
        // A save that is still writing holds the mark; a killed one held it until it died.
        if (lockMark(file)) {
            FILE_DISPOSITION_INFO remove{TRUE};
            ::SetFileInformationByHandle(file, FileDispositionInfo, &remove, sizeof remove);
        }
        ::CloseHandle(file);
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
    m_fileName = fileName;
    m_target = std::move(found.value());
    removeStaleTemporaries(m_target.folderPath);
    return createNamed();
}

bool ReplacementFile::createUnnamed()
{
    // Windows has no files without a name.
    return false;
}

SaveOutcome ReplacementFile::createNamed()
{
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray name = randomTemporaryName();
        const QString path = QDir(m_target.folderPath).filePath(QString::fromLatin1(name));
        // Shared for reading and writing: the .xlsx writer opens the file again by its name.
        const HANDLE file =
            ::CreateFileW(nativePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            error = ::GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
                break;
            continue;
        }
        lockMark(file);
        m_descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
        if (m_descriptor < 0) {
            ::CloseHandle(file);
            ::DeleteFileW(nativePath(path).c_str());
            error = ERROR_TOO_MANY_OPEN_FILES;
            break;
        }
        m_temporaryName = name;
        m_path = path;
        return {};
    }
    return failed(SaveFailure{.kind = SaveFailure::Kind::CannotCreateFile,
                              .path = QDir::toNativeSeparators(m_target.folderPath),
                              .reason = systemError(error)});
}

SaveOutcome ReplacementFile::commit()
{
    Q_ASSERT(m_descriptor >= 0);
    // The content reaches the disk before the file takes the target's place.
    if (!::FlushFileBuffers(reinterpret_cast<HANDLE>(::_get_osfhandle(m_descriptor))))
        return failed(
            SaveFailure{.kind = SaveFailure::Kind::CannotWrite, .reason = systemError(::GetLastError())});
    // Windows moves only a file nobody holds open.
    ::_close(m_descriptor);
    m_descriptor = -1;

    if (SaveOutcome unchanged = checkSaveTargetUnchanged(m_target, m_fileName); !unchanged)
        return unchanged;
    const std::wstring temporary = nativePath(m_path);
    const std::wstring target =
        nativePath(QDir(m_target.folderPath).filePath(QFile::decodeName(m_target.name)));
    // ReplaceFileW keeps the replaced file's permissions, attributes and creation time.
    bool replaced = m_target.existing && ::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                                        REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    if (!replaced) {
        // A name that was free must still be, unless what took it meanwhile is a regular file.
        replaced =
            ::MoveFileExW(temporary.c_str(), target.c_str(),
                          MOVEFILE_WRITE_THROUGH | (m_target.existing ? MOVEFILE_REPLACE_EXISTING : 0));
        if (!replaced && !m_target.existing && ::GetLastError() == ERROR_ALREADY_EXISTS) {
            if (SaveOutcome unchanged = checkSaveTargetUnchanged(m_target, m_fileName); !unchanged)
                return unchanged;
            replaced = ::MoveFileExW(temporary.c_str(), target.c_str(),
                                     MOVEFILE_WRITE_THROUGH | MOVEFILE_REPLACE_EXISTING);
        }
    }
    if (!replaced)
        return failed(SaveFailure{.kind = SaveFailure::Kind::CannotSaveAs,
                                  .path = m_fileName,
                                  .reason = systemError(::GetLastError())});
    m_temporaryName.clear();
    discard();
    return {};
}

void ReplacementFile::discard()
{
    if (m_descriptor >= 0)
        ::_close(m_descriptor);
    if (!m_temporaryName.isEmpty())
        ::DeleteFileW(nativePath(m_path).c_str());
    m_target = {};
    m_temporaryName.clear();
    m_path.clear();
    m_descriptor = -1;
}

} // namespace quenvo
