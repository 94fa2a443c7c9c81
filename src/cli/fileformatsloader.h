#pragma once

#include "fileformats/fileformats.h"

#include <QString>

#include <variant>

namespace quenvo::cli {

// The file-format module where it is installed with the program
// (installlayout/installedfiles.h), loaded on the first call and kept to the end of the
// run, or the reason it cannot be loaded.
std::variant<const FileFormats *, QString> loadFileFormats();

} // namespace quenvo::cli
