/*
 * Picks the language of a command line run, either from a --lang argument, which it removes from
 * the argument list, or else from the locale variables.
 */
#include "cli/clilanguage.h"

#include <QCoreApplication>

#include <algorithm>

namespace quenvo::cli {

namespace {

const QString LanguageOption = QStringLiteral("--lang");

Language localeLanguage()
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return languageOfLocale(value);
    }
    return Language::English;
}

} // namespace

std::variant<Language, QString> takeLanguageOption(QStringList &arguments)
{
    std::optional<QString> code;
    // Scanning starts after the program name, and a later --lang overrides an earlier one. "--"
    // ends the scan, so a --lang after it stays. Example: quenvo search --lang=zh --wait 3 leaves
    // quenvo search --wait 3 with code "zh".
    for (qsizetype i = 1; i < arguments.size();) {
        if (arguments[i] == LanguageOption) {
            // At the end of the line, with no value: an empty one, refused below.
            code = arguments.value(i + 1);
            // min keeps the removal inside the list when --lang is the last argument.
            arguments.remove(i, std::min<qsizetype>(2, arguments.size() - i));
        } else if (arguments[i].startsWith(LanguageOption + u'=')) {
            code = arguments[i].mid(LanguageOption.size() + 1);
            arguments.remove(i);
        } else if (arguments[i] == u"--") {
            break; // what follows is no option
        } else {
            ++i;
        }
    }
    if (!code)
        return localeLanguage();
    if (const std::optional<Language> language = languageFromCode(*code))
        return *language;
    return QStringLiteral("--lang \"%1\" is neither zh nor en; --lang 的值只能是 zh 或 en").arg(*code);
}

QCommandLineOption languageOption()
{
    return {QStringLiteral("lang"),
            QCoreApplication::translate("cli", "Language of every message: zh or en (default: the "
                                               "locale's, Chinese for zh_*, else English)."),
            QStringLiteral("zh|en")};
}

} // namespace quenvo::cli
