/*
 * Every box goes through show or choose. Each one first checks for a test callback kept in
 * function-local statics shared by the whole process. When a callback is set, it receives the kind
 * and text, and the box returns the preset answer instead of opening. Otherwise a modal
 * QMessageBox opens with plain-text formatting and the program's name as its caption. Passing an
 * empty function to setTestAnswer brings the real boxes back.
 */
#include "ui/messagebox.h"

#include "programversion.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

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

int &testChoice()
{
    // -1 is the same value choose returns for Cancel, so a test that sets no choice behaves as if
    // the user cancelled.
    static int choice = -1;
    return choice;
}

bool &testOptOut()
{
    static bool ticked = false;
    return ticked;
}

QString caption()
{
    return QString::fromLatin1(ProgramName);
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

int MessageBox::choose(QWidget *parent, const QString &text, const QStringList &choices)
{
    if (testAnswer()) {
        testAnswer()(Kind::Choice, text);
        // The preset index is returned as is and is not checked against the number of choices.
        return testChoice();
    }
    QMessageBox box(QMessageBox::Information, caption(), text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QList<QAbstractButton *> buttons;
    // The buttons are kept in the order of `choices`, so a button's position in the list is the
    // index returned.
    for (const QString &choice : choices)
        buttons.append(box.addButton(choice, QMessageBox::AcceptRole));
    // Qt's own Cancel, in the language in use.
    box.setEscapeButton(box.addButton(QMessageBox::Cancel));
    box.exec();
    // Cancel is the escape button and is not in `buttons`, so Cancel, Escape or the close box all
    // give -1. With choices {"A","B"}, clicking B gives 1.
    return int(buttons.indexOf(box.clickedButton()));
}

void MessageBox::setTestChoice(int choice)
{
    testChoice() = choice;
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
        // Only a caller that passed an opt-out flag has it written.
        if (optedOut)
            *optedOut = testOptOut();
        // Only a question can answer true. Every other kind returns false, on this path and below.
        return kind == Kind::Question && testQuestionAnswer();
    }
    if (kind == Kind::Question) {
        QMessageBox box(QMessageBox::Question, caption(), text, QMessageBox::Yes | QMessageBox::No, parent);
        box.setTextFormat(Qt::PlainText);
        // Making No both the default and the escape button means Enter, Escape and the close box
        // all count as No.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        if (optedOut)
            box.setCheckBox(new QCheckBox(optOutText, &box));
        const bool yes = box.exec() == QMessageBox::Yes;
        if (optedOut)
            *optedOut = box.checkBox()->isChecked();
        return yes;
    }
    QMessageBox box(kind == Kind::Critical ? QMessageBox::Critical : QMessageBox::NoIcon, caption(), text,
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    // Copyable differs from Plain only in that its text can be selected.
    if (kind == Kind::Copyable)
        box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
    return false;
}

} // namespace quenvo
