#pragma once

#include <QTableView>

namespace quenvo {

class DeviceTableModel;
class SortHeaderView;

// The grid that shows the device table. The current row lives in the model; the view
// moves it on a press, on the arrow and page keys and on the wheel, and reports the
// grid's click and double click: a click at every release of the left button over the
// table and at every key or wheel notch that moves the current row or column. Ctrl and
// Shift clicks and Ctrl+A choose several rows; the commands that act on one display take
// the current row.
class DeviceTableView final : public QTableView
{
    Q_OBJECT

public:
    explicit DeviceTableView(QWidget *parent = nullptr);

    void setDeviceModel(DeviceTableModel *model);
    // The chosen rows that hold a display, in the table's order.
    QList<int> chosenDeviceRows() const;

signals:
    void click();
    void doubleClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void pressAt(const QPoint &position, Qt::KeyboardModifiers modifiers = {});
    // Sorts by a header click; the chosen displays stay chosen wherever they move.
    void sortByHeader(int column, bool shift);
    // Moves the current row and column; true (and a click) when either changed.
    bool moveTo(int row, int column);
    void showCurrentRow();
    int rowsPerPage() const;

    DeviceTableModel *m_model = nullptr;
    SortHeaderView *m_header = nullptr;
    int m_currentColumn = 0;
    // Where a Shift click's range begins: the last row clicked without Shift.
    int m_anchorRow = 0;
    // While a Ctrl or Shift click moves the current row, the choice it made stays.
    bool m_extendingChoice = false;
    int m_wheelDelta = 0;
};

} // namespace quenvo
