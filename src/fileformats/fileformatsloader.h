#pragma once

#include "fileformats/fileformats.h"
#include "result/result.h"

#include <QString>

namespace quenvo {

// Why the file-format module could not be opened.
struct ModuleFailure
{
    enum class Kind
    {
        Missing,     // no file at the path
        NotLoadable, // the system's loader refused it; `detail` says why
    };
    Kind kind;
    QString path;
    QString detail;
};

// The file-format module at `path`, opened on the first call that succeeds and kept to
// the end of the run (later calls return the same table), or why it cannot be opened. The
// command line and the window each open it only when a file of another program is read
// or written, so that neither starts with the libraries it takes.
Result<const FileFormats *, ModuleFailure> openFileFormats(const QString &path);

} // namespace quenvo
