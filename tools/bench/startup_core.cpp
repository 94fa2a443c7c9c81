// The floor of a command's start-up: a Qt Core application that prints one line and exits.
// bench_startup times it beside `quenvo --version` and `quenvo search --wait 0`.
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::printf("%s\n", qPrintable(QCoreApplication::applicationName()));
    return 0;
}
