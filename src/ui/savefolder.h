#pragma once

#include <QString>

namespace quenvo {

// Where the save dialog starts: the folder of the last save while it still exists, else
// the user's documents folder, else the home folder; never the folder the program was
// started from, which for a program started from a launcher or a build is no place the
// user chose.
QString saveDialogFolder();

// Remembers the folder of a file that was just saved, in the user's settings.
void rememberSaveFolder(const QString &savedFile);

} // namespace quenvo
