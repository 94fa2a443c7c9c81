#pragma once

#include "ipaddress/fieldlayout.h"

#include <QWidget>

#include <array>

namespace quenvo {

class IpOctetEdit;

// An entry control for one IPv4 address: four octet fields side by side with a dot painted
// in each gap, read and written as one dotted-decimal text.
class IpAddressEdit final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IpAddressEdit)
    Q_PROPERTY(QString ipString READ ipString WRITE setIpString)
    Q_PROPERTY(bool error READ hasError)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(bool tabStop READ hasTabStop WRITE setTabStop)
    Q_PROPERTY(Border borderStyle READ borderStyle WRITE setBorderStyle)
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    enum class Border
    {
        None,
        Single, // a sunken edge two pixels wide
    };
    Q_ENUM(Border)

    static constexpr int FieldCount = 4;

    explicit IpAddressEdit(QWidget *parent = nullptr);
    ~IpAddressEdit() override;

    // The stored octets, not the visible texts: an emptied field still counts with its
    // last accepted value.
    QString ipString() const;
    // A text with fewer than four dot-separated parts changes nothing; unreadable parts
    // become 255. Never reports a change or an error.
    void setIpString(const QString &text);
    // Empties all four fields, for an address that is not known.
    void clear();
    // Every field shows an octet: the address on screen is the whole of ipString().
    bool isComplete() const;

    // True only while a field's text is being rejected, that is inside fieldRejected.
    bool hasError() const;

    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    bool hasTabStop() const;
    void setTabStop(bool tabStop);
    // Sets the mouse cursor over the control and each of its fields, which a line edit
    // would otherwise keep to its own.
    void setCursorShape(const QCursor &shape);
    Border borderStyle() const { return m_borderStyle; }
    void setBorderStyle(Border style);
    QColor color() const;
    void setColor(const QColor &color);

    IpOctetEdit *field(int index) const { return m_fields.at(index); }
    // The index of the field that has the focus, or -1.
    int focusedField() const;

signals:
    void addressChanged();
    // Field `field` was given a text that is no octet.
    void fieldRejected(int field);
    // The focus came into the control from outside, or left it.
    void focusEntered();
    void focusLeft();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void selectNextField(bool selectAll);
    void selectPreviousField(bool selectAll);
    void layoutFields();
    FieldLayout currentLayout() const;
    QRect clientRect() const;
    void trackFocus(QWidget *now);

    std::array<IpOctetEdit *, FieldCount> m_fields{};
    Border m_borderStyle = Border::Single;
    QMetaObject::Connection m_focusTracking;
    bool m_focusWithin = false;
};

} // namespace quenvo
