// The program's start-up as far as the technician waits for it: the application, the main
// window with its endpoint open, shown, then gone. Its endpoint sits on loopback, so that
// the measurement never takes the program's port from anyone.
#include "ui/mainwindow.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    quenvo::MainWindow window(std::make_unique<quenvo::UdpEndpoint>(quenvo::Ipv4Address::localHost(), 0,
                                                                    quenvo::Ipv4Address::localHost(), 9));
    window.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return QApplication::exec();
}
