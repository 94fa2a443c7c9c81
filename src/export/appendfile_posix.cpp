#include "export/appendfile.h"

#include "export/savetarget.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace quenvo {

Result<int, SaveFailure> openForAppending(const QString &fileName)
{
    const Result<SaveTarget, SaveFailure> target = findSaveTarget(fileName);
    if (!target)
        return failed(target.failure());
    // Without following a link or waiting for a FIFO's reader, in case either was put
    // under the name since it was looked at.
    const int descriptor = ::openat(target->folder, target->name.constData(),
                                    O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    const int error = errno;
    ::close(target->folder);
    if (descriptor < 0)
        return failed(SaveFailure{.kind = SaveFailure::Kind::CannotSaveAs,
                                  .path = fileName,
                                  .reason = QString::fromStdString(std::generic_category().message(error))});
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return failed(SaveFailure{.kind = SaveFailure::Kind::NotRegularFile,
                                  .path = fileName,
                                  .otherPath = fileName,
                                  .fileType = saveFileType(status.st_mode)});
    }
    // Writes to a regular file wait for the disk as they should.
    ::fcntl(descriptor, F_SETFL, O_APPEND);
    return descriptor;
}

} // namespace quenvo
