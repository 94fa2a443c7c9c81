#pragma once

#include "language/programlanguage.h"

#include <QCommandLineOption>
#include <QStringList>

#include <variant>

namespace quenvo::cli {

// The language of a command line run: --lang zh|en (or --lang=zh) wherever it stands,
// taken out of `arguments`; else the locale's, from LC_ALL, LC_MESSAGES or LANG, the first
// that is set: Chinese for zh_*, English for any other. The reason, in both languages since
// none is chosen yet, when --lang names neither.
std::variant<Language, QString> takeLanguageOption(QStringList &arguments);

// --lang as --help lists it; taken out of the arguments before a command parses them.
QCommandLineOption languageOption();

} // namespace quenvo::cli
