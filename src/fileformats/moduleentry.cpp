/*
 * Builds the module's function table once, at compile time, and hands it to the loader.
 */
#include "fileformats/fileformats.h"

namespace quenvo {

const FileFormats *quenvoFileFormats()
{
    static constexpr FileFormats table{&saveTableAsWorkbook, &saveFailureText, &readPlan, &quotedCsvField};
    return &table;
}

} // namespace quenvo
