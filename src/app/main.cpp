#include "ui/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    quenvo::TForm1 form1;
    form1.show();
    const int exitCode = QApplication::exec();
    // No reply may reach a window that is being taken apart.
    form1.closeEndpoint();
    return exitCode;
}
