// A floor like the program's window: an application and one window with a menu bar and a
// line of Chinese text, shown, then gone. The menu bar loads the Qt image plugins its
// icons need and the text the same font files as the program's captions, which an empty
// window (startup_minimal) does not: bench_startup times this beside startup_mainwindow
// too, to show how much of the gap to the empty window any such window has.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("文件"));
    window.setCentralWidget(new QLabel(QStringLiteral("搜索设备")));
    window.resize(752, 433);
    window.show();
    // Quits once the first show has been handled and painted.
    QTimer::singleShot(0, &app, &QApplication::quit);
    return QApplication::exec();
}
