#pragma once

#include <QHeaderView>

namespace quenvo {

class DeviceTableModel;

// The device table's header row: flat, in the button face colour, with a lime mark at
// the right of each column in the sort list. Columns are resized from their edges and
// never moved; a press and release inside a header cell is reported, the sorting is the
// model's.
class SortHeaderView final : public QHeaderView
{
    Q_OBJECT

public:
    explicit SortHeaderView(QWidget *parent = nullptr);

    void setDeviceModel(const DeviceTableModel *model) { m_model = model; }

signals:
    // The left button, pressed on the header, went up over it; `section` is the cell
    // under the pointer, or -1.
    void released(int section, bool shift);
    void doubleClicked();

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void paintSortMark(QPainter *painter, const QRect &rect, int position, bool ascending) const;
    // Where a press resizes a column instead of clicking it.
    bool onSectionEdge(QPoint position) const;

    const DeviceTableModel *m_model = nullptr;
    bool m_pressed = false;
};

} // namespace quenvo
