#pragma once

#include <QString>

class QCoreApplication;

namespace quenvo {

// Installs Qt's own texts in Chinese — the dialog buttons, the file dialog, its "already
// exists. Replace?" — from `folder`, by default Qt's translations folder. Always Chinese,
// whatever the user's locale: every text of the program itself is Chinese, the devices'
// and manuals' vocabulary, and Qt's texts must not be the only English beside them.
// False, with nothing installed, when the folder holds no Chinese translation of Qt.
bool installQtChineseTranslations(QCoreApplication &app, const QString &folder = QString());

} // namespace quenvo
