#include "language/programlanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <vector>

namespace quenvo {

namespace {

Language languageInUse = Language::Chinese;

// The translators installed for the language in use, removed when another is chosen.
std::vector<std::unique_ptr<QTranslator>> &installedTranslators()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

bool install(const QString &name, const QString &folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, folder) || !QCoreApplication::installTranslator(translator.get()))
        return false;
    installedTranslators().push_back(std::move(translator));
    return true;
}

} // namespace

bool useLanguage(Language language, const QString &qtFolder)
{
    for (const auto &translator : installedTranslators())
        QCoreApplication::removeTranslator(translator.get());
    installedTranslators().clear();
    languageInUse = language;

    // The program's translations are built in: the window's Chinese texts in English, the
    // command line's English texts in Chinese.
    const QString programFolder = QStringLiteral(":/i18n");
    if (language == Language::English) {
        install(QStringLiteral("quenvo_en"), programFolder);
        return true; // Qt's texts are English already
    }
    install(QStringLiteral("quenvo_zh_CN"), programFolder);
    return install(QStringLiteral("qtbase_zh_CN"),
                   qtFolder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : qtFolder);
}

Language currentLanguage()
{
    return languageInUse;
}

Language languageOfLocale(const QString &localeName)
{
    return localeName.startsWith(QLatin1String("zh")) ? Language::Chinese : Language::English;
}

QString languageCode(Language language)
{
    return language == Language::Chinese ? QStringLiteral("zh") : QStringLiteral("en");
}

std::optional<Language> languageFromCode(const QString &code)
{
    if (code == u"zh")
        return Language::Chinese;
    if (code == u"en")
        return Language::English;
    return std::nullopt;
}

} // namespace quenvo
