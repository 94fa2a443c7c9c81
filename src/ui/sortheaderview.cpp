/*
 * Draws each header cell itself: a fill in the button colour, grey right and bottom rules and a
 * left-aligned title. Each column in the model's sort list also gets a lime triangle showing its
 * 1-based position in that list. Presses are tracked by hand. A left press away from a column edge
 * arms m_pressed, and a release inside the header then emits released with the column under the
 * pointer and whether Shift was held. A double click also arms it, so the release that follows is
 * reported as well.
 */
#include "ui/sortheaderview.h"

#include "devicelist/devicetablemodel.h"
#include "ui/uifonts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace quenvo {

namespace {

// The sort mark takes this much room from the right of its header cell.
constexpr int SortMarkWidth = 10;

} // namespace

SortHeaderView::SortHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setMinimumSectionSize(24);
    // Dragging a column's right edge resizes it; the last column takes the room left.
    setSectionResizeMode(QHeaderView::Interactive);
    setStretchLastSection(true);
    setSectionsMovable(false);
    // Because sections are not clickable, the base class never sorts or selects, and clicks reach
    // the program only through released.
    setSectionsClickable(false);
    setHighlightSections(false);
    setFont(songTiFont(14));
    setFixedHeight(28);
}

void SortHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, palette().button());
    painter->setPen(QColor(Qt::gray));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    QRect textRect = rect.adjusted(2, 0, -1, -1);
    // Without a model no marks are drawn. Each match narrows the title's rectangle by the mark's
    // width, so the title is clipped short of the triangle.
    const auto &list = m_model ? m_model->sortList() : QList<DeviceTableModel::SortKey>();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].column == logicalIndex) {
            textRect.setRight(textRect.right() - SortMarkWidth);
            paintSortMark(painter, rect, i + 1, list[i].ascending);
        }
    }
    painter->setClipRect(textRect);
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->setFont(font());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString());
    painter->restore();
}

void SortHeaderView::paintSortMark(QPainter *painter, const QRect &rect, int position, bool ascending) const
{
    const int width = SortMarkWidth - 1;
    const int height = 9;
    // The mark fills the rightmost SortMarkWidth pixels of the cell: a 9-by-9 triangle, centred
    // vertically, pointing up for ascending and down for descending. For example, a cell ending at
    // x 199 puts it from 189 to 198.
    const int left = rect.right() - SortMarkWidth;
    const int top = rect.center().y() - height / 2;
    const QPolygon triangle =
        ascending ? QPolygon({{left, top + height}, {left + width, top + height}, {left + width / 2, top}})
                  : QPolygon({{left, top}, {left + width, top}, {left + width / 2, top + height}});
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 255, 0)); // lime
    painter->drawPolygon(triangle);
    QFont digits = font();
    digits.setPixelSize(8);
    digits.setBold(true);
    painter->setFont(digits);
    painter->setPen(Qt::black);
    // The digit is centred in the triangle's 10-by-10 bounding square.
    painter->drawText(QRect(left, top, width + 1, height + 1), Qt::AlignCenter, QString::number(position));
}

bool SortHeaderView::onSectionEdge(QPoint position) const
{
    const int visual = visualIndexAt(position.x());
    if (visual < 0)
        return false;
    const int section = logicalIndex(visual);
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int start = sectionViewportPosition(section);
    // True within the grip margin of a section's right end, or of its left start. The first
    // visible section is excluded from the left-start case, because its left edge resizes nothing.
    return position.x() >= start + sectionSize(section) - grip || (visual > 0 && position.x() < start + grip);
}

void SortHeaderView::mousePressEvent(QMouseEvent *event)
{
    // The header's own handling resizes a column from its edge; sections are not
    // clickable, so it neither selects nor sorts.
    QHeaderView::mousePressEvent(event);
    // A press on an edge clears m_pressed, so the release that ends a resize drag is never
    // reported.
    m_pressed = event->button() == Qt::LeftButton && !onSectionEdge(event->position().toPoint());
}

void SortHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    QHeaderView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    const QPoint position = event->position().toPoint();
    // A release dragged outside the header reports nothing.
    if (rect().contains(position))
        emit released(logicalIndexAt(position), event->modifiers().testFlag(Qt::ShiftModifier));
}

void SortHeaderView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler is never called here, so a double click on an edge does nothing at all.
    if (event->button() != Qt::LeftButton || onSectionEdge(event->position().toPoint()))
        return;
    m_pressed = true;
    emit doubleClicked();
}

} // namespace quenvo
