#include "ui/ipoctetedit.h"

#include "ipaddress/octetrules.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

#include <algorithm>

namespace quenvo {

namespace {

constexpr int MaxOctetDigits = 3;

enum class TypedCharacter
{
    None, // no character: navigation, Delete, Insert and the like, left to the line edit
    Digit,
    Dot,
    Refused,
};

TypedCharacter characterOf(const QKeyEvent &event)
{
    const int key = event.key();
    // Ctrl+letter types a control character; dropping it also keeps Ctrl+C, Ctrl+V, Ctrl+X
    // and Ctrl+Z away from the field, while Shift+Insert and the context menu still paste.
    if ((event.modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return TypedCharacter::Refused;
    const QString text = event.text();
    if (text.isEmpty() || !text.front().isPrint())
        return TypedCharacter::None;
    if (text == u".")
        return TypedCharacter::Dot;
    if (text.size() == 1 && text.front() >= u'0' && text.front() <= u'9')
        return TypedCharacter::Digit;
    return TypedCharacter::Refused;
}

} // namespace

IpOctetEdit::IpOctetEdit(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(MaxOctetDigits);
    setFrame(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // textChanged also fires for text set by the program, which must be validated too.
    connect(this, &QLineEdit::textChanged, this, &IpOctetEdit::validateField);
    setTextByProgram(QString::number(m_octetValue));
}

int IpOctetEdit::caretColumn() const
{
    // A text set by the program leaves the caret at column 0, already for the validation
    // that the change triggers.
    if (m_settingText)
        return 0;
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void IpOctetEdit::setCaretColumn(int column)
{
    setCursorPosition(std::clamp(column, 0, int(text().size())));
}

void IpOctetEdit::setOctet(quint8 octet)
{
    m_octetValue = octet;
    setTextByProgram(QString::number(octet));
}

void IpOctetEdit::clearOctet()
{
    m_octetValue = 0;
    setTextByProgram(QString());
}

void IpOctetEdit::setTextByProgram(const QString &newText)
{
    if (newText == text())
        return;
    {
        const QScopedValueRollback settingText(m_settingText, true);
        setText(newText);
    }
    setCursorPosition(0);
}

void IpOctetEdit::validateField()
{
    using Action = FieldTextDecision::Action;
    const FieldTextDecision decision = decideFieldText(text(), m_octetValue);
    switch (decision.action) {
    case Action::KeepValue:
        break;
    case Action::Reject:
        m_inError = true;
        emit octetRejected();
        // Validated again, nested: the replacement is accepted and clears the error.
        setTextByProgram(QString::number(MaxOctet));
        break;
    case Action::Store:
        m_inError = false;
        if (decision.changed) {
            m_octetValue = decision.octet;
            emit octetChanged();
        }
        break;
    }
    if (completesField(text(), caretColumn(), m_inError))
        emit nextFieldWanted(true);
}

void IpOctetEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Right:
        if (caretColumn() >= text().size()) {
            setCaretColumn(caretColumn());
            emit nextFieldWanted(false);
            return;
        }
        break;
    case Qt::Key_Left:
        if (caretColumn() == 0) {
            setCaretColumn(caretColumn());
            emit previousFieldWanted(false);
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Left to the window: in a dialog they press its default button or close it.
        event->ignore();
        return;
    case Qt::Key_Backspace: {
        const bool atStart = caretColumn() == 0;
        QLineEdit::keyPressEvent(event);
        if (atStart)
            emit previousFieldWanted(false);
        return;
    }
    default:
        break;
    }

    switch (characterOf(*event)) {
    case TypedCharacter::Digit:
        // A full octet takes no fourth digit: a digit typed into one starts it afresh, so
        // that a whole address typed after entering the field (where the caret is kept)
        // replaces the old one.
        if (!isReadOnly() && !hasSelectedText() && text().size() >= maxLength())
            selectAll();
        QLineEdit::keyPressEvent(event);
        break;
    case TypedCharacter::None:
        QLineEdit::keyPressEvent(event);
        break;
    case TypedCharacter::Dot:
        if (!hasSelectedText() && !text().isEmpty())
            emit nextFieldWanted(true);
        break;
    case TypedCharacter::Refused:
        break;
    }
}

void IpOctetEdit::focusInEvent(QFocusEvent *event)
{
    // A line edit selects all of its text when tabbed into; an octet field keeps its caret
    // and selection as they were.
    const int cursor = cursorPosition();
    const int start = selectionStart();
    const int length = selectionLength();
    QLineEdit::focusInEvent(event);
    if (length == 0)
        setCursorPosition(cursor);
    else if (cursor == start)
        setSelection(start + length, -length);
    else
        setSelection(start, length);
}

} // namespace quenvo
