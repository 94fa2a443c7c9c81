// libFuzzer target: a received datagram through the reply reader into a table row.
#include "replypathcheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView datagram(data, qsizetype(size));
    if (const std::optional<QString> failure = quenvo::checkReplyPath(datagram)) {
        std::fprintf(stderr, "reply path: %s\n", qPrintable(*failure));
        std::abort();
    }
    return 0;
}
