#include "ui/filedialog.h"

#include <QFileDialog>

namespace quenvo {

namespace {

std::function<QString(const QString &, const QString &)> &testAnswer()
{
    static std::function<QString(const QString &, const QString &)> answer;
    return answer;
}

} // namespace

QString FileDialog::getSaveFileName(QWidget *parent, const QString &proposedName, const QString &filter)
{
    if (testAnswer())
        return testAnswer()(proposedName, filter);
    return QFileDialog::getSaveFileName(parent, QString(), proposedName, filter);
}

void FileDialog::setTestAnswer(std::function<QString(const QString &, const QString &)> answer)
{
    testAnswer() = std::move(answer);
}

} // namespace quenvo
