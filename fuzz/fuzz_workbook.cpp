// libFuzzer target: tables of arbitrary cell bytes saved in both formats and read back
// with the independent readers.
#include "workbookcheck.h"
#include "workbookreader.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir *folder = nullptr;
quenvo::WorkbookReader *reader = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    static QTemporaryDir temporary;
    static quenvo::WorkbookReader workbookReader;
    folder = &temporary;
    reader = &workbookReader;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto rows = quenvo::workbookRowsFromBytes(QByteArrayView(data, qsizetype(size)));
    if (const std::optional<QString> failure =
            quenvo::checkWorkbookRoundTrip(rows, folder->path(), *reader)) {
        std::fprintf(stderr, "workbook: %s\n", qPrintable(*failure));
        std::abort();
    }
    return 0;
}
