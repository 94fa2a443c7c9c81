#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace quenvo {

// The save-file dialog, modal. Tests answer it in advance instead of a user, so a widget
// test never hangs on it.
class FileDialog final
{
public:
    // The chosen file name, or empty when the user cancelled. A name typed without an
    // extension comes back as typed; replacing an existing file is confirmed first.
    static QString getSaveFileName(QWidget *parent, const QString &proposedName, const QString &filter);

    // The next dialog returns `fileName` (empty: cancelled) without being shown.
    static void setNextFileName(const QString &fileName);

private:
    static std::optional<QString> &nextFileName();
};

} // namespace quenvo
