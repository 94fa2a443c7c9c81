// libFuzzer target: arbitrary texts written as the IPString of an address control.
#include "ipstringcheck.h"

#include "ui/ipedit.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

quenvo::TIPEdit *edit = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: every input runs on the same control, and the toolkit's caches
    // stay reachable until the process ends instead of showing up as leaks at exit.
    new QApplication(*argc, *argv);
    edit = new quenvo::TIPEdit;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = quenvo::IPStringInput(QByteArrayView(data, qsizetype(size)));
    if (const std::optional<QString> failure = quenvo::CheckIPStringWriting(*edit, text)) {
        std::fprintf(stderr, "IPString: %s\n", qPrintable(*failure));
        std::abort();
    }
    return 0;
}
