#pragma once

#include "language/programlanguage.h"

#include <QString>

class QWidget;

namespace quenvo {

// The first page of the user guide installed with the program (installlayout/installedfiles.h),
// in `language`.
QString manualPath(Language language);

// 帮助 → 使用说明 and F1: the user guide in the window's language, in the desktop's browser;
// a box that says where it was looked for when it is not installed.
void openManual(QWidget *parent);

// What 关于 shows: the program and its version, the licence, and where the settings and the
// change log are kept.
QString aboutText();
// 关于: the text above in a box whose paths can be selected and copied.
void showAbout(QWidget *parent);

// Wires the window's 帮助 menu: its 使用说明 action (object name helpAction, F1) opens the
// guide, its 关于 action (aboutAction) shows the box above, and 语言 is added to the menu
// before 关于. A window without these actions is left as it is.
void wireHelpMenu(QWidget &window);

} // namespace quenvo
