#pragma once

#include <QLineEdit>

namespace quenvo {

// One octet of an address field. It takes digits only, holds at most three (a digit typed
// into a full one starts it afresh), keeps the last accepted byte and asks its address
// field to move the focus on as the user types.
class IpOctetEdit final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IpOctetEdit)

public:
    explicit IpOctetEdit(QWidget *parent);

    quint8 octetValue() const { return m_octetValue; }
    bool isInError() const { return m_inError; }

    // The start of the selection, or the caret's column when nothing is selected.
    int caretColumn() const;
    // Puts the caret at `column`, clamped to the text, and selects nothing.
    void setCaretColumn(int column);
    // Stores `octet` first, so that showing it is no change to report.
    void setOctet(quint8 octet);
    // Shows no octet; the value reads 0 until one is typed.
    void clearOctet();

signals:
    void octetChanged();
    void octetRejected();
    void nextFieldWanted(bool selectAll);
    void previousFieldWanted(bool selectAll);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void validateField();
    void setTextByProgram(const QString &newText);

    quint8 m_octetValue = 0;
    bool m_inError = false;
    bool m_settingText = false;
};

} // namespace quenvo
