#include "ui/mainwindow.h"
#include "ui/qttranslations.h"

#include <QApplication>
#include <QIcon>

// The window's own program: `quenvo` starts it when no command is given, so that the
// command line never loads the widget libraries.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quenvo"));
    QCoreApplication::setApplicationName(QStringLiteral("Quenvo"));
    // Ties the windows to the installed launcher entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quenvo.Quenvo"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quenvo")));
    if (!quenvo::installQtChineseTranslations(app))
        qWarning("Qt's Chinese translations are missing (package qt6-translations-l10n): "
                 "dialog buttons stay in English.");

    quenvo::MainWindow window;
    window.show();
    return QApplication::exec();
}
