#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace quenvo {

// The program's message boxes: modal, the program's name as caption, one OK button, or
// Yes and No for a question. Their texts may carry what a display sent, so they are shown
// as plain text, never as markup. Tests answer them instead of a user, so a widget test never
// hangs on a modal box.
class MessageBox final
{
public:
    enum class Kind
    {
        Plain,
        Critical,
        Copyable,
        Question,
        Choice,
    };

    // A failure the user must know about, with the error icon.
    static void critical(QWidget *parent, const QString &text);
    // A plain notice, such as "请选择设备".
    static void information(QWidget *parent, const QString &text);
    // A notice whose text the user can select and copy, such as an address to type into a
    // browser by hand.
    static void copyable(QWidget *parent, const QString &text);
    // A question before something that cannot be taken back; true only for Yes. No is the
    // default button, so Enter alone never agrees.
    static bool question(QWidget *parent, const QString &text);
    // The same with a tick box captioned `optOutText` under the text; `optedOut` tells
    // whether it was ticked.
    static bool question(QWidget *parent, const QString &text, const QString &optOutText, bool &optedOut);

    // A notice that offers ways on, one button each and 取消 last; its text can be selected
    // and copied. Returns the index of the choice taken, -1 for 取消 or the close box.
    static int choose(QWidget *parent, const QString &text, const QStringList &choices);

    // While set, boxes are handed to `answer` instead of being shown.
    static void setTestAnswer(std::function<void(Kind, const QString &)> answer);
    // What a question handed to the test answer returns; No until set.
    static void setTestQuestionAnswer(bool yes);
    // What a choice handed to the test answer returns; -1 until set.
    static void setTestChoice(int choice);
    // Whether a test's answer ticks a question's opt-out box; not until set.
    static void setTestOptOut(bool ticked);

private:
    // True when the box was answered with Yes.
    static bool show(QWidget *parent, Kind kind, const QString &text, const QString &optOutText = {},
                     bool *optedOut = nullptr);
};

} // namespace quenvo
