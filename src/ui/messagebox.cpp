#include "ui/messagebox.h"

#include "ui/applicationtitle.h"

#include <QApplication>
#include <QMessageBox>

namespace quenvo {

namespace {

std::function<void(MessageBox::Kind, const QString &)> &testAnswer()
{
    static std::function<void(MessageBox::Kind, const QString &)> answer;
    return answer;
}

} // namespace

void MessageBox::critical(QWidget *parent, const QString &text)
{
    show(parent, Kind::Critical, text);
}

void MessageBox::information(QWidget *parent, const QString &text)
{
    show(parent, Kind::Plain, text);
}

void MessageBox::copyable(QWidget *parent, const QString &text)
{
    show(parent, Kind::Copyable, text);
}

void MessageBox::setTestAnswer(std::function<void(Kind, const QString &)> answer)
{
    testAnswer() = std::move(answer);
}

void MessageBox::show(QWidget *parent, Kind kind, const QString &text)
{
    if (testAnswer()) {
        testAnswer()(kind, text);
        return;
    }
    QMessageBox box(kind == Kind::Critical ? QMessageBox::Critical : QMessageBox::NoIcon,
                    applicationTitle(QApplication::applicationFilePath()), text, QMessageBox::Ok, parent);
    if (kind == Kind::Copyable)
        box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

} // namespace quenvo
