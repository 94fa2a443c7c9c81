// The floor of a Qt Widgets program's start-up: an application and one empty window,
// shown, then gone. bench_startup times it beside startup_mainwindow.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(752, 433);
    window.show();
    // Quits once the first show has been handled and painted.
    QTimer::singleShot(0, &app, &QApplication::quit);
    return QApplication::exec();
}
