#include "cli/commandline.h"
#include "language/programlanguage.h"
#include "ui/languagemenu.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    // Commands, --help and --version run before any window system is touched: they work
    // without a display and never bind the port for a window.
    if (quenvo::isCommandLineRun(argc, argv))
        return quenvo::runCommandLine(argc, argv);

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quenvo"));
    QCoreApplication::setApplicationName(QStringLiteral("Quenvo"));
    // Ties the windows to the installed launcher entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quenvo.Quenvo"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quenvo")));
    // Chinese unless English was chosen under 帮助 → 语言, whatever the desktop's language.
    if (!quenvo::useLanguage(quenvo::savedWindowLanguage()))
        qWarning("Qt's Chinese translations are missing (package qt6-translations-l10n): "
                 "dialog buttons stay in English.");

    quenvo::MainWindow window;
    window.show();
    return QApplication::exec();
}
