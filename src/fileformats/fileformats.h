#pragma once

#include "commissioning/planreader.h"
#include "export/csvfield.h"
#include "export/saveworkbook.h"

#include <QtGlobal>

namespace quenvo {

// What the command line does with other programs' file formats: saves workbooks, quotes
// CSV fields and reads plans. The code and the libraries it takes (libxlsxwriter and the
// libcrypto it brings, minizip, libcsv) are a module of their own, loaded only by a
// command that reads or writes such a file (cli/fileformatsloader.h), so that a search or
// --version starts without them. Each entry is the function of the same name.
struct FileFormats
{
    decltype(&quenvo::saveTableAsWorkbook) saveTableAsWorkbook;
    decltype(&quenvo::saveFailureText) saveFailureText;
    decltype(&quenvo::readPlan) readPlan;
    decltype(&quenvo::quotedCsvField) quotedCsvField;
};

// The module's one exported symbol, which gives its table.
inline constexpr char FileFormatsEntry[] = "quenvoFileFormats";
extern "C" Q_DECL_EXPORT const FileFormats *quenvoFileFormats();

} // namespace quenvo
