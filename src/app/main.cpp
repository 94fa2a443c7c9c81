#include "cli/commandline.h"
#include "ui/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Commands, --help and --version run before any window system is touched: they work
    // without a display and never bind the port for a window.
    if (quenvo::isCommandLineRun(argc, argv))
        return quenvo::runCommandLine(argc, argv);

    QApplication app(argc, argv);

    quenvo::MainWindow window;
    window.show();
    return QApplication::exec();
}
