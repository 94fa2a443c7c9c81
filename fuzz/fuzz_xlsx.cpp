// libFuzzer target: arbitrary bytes read as an .xlsx commissioning plan.
#include "xlsxreadcheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (const std::optional<QString> failure =
            quenvo::checkXlsxReading(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)))) {
        std::fprintf(stderr, "xlsx: %s\n", qPrintable(*failure));
        std::abort();
    }
    return 0;
}
