#pragma once

#include <QTableView>

namespace quenvo {

class DeviceTableModel;
class SortHeaderView;

// The grid that shows the device table. The current row lives in the model; the view
// moves it on a press, on the arrow and page keys and on the wheel, and reports the
// grid's click and double click: a click at every release of the left button over the
// table and at every key or wheel notch that moves the current row or column.
class DeviceTableView final : public QTableView
{
    Q_OBJECT

public:
    explicit DeviceTableView(QWidget *parent = nullptr);

    void setDeviceModel(DeviceTableModel *model);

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
    // The titles and the DHCP cells are drawn again in the new language.
    void changeEvent(QEvent *event) override;

private:
    void pressAt(const QPoint &position);
    // Moves the current row and column; true (and a click) when either changed.
    bool moveTo(int row, int column);
    void showCurrentRow();
    int rowsPerPage() const;

    DeviceTableModel *m_model = nullptr;
    SortHeaderView *m_header = nullptr;
    int m_currentColumn = 0;
    int m_wheelDelta = 0;
};

} // namespace quenvo
