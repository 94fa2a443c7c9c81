#pragma once

#include <QString>

#include <optional>

namespace quenvo {

// The languages the program speaks. The window's own texts are written in Chinese and the
// command line's in English; each is translated into the other language.
enum class Language
{
    Chinese,
    English,
};

// Makes the program's texts and Qt's own (dialog buttons, the file dialog, the command
// line parser's messages) speak `language` from now on, replacing the translators of the
// language before; every widget gets a LanguageChange event. Qt's translations come from
// `qtFolder`, by default Qt's translations folder. False when Qt's translations for the
// language are missing: Qt's texts then stay in English, the program's are still switched.
bool useLanguage(Language language, const QString &qtFolder = QString());

// The language last passed to useLanguage(); Chinese before.
Language currentLanguage();

// Chinese for a locale name such as "zh_CN.UTF-8" or "zh_TW", English for any other.
Language languageOfLocale(const QString &localeName);

// "zh" and "en", as settings and --lang spell them; none for another text.
QString languageCode(Language language);
std::optional<Language> languageFromCode(const QString &code);

} // namespace quenvo
