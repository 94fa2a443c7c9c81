// libFuzzer target: arbitrary texts written as the ipString of an address control.
#include "ipstringcheck.h"

#include "ui/ipaddressedit.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

quenvo::IpAddressEdit *edit = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: every input runs on the same control, and the toolkit's caches
    // stay reachable until the process ends instead of showing up as leaks at exit.
    new QApplication(*argc, *argv);
    edit = new quenvo::IpAddressEdit;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = quenvo::ipStringInput(QByteArrayView(data, qsizetype(size)));
    if (const std::optional<QString> failure = quenvo::checkIpStringWriting(*edit, text)) {
        std::fprintf(stderr, "ipString: %s\n", qPrintable(*failure));
        std::abort();
    }
    return 0;
}
