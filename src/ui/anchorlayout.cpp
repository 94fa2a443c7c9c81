/*
 * Lays out widgets at fixed rectangles of a design-size form. When the form is larger, each widget
 * is shifted or stretched by the extra width and height according to its anchors. setGeometry()
 * does this for every item, one axis at a time, through placeSpan(). The layout deletes the items
 * it holds when it is destroyed.
 */
#include "ui/anchorlayout.h"

#include <QWidget>

namespace quenvo {

namespace {

// One side of a placed widget: its start and length once the form is `growth` larger
// than designed.
std::pair<int, int> placeSpan(int start, int length, int growth, bool startAnchored, bool endAnchored)
{
    // Take a widget at x 10, width 100, on a form 50 wider than designed. Anchored on both sides
    // it gets x 10, width 150; anchored right only it gets x 60, width 100; otherwise it stays at
    // x 10, width 100.
    if (startAnchored && endAnchored)
        return {start, length + growth};
    if (endAnchored)
        return {start + growth, length};
    return {start, length};
}

} // namespace

AnchorLayout::AnchorLayout(QWidget *form, QSize designSize) : QLayout(form), m_designSize(designSize)
{
    setContentsMargins(0, 0, 0, 0);
}

AnchorLayout::~AnchorLayout()
{
    for (const Placed &placed : m_items)
        delete placed.item;
}

void AnchorLayout::addWidget(QWidget *widget, const QRect &geometry, Anchors anchors)
{
    addChildWidget(widget);
    m_items.append({new QWidgetItem(widget), geometry, anchors});
    invalidate();
}

void AnchorLayout::addItem(QLayoutItem *item)
{
    m_items.append({item, QRect(QPoint(), item->sizeHint()), TopLeft});
}

QLayoutItem *AnchorLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index].item : nullptr;
}

QLayoutItem *AnchorLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index).item;
}

void AnchorLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    // A form smaller than the design size counts as equal, so widgets never shrink or move up or
    // left.
    const int wider = std::max(0, rect.width() - m_designSize.width());
    const int taller = std::max(0, rect.height() - m_designSize.height());
    for (const Placed &placed : m_items) {
        const QRect &design = placed.geometry;
        const auto [x, width] =
            placeSpan(design.x(), design.width(), wider, placed.anchors & Left, placed.anchors & Right);
        const auto [y, height] =
            placeSpan(design.y(), design.height(), taller, placed.anchors & Top, placed.anchors & Bottom);
        const QRect geometry(rect.x() + x, rect.y() + y, width, height);
        // A widget gets its place exactly, whatever its size policy would make of it.
        if (QWidget *widget = placed.item->widget())
            widget->setGeometry(geometry);
        else
            placed.item->setGeometry(geometry);
    }
}

} // namespace quenvo
