#include "ui/ipaddressedit.h"

#include "ipaddress/octetrules.h"
#include "ui/ipoctetedit.h"

#include <QApplication>
#include <qdrawutil.h>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace quenvo {

namespace {

constexpr QSize InitialSize(125, 21);
constexpr int InitialFontPoints = 9;
constexpr int SingleBorderWidth = 2;
// A line edit whose text is aligned to its top starts the text this far below its top.
constexpr int FieldTextTop = 1;

} // namespace

IpAddressEdit::IpAddressEdit(QWidget *parent) : QWidget(parent)
{
    // Created in index order, so that Tab runs through them from field 0 to field 3.
    for (int i = 0; i < FieldCount; ++i) {
        auto *field = new IpOctetEdit(this);
        m_fields[i] = field;
        connect(field, &IpOctetEdit::octetChanged, this, [this] { emit addressChanged(); });
        connect(field, &IpOctetEdit::octetRejected, this, [this, i] { emit fieldRejected(i); });
        connect(field, &IpOctetEdit::nextFieldWanted, this, &IpAddressEdit::selectNextField);
        connect(field, &IpOctetEdit::previousFieldWanted, this, &IpAddressEdit::selectPreviousField);
    }
    setCursorShape(Qt::IBeamCursor);
    resize(InitialSize);
    setFont(QFont(QApplication::font().family(), InitialFontPoints, QFont::Bold));
    // The control is a tab stop of its own, visited before its fields; it never takes the
    // focus by a click (a click on its surface goes to field 0 instead).
    setFocusPolicy(Qt::TabFocus);

    // A disabled control keeps its look: whoever disables it shows that through color().
    QPalette colours = palette();
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Text})
        colours.setColor(QPalette::Disabled, role, colours.color(QPalette::Active, role));
    setPalette(colours);

    m_focusTracking = connect(qApp, &QApplication::focusChanged, this,
                              [this](QWidget *, QWidget *now) { trackFocus(now); });
    layoutFields();
}

IpAddressEdit::~IpAddressEdit()
{
    // The focus still moves while the widget base class takes the fields down, and this
    // object is no IpAddressEdit by then; QObject would end the connection only after that.
    disconnect(m_focusTracking);
}

QString IpAddressEdit::ipString() const
{
    Octets octets{};
    std::transform(m_fields.begin(), m_fields.end(), octets.begin(),
                   [](const IpOctetEdit *field) { return field->octetValue(); });
    return formatIpString(octets, hasError());
}

void IpAddressEdit::setIpString(const QString &text)
{
    const std::optional<Octets> octets = parseIpString(text);
    if (!octets)
        return;
    for (int i = 0; i < FieldCount; ++i)
        m_fields[i]->setOctet((*octets)[i]);
}

void IpAddressEdit::clear()
{
    for (IpOctetEdit *field : m_fields)
        field->clearOctet();
}

bool IpAddressEdit::isComplete() const
{
    return std::none_of(m_fields.begin(), m_fields.end(),
                        [](const IpOctetEdit *field) { return field->text().isEmpty(); });
}

bool IpAddressEdit::hasError() const
{
    return std::any_of(m_fields.begin(), m_fields.end(),
                       [](const IpOctetEdit *field) { return field->isInError(); });
}

bool IpAddressEdit::isReadOnly() const
{
    return m_fields[0]->isReadOnly();
}

void IpAddressEdit::setReadOnly(bool readOnly)
{
    if (readOnly == isReadOnly())
        return;
    for (IpOctetEdit *field : m_fields)
        field->setReadOnly(readOnly);
}

bool IpAddressEdit::hasTabStop() const
{
    return focusPolicy() & Qt::TabFocus;
}

