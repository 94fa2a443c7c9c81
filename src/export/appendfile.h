#pragma once

#include "export/savefailure.h"

#include <QString>

namespace quenvo {

// Opens `fileName` to read it and append to it, creating it when it is not there, by the
// rules a save follows for the links on its way (findSaveTarget()): only a regular file,
// never another user's link in a shared folder. A FIFO is refused at once rather than
// waited on. Gives a C library file descriptor that the caller closes. The system's calls
// live in one file per platform (appendfile_posix.cpp; see docs/porting.md).
Result<int, SaveFailure> openForAppending(const QString &fileName);

} // namespace quenvo
