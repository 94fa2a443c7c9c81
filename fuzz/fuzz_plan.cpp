// libFuzzer target: arbitrary bytes read as a CSV commissioning plan.
#include "planreadcheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (const std::optional<QString> failure =
            quenvo::checkPlanReading(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)))) {
        std::fprintf(stderr, "plan: %s\n", qPrintable(*failure));
        std::abort();
    }
    return 0;
}
