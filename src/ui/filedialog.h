#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace quenvo {

// The save-file and open-file dialogs, modal. Tests answer it instead of a user, so a widget test never
// hangs on it.
class FileDialog final
{
public:
    // The chosen file name, or empty when the user cancelled. A name typed without an
    // extension comes back as typed; replacing an existing file is confirmed first.
    static QString getSaveFileName(QWidget *parent, const QString &proposedName, const QString &filter);

    // An existing file to read, starting in `folder`; empty when the user cancelled.
    static QString getOpenFileName(QWidget *parent, const QString &folder, const QString &filter);

    // While set, neither dialog is shown: `answer` gets the proposed name (or the folder)
    // and the filter and returns the chosen name (empty: cancelled).
    static void
    setTestAnswer(std::function<QString(const QString &proposedName, const QString &filter)> answer);
};

} // namespace quenvo
