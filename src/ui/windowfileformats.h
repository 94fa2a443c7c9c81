#pragma once

#include "fileformats/fileformatsloader.h"

namespace quenvo {

// The file-format module as the window opens it, when a workbook is saved or a plan read:
// where it is installed with the program (installlayout/installedfiles.h), unless a test or
// benchmark, which runs from elsewhere in the build, names it first.
void setWindowFileFormatsModule(const QString &path);
Result<const FileFormats *, ModuleFailure> windowFileFormats();
// Why the window cannot save or read such a file.
QString moduleFailureText(const ModuleFailure &failure);

} // namespace quenvo
