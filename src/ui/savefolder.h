#pragma once

#include <QString>

namespace quenvo {

// Where the save dialog starts: the folder of the last save while it still exists, else
// the user's documents folder, else the home folder; never the folder the program was
// started from, which for a program started from a launcher or a build is no place the
// user chose.
QString saveDialogFolder();

// What the save dialog proposes: the usual name in saveDialogFolder(), as a workbook of
// the format last saved (.xls until an .xlsx has been saved).
QString proposedSaveFileName();

// Remembers the folder and the format of a file that was just saved, in the user's
// settings.
void rememberSavedFile(const QString &savedFile);

} // namespace quenvo
