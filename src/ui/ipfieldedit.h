#pragma once

#include <QLineEdit>

namespace quenvo {

// One octet of an address field. It takes digits only, holds at most three, keeps the last
// accepted byte and asks its address field to move the focus on as the user types.
class TIPFieldEdit final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TIPFieldEdit)

public:
    explicit TIPFieldEdit(QWidget *parent);

    quint8 OctetValue() const { return m_octetValue; }
    bool InError() const { return m_inError; }

    // The start of the selection, or the caret's column when nothing is selected.
    int CaretColumn() const;
    // Puts the caret at `column`, clamped to the text, and selects nothing.
    void SetCaretColumn(int column);
    // Stores `octet` first, so that showing it is no change to report.
    void SetOctet(quint8 octet);

signals:
    void OctetChanged();
    void OctetRejected();
    void NextFieldWanted(bool selectAll);
    void PrevFieldWanted(bool selectAll);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void ValidateField();
    void SetTextByProgram(const QString &newText);

    quint8 m_octetValue = 0;
    bool m_inError = false;
    bool m_settingText = false;
};

} // namespace quenvo
