/*
 * Loads qtbase_zh_CN from the given folder, or from Qt's translations path when the folder is
 * empty, into a translator the application owns.
 */
#include "ui/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace quenvo {

bool installQtChineseTranslations(QCoreApplication &app, const QString &folder)
{
    const QString path = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto *translator = new QTranslator(&app);
    // When loading or installing fails, the translator is deleted, so nothing stays attached to
    // the application.
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), path) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace quenvo
