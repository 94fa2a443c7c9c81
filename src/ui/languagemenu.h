#pragma once

#include "language/programlanguage.h"

class QMenu;
class QWidget;

namespace quenvo {

// The window's language as last chosen under 帮助 → 语言; Chinese until one is chosen,
// whatever the desktop's language.
Language savedWindowLanguage();

// 帮助 → 语言: 中文 and English, each named in its own language, the one in use checked.
// Choosing one switches every window at once and is remembered for the next start.
QMenu *createLanguageMenu(QWidget *parent);

} // namespace quenvo
