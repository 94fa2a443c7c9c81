#pragma once

#include "devicelist/devicecolumns.h"
#include "devicelist/devicefilter.h"

#include <QTableView>

#include <array>

namespace quenvo {

class DeviceTableModel;
class SortHeaderView;

// The grid that shows the device table. The current row lives in the model; the view
// moves it on a press and on the arrow, page, Home and End keys, and reports the grid's
// click and double click: a click at every release of the left button over the table, at
// every right press on a row (before its menu opens) and at every key that moves the
// current row or column. The wheel only scrolls: the current row and the choice stay. A
// right click on the header offers every column the user may show or hide; the name and
// mask columns start hidden. Ctrl and Shift clicks and Ctrl+A choose several rows, which
// a right click on one of them keeps; the commands that act on one display take the
// current row.
class DeviceTableView final : public QTableView
{
    Q_OBJECT

public:
    explicit DeviceTableView(QWidget *parent = nullptr);

    void setDeviceModel(DeviceTableModel *model);
    // The chosen rows that hold a display and are shown, in the table's order.
    QList<int> chosenDeviceRows() const;

    // Shows only the rows `filter` matches, also as rows come and change. A current row it
    // hides is current no longer (the choice stays, less the hidden rows): no command
    // acts on a display that is not shown.
    void setFilter(const DeviceFilter &filter);
    bool isFiltered() const { return !m_filter.isEmpty(); }
    // The shown rows that hold a display.
    int shownDeviceCount() const;
    // Makes the first shown row current when no shown row is.
    void chooseShownRow();
    // Chooses exactly the shown rows among `rows`, the first of them current; none: nothing.
    void chooseRows(const QList<int> &rows);

    // Widths of every column, hidden ones included, in column order.
    QList<int> columnWidths() const;
    // Widths from an earlier columnWidths(); a list of another length changes nothing.
    void setColumnWidths(const QList<int> &widths);
    // The columns the user has hidden.
    QList<int> hiddenColumns() const;
    // Hides exactly these of the columns the user may hide; at least one stays shown.
    void setHiddenColumns(const QList<int> &columns);

signals:
    void click();
    void doubleClick();
    // The user showed or hid a column.
    void shownColumnsChanged();
    // The filter showed or hid rows.
    void shownRowsChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The titles and the DHCP cells are drawn again in the new language.
    void changeEvent(QEvent *event) override;

private:
    void pressAt(const QPoint &position, Qt::KeyboardModifiers modifiers = {});
    // Makes the cell current; `keepChoice` leaves the chosen rows as they are.
    void makeCurrent(const QModelIndex &index, bool keepChoice);
    // Sorts by a header click; the chosen displays stay chosen wherever they move.
    void sortByHeader(int column, bool shift);
    // Moves the current row and column; true (and a click) when either changed.
    bool moveTo(int row, int column);
    void showCurrentRow();
    int rowsPerPage() const;
    // Hides the rows from `first` to `last` that the filter does not match, shows the others.
    void applyFilter(int first, int last);
    // The shown row nearest `row` in the direction `step` (1 or -1), else the other way;
    // NoRow when none is shown.
    int shownRowNear(int row, int step) const;
    void addColumnActions();
    // Keeps the header menu's ticks on the columns shown; the last shown column cannot go.
    void updateColumnActions();

    DeviceTableModel *m_model = nullptr;
    SortHeaderView *m_header = nullptr;
    int m_currentColumn = 0;
    // Where a Shift click's range begins: the last row clicked without Shift.
    int m_anchorRow = 0;
    // While a Ctrl or Shift click moves the current row, the choice it made stays.
    bool m_extendingChoice = false;
    QList<QAction *> m_columnActions;
    DeviceFilter m_filter;
    bool m_rowsHidden = false;
    std::array<int, ShownColumnCount> m_widths{};
};

} // namespace quenvo
