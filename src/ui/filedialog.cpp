#include "ui/filedialog.h"

#include <QFileDialog>

namespace quenvo {

std::optional<QString> &FileDialog::nextFileName()
{
    static std::optional<QString> name;
    return name;
}

QString FileDialog::getSaveFileName(QWidget *parent, const QString &proposedName, const QString &filter)
{
    if (std::optional<QString> answer = std::exchange(nextFileName(), std::nullopt))
        return *answer;
    return QFileDialog::getSaveFileName(parent, QString(), proposedName, filter);
}

void FileDialog::setNextFileName(const QString &fileName)
{
    nextFileName() = fileName;
}

} // namespace quenvo
