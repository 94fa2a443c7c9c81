#include "app/platformstart.h"
#include "language/programlanguage.h"
#include "ui/languagemenu.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QIcon>

// The window's own program: `quenvo` starts it when no command is given, so that the
// command line never loads the widget libraries.
int main(int argc, char *argv[])
{
    quenvo::guardPlatformStart();
    QApplication app(argc, argv);
    quenvo::endPlatformStartGuard();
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
