// libFuzzer target: arbitrary bytes read as the answer of the .xls reader process.
#include "xlsanswercheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (const std::optional<QString> failure = quenvo::checkXlsAnswerReading(
            QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)))) {
        std::fprintf(stderr, "xlsanswer: %s\n", qPrintable(*failure));
        std::abort();
    }
    return 0;
}
