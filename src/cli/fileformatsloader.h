#pragma once

#include "fileformats/fileformats.h"

#include <QString>

#include <variant>

namespace quenvo::cli {

// The file-format module, loaded on the first call and kept to the end of the run, or the
// reason it cannot be loaded. It is installed in the private program folder beside the
// window's program (QUENVO_FILE_FORMATS_MODULE, relative to this executable's folder), as
// in the build tree.
std::variant<const FileFormats *, QString> loadFileFormats();

} // namespace quenvo::cli
