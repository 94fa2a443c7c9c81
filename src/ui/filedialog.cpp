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
    // Qt's own dialog, not the desktop's: its texts, "already exists. Replace?" included,
    // are in Chinese like every other text of the program, whatever the desktop's language.
    return QFileDialog::getSaveFileName(parent, QString(), proposedName, filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

QString FileDialog::getOpenFileName(QWidget *parent, const QString &folder, const QString &filter)
{
    if (testAnswer())
        return testAnswer()(folder, filter);
    return QFileDialog::getOpenFileName(parent, QString(), folder, filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

void FileDialog::setTestAnswer(std::function<QString(const QString &, const QString &)> answer)
{
    testAnswer() = std::move(answer);
}

} // namespace quenvo
