#pragma once

#include <QString>

namespace quenvo {

// The caption of every message box: the executable's file name without its folder and
// without everything from its first "." on, first character as it is, the rest in lower
// case ("Quenvo.exe" gives "Quenvo", "QUENVO" gives "Quenvo").
QString applicationTitle(const QString &executablePath);

} // namespace quenvo
