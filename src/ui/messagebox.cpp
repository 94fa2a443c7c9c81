#include "ui/messagebox.h"

#include "ui/applicationtitle.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>

namespace quenvo {

namespace {

std::function<void(MessageBox::Kind, const QString &)> &testAnswer()
{
    static std::function<void(MessageBox::Kind, const QString &)> answer;
    return answer;
}

bool &testQuestionAnswer()
{
    static bool yes = false;
    return yes;
}

bool &testOptOut()
{
    static bool ticked = false;
    return ticked;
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

bool MessageBox::question(QWidget *parent, const QString &text)
{
    return show(parent, Kind::Question, text);
}

bool MessageBox::question(QWidget *parent, const QString &text, const QString &optOutText, bool &optedOut)
{
    return show(parent, Kind::Question, text, optOutText, &optedOut);
}

void MessageBox::setTestOptOut(bool ticked)
{
    testOptOut() = ticked;
}

void MessageBox::setTestAnswer(std::function<void(Kind, const QString &)> answer)
{
    testAnswer() = std::move(answer);
}

void MessageBox::setTestQuestionAnswer(bool yes)
{
    testQuestionAnswer() = yes;
}

bool MessageBox::show(QWidget *parent, Kind kind, const QString &text, const QString &optOutText,
                      bool *optedOut)
{
    if (testAnswer()) {
        testAnswer()(kind, text);
        if (optedOut)
            *optedOut = testOptOut();
        return kind == Kind::Question && testQuestionAnswer();
    }
    const QString caption = applicationTitle(QApplication::applicationFilePath());
    if (kind == Kind::Question) {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        if (optedOut)
            box.setCheckBox(new QCheckBox(optOutText, &box));
        const bool yes = box.exec() == QMessageBox::Yes;
        if (optedOut)
            *optedOut = box.checkBox()->isChecked();
        return yes;
    }
    QMessageBox box(kind == Kind::Critical ? QMessageBox::Critical : QMessageBox::NoIcon, caption, text,
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    if (kind == Kind::Copyable)
        box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
    return false;
}

} // namespace quenvo
