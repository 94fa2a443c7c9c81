#pragma once

#include "ipaddress/fieldlayout.h"

#include <QWidget>

#include <array>

namespace quenvo {

class TIPFieldEdit;

// An entry control for one IPv4 address: four octet fields side by side with a dot painted
// in each gap, read and written as one dotted-decimal text.
class TIPEdit final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TIPEdit)
    Q_PROPERTY(QString IPString READ IPString WRITE SetIPString)
    Q_PROPERTY(bool Error READ Error)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(QCursor Cursor READ cursor WRITE SetCursor)
    Q_PROPERTY(Border BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)

public:
    enum class Border
    {
        None,
        Single, // a sunken edge two pixels wide
    };
    Q_ENUM(Border)

    static constexpr int FieldCount = 4;

    explicit TIPEdit(QWidget *parent = nullptr);
    ~TIPEdit() override;

    // The stored octets, not the visible texts: an emptied field still counts with its
    // last accepted value.
    QString IPString() const;
    // A text with fewer than four dot-separated parts changes nothing; unreadable parts
    // become 255. Never reports a change or an error.
    void SetIPString(const QString &text);

    // True only while a field's text is being rejected, that is inside OnError.
    bool Error() const;

    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    bool TabStop() const;
    void SetTabStop(bool tabStop);
    void SetCursor(const QCursor &shape);
    Border BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(Border style);
    QColor Color() const;
    void SetColor(const QColor &color);

    TIPFieldEdit *Fields(int index) const { return m_fields.at(index); }
    // The index of the field that has the focus, or -1.
    int FocusedField() const;

signals:
    // The sender of both is the widget on which the control lies.
    void OnChange(QObject *sender);
    void OnError(QObject *sender, int field);
    // The focus came into the control from outside, or left it.
    void OnEnter(QObject *sender);
    void OnExit(QObject *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void SelectNextField(bool selectAll);
    void SelectPrevField(bool selectAll);
    void LayoutFields();
    FieldLayout CurrentLayout() const;
    QRect ClientRect() const;
    void TrackFocus(QWidget *now);

    std::array<TIPFieldEdit *, FieldCount> m_fields{};
    Border m_borderStyle = Border::Single;
    QMetaObject::Connection m_focusTracking;
    bool m_focusWithin = false;
};

} // namespace quenvo