void IpAddressEdit::setTabStop(bool tabStop)
{
    if (tabStop == hasTabStop())
        return;
    setFocusPolicy(tabStop ? Qt::TabFocus : Qt::NoFocus);
    // Fields left out of the tab order can still be clicked into.
    for (IpOctetEdit *field : m_fields)
        field->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void IpAddressEdit::setCursorShape(const QCursor &shape)
{
    // A line edit sets a cursor of its own, so the fields do not inherit the control's.
    setCursor(shape);
    for (IpOctetEdit *field : m_fields)
        field->setCursor(shape);
}

void IpAddressEdit::setBorderStyle(Border style)
{
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    layoutFields();
    update();
}

QColor IpAddressEdit::color() const
{
    return palette().color(QPalette::Base);
}

void IpAddressEdit::setColor(const QColor &color)
{
    // The fields paint their background in Base and inherit the control's palette.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, color);
    setPalette(colours);
}

int IpAddressEdit::focusedField() const
{
    const auto focused = std::find_if(m_fields.begin(), m_fields.end(),
                                      [](const IpOctetEdit *field) { return field->hasFocus(); });
    return focused == m_fields.end() ? -1 : int(focused - m_fields.begin());
}

void IpAddressEdit::selectNextField(bool selectAll)
{
    const int current = focusedField();
    if (current < 0 || current == FieldCount - 1)
        return;
    IpOctetEdit *next = m_fields[current + 1];
    if (selectAll)
        next->selectAll();
    else
        next->setCaretColumn(0);
    next->setFocus(Qt::OtherFocusReason);
}

void IpAddressEdit::selectPreviousField(bool selectAll)
{
    const int current = focusedField();
    if (current <= 0)
        return;
    IpOctetEdit *previous = m_fields[current - 1];
    if (selectAll)
        previous->selectAll();
    else
        previous->setCaretColumn(previous->maxLength());
    previous->setFocus(Qt::OtherFocusReason);
}

QRect IpAddressEdit::clientRect() const
{
    const int border = m_borderStyle == Border::Single ? SingleBorderWidth : 0;
    return rect().adjusted(border, border, -border, -border);
}

FieldLayout IpAddressEdit::currentLayout() const
{
    // The layout needs the font's size both in points and in pixels; whichever the font was
    // given in, the other follows from the screen's resolution.
    const QFont current = font();
    const int dotsPerInch = logicalDpiY();
    int points = 0;
    int pixels = 0;
    if (current.pixelSize() > 0) {
        pixels = current.pixelSize();
        points = fontPointsFromPixels(pixels, dotsPerInch);
    } else {
        points = qRound(current.pointSizeF());
        pixels = fontPixelsFromPoints(points, dotsPerInch);
    }
    return layoutFieldsFor(width(), height(), points, pixels);
}

void IpAddressEdit::layoutFields()
{
    const FieldLayout layout = currentLayout();
    const QRect client = clientRect();
    // Field rectangles are in client coordinates; whatever reaches past the client area
    // (the fields are as tall as the whole control less 2) is cut off.
    for (int i = 0; i < FieldCount; ++i)
        m_fields[i]->setGeometry(layout.field(i).translated(client.topLeft()).intersected(client));
}

void IpAddressEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_borderStyle == Border::Single)
        qDrawWinPanel(&painter, rect(), palette(), true);
    const QRect client = clientRect();
    painter.fillRect(client, color());
    painter.setClipRect(client);
    painter.translate(client.topLeft());

    // The dots are the font's own full stop, drawn as the digits are: a larger, bolder dot
    // reads as a square at small sizes and at any scale.
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    // Each dot's ink is centred in its gap and sits on the digits' baseline, whatever the
    // bearings of the glyph in the font at hand.
    const QString dot = QStringLiteral(".");
    const QRect ink = painter.fontMetrics().tightBoundingRect(dot);
    const FieldLayout layout = currentLayout();
    const int baseline = layout.top + FieldTextTop + fontMetrics().ascent();
    for (int index = 0; index < FieldCount - 1; ++index) {
        const QRect gap = layout.gap(index);
        painter.drawText(QPoint(gap.left() + (gap.width() - ink.width()) / 2 - ink.left(), baseline), dot);
    }
}

void IpAddressEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutFields();
}

void IpAddressEdit::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        layoutFields();
        update();
    } else if (event->type() == QEvent::PaletteChange) {
        update();
    }
}

void IpAddressEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (focusedField() < 0)
        m_fields[0]->setFocus(Qt::MouseFocusReason);
}

void IpAddressEdit::trackFocus(QWidget *now)
{
    // No focus widget means the window was deactivated; the focus comes back to the same
    // place, which is no entering.
    if (!now)
        return;
    const bool inside = now == this || isAncestorOf(now);
    if (inside == m_focusWithin)
        return;
    m_focusWithin = inside;
    if (!inside) {
        emit focusLeft();
        return;
    }
    // Whichever way the focus comes in (Tab, Shift+Tab, a click on a field, the program),
    // the address is entered at its first octet.
    if (now != m_fields[0])
        m_fields[0]->setFocus(Qt::OtherFocusReason);
    emit focusEntered();
}

} // namespace quenvo
