/*
 * Keeps a QTableView in step with a DeviceTableModel that holds the current row. Presses, keys and
 * header sorts set the model's row, and showCurrentRow mirrors it into the selection model: it
 * either replaces the choice with that row or, while m_extendingChoice is set, moves only the
 * current index so a Ctrl or Shift choice survives. A DeviceFilter hides rows as they arrive or
 * change and gives up a current row it hides. Widths live in m_widths, and header menu actions
 * show or hide columns, with the last shown column's action disabled.
 */
#include "ui/devicetableview.h"

#include "devicelist/devicetablemodel.h"
#include "ui/sortheaderview.h"
#include "ui/uifonts.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSet>
#include <QWheelEvent>

namespace quenvo {

namespace {

// Rows have this fixed height, and rowsPerPage divides the viewport by it: a 560-pixel viewport
// pages by 20 rows.
constexpr int RowHeight = 28;
constexpr int StatusColumnWidth = 200;
constexpr int InterfaceColumnWidth = 170;

// The starting widths: the interface and status columns have their own, and every other column
// takes the width columnInfo gives.
int firstWidth(int column)
{
    if (column == InterfaceColumn)
        return InterfaceColumnWidth;
    return column == StatusColumn ? StatusColumnWidth : columnInfo(column).width;
}

// 状态 shows once a change or restart gives a display a state, or 自动刷新 is turned on;
// 本机网卡 from the first.
bool shownAtFirst(int column)
{
    // Only columns below DeviceColumnCount are looked up in columnInfo; any other column except
    // the interface one starts hidden.
    return column == InterfaceColumn || (column < DeviceColumnCount && columnInfo(column).shownAtFirst);
}

} // namespace

DeviceTableView::DeviceTableView(QWidget *parent) : QTableView(parent), m_header(new SortHeaderView(this))
{
    setHorizontalHeader(m_header);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(RowHeight);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setAlternatingRowColors(false);
    // The window adds the device commands, which a right click on a row offers.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setDragEnabled(false);
    setFont(songTiFont(12));
    setStyleSheet(QStringLiteral("QTableView { gridline-color: silver; }"));

    // Every header release counts as a click of the grid. A sort follows only for a release on a
    // section (0 or more) once a model is set.
    connect(m_header, &SortHeaderView::released, this, [this](int section, bool shift) {
        emit click();
        if (section >= 0 && m_model)
            sortByHeader(section, shift);
    });
    connect(m_header, &SortHeaderView::doubleClicked, this, &DeviceTableView::doubleClick);
}

void DeviceTableView::setDeviceModel(DeviceTableModel *model)
{
    m_model = model;
    setModel(model);
    m_header->setDeviceModel(model);
    // A hidden column reads as 0 wide: its width is kept here from its last resize.
    for (int column = 0; column < ShownColumnCount; ++column)
        m_widths[std::size_t(column)] = firstWidth(column);
    // Hiding a column resizes it to 0, so skipping widths of 0 keeps its last real width for
    // columnWidths.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (width > 0)
            m_widths[std::size_t(column)] = width;
    });
    // Each setColumnWidth fires sectionResized and stores the same width again; hiding then
    // reports 0, which the handler above ignores.
    for (int column = 0; column < ShownColumnCount; ++column) {
        setColumnWidth(column, firstWidth(column));
        setColumnHidden(column, !shownAtFirst(column));
    }
    addColumnActions();
    connect(model, &DeviceTableModel::currentRowChanged, this, &DeviceTableView::showCurrentRow);
    // Inserting or removing rows may move the view's own idea of the current cell.
    connect(model, &QAbstractItemModel::rowsInserted, this, &DeviceTableView::showCurrentRow);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &DeviceTableView::showCurrentRow);
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { applyFilter(first, last); });
    // A sort or an update rewrites the cells the filter reads; 状态 alone does not.
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (topLeft.column() < DeviceTableModel::StatusColumn)
                    applyFilter(topLeft.row(), bottomRight.row());
            });
    connect(model, &QAbstractItemModel::headerDataChanged, m_header,
            [this] { m_header->viewport()->update(); });
    showCurrentRow();
}

QList<int> DeviceTableView::chosenDeviceRows() const
{
    QList<int> rows;
    // selectedRows lists the rows whose every column is selected, in selection order, hence the
    // sort. Rows that hold no display and hidden rows drop out.
    for (const QModelIndex &index : selectionModel()->selectedRows()) {
        if (m_model->holdsDevice(index.row()) && !isRowHidden(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DeviceTableView::setFilter(const DeviceFilter &filter)
{
    m_filter = filter;
    applyFilter(0, m_model->rowCount() - 1);
}

void DeviceTableView::applyFilter(int first, int last)
{
    // m_rowsHidden records that the last pass ran under a filter. Clearing the filter therefore
    // still makes one pass, which shows every row again, before the shortcut applies.
    if (m_filter.isEmpty() && !m_rowsHidden)
        return; // no filter and nothing hidden: new rows cost nothing
    for (int row = first; row <= last; ++row) {
        const bool hidden = !m_filter.matches(*m_model, row);
        if (isRowHidden(row) != hidden)
            setRowHidden(row, hidden);
    }
    m_rowsHidden = !m_filter.isEmpty();
    const int current = m_model->currentRow();
    // A hidden current row is given up. With m_extendingChoice set, showCurrentRow only moves the
    // current index, so the rest of the choice stays; the click then tells listeners about it.
    if (current != DeviceTableModel::NoRow && isRowHidden(current)) {
        m_extendingChoice = true;
        m_model->setCurrentRow(DeviceTableModel::NoRow);
        m_extendingChoice = false;
        emit click();
    }
    // Sent on every pass past the shortcut, whether or not any row's visibility changed.
    emit shownRowsChanged();
}

int DeviceTableView::shownDeviceCount() const
{
    int count = 0;
    for (int row = 0; row < m_model->rowCount(); ++row)
        count += m_model->holdsDevice(row) && !isRowHidden(row);
    return count;
}

int DeviceTableView::shownRowNear(int row, int step) const
{
    const int last = m_model->rowCount() - 1;
    row = std::clamp(row, 0, last);
    // The search runs from the clamped row in the step's direction, then back the other way. With
    // ten rows and row 9 hidden, Down from 8 finds nothing at 9, then returns 8, which is already
    // current, so moveTo emits no click.
    for (const int direction : {step, -step}) {
        for (int candidate = row; candidate >= 0 && candidate <= last; candidate += direction) {
            if (!isRowHidden(candidate))
                return candidate;
        }
    }
    return DeviceTableModel::NoRow;
}

void DeviceTableView::chooseRows(const QList<int> &rows)
{
    QItemSelection selection;
    for (const int row : rows) {
        // The range stops at StatusColumn, but the Rows flag below widens each entry to the whole
        // row.
        if (!isRowHidden(row))
            selection.select(m_model->index(row, 0), m_model->index(row, DeviceTableModel::StatusColumn));
    }
    if (selection.isEmpty())
        return;
    // The current row moves first because showCurrentRow replaces the choice with it; the
    // ClearAndSelect after it then sets the full choice. The current row is the first shown entry
    // of rows.
    moveTo(selection.first().top(), m_currentColumn);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DeviceTableView::chooseShownRow()
{
    const int current = m_model->currentRow();
    if (current != DeviceTableModel::NoRow && !isRowHidden(current))
        return;
    if (const int first = shownRowNear(0, 1); first != DeviceTableModel::NoRow)
        moveTo(first, m_currentColumn);
}

void DeviceTableView::sortByHeader(int column, bool shift)
{
    QList<QByteArray> chosenMacs;
    // The choice is recorded by MAC before sorting, because the sort moves displays to other row
    // numbers.
    const QList<int> chosenRows = chosenDeviceRows();
    for (const int row : chosenRows)
        chosenMacs.append(m_model->cell(row, MacBytesColumn));
    m_model->sortByHeaderClick(column, shift);
    if (chosenMacs.size() < 2)
        return; // the current row alone, which the sort already followed
    // Every row whose MAC was chosen is selected again at its new place, replacing whatever
    // selection the sort left.
    const QSet<QByteArray> chosen(chosenMacs.cbegin(), chosenMacs.cend());
    QItemSelection selection;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (chosen.contains(m_model->cell(row, MacBytesColumn)))
            selection.select(m_model->index(row, 0), m_model->index(row, DeviceTableModel::StatusColumn));
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DeviceTableView::addColumnActions()
{
    for (int column = 0; column < ShownColumnCount; ++column) {
        // MacBytesColumn gets no action, so the header menu never shows or hides it.
        if (column == MacBytesColumn)
            continue;
        // Each action belongs to the header and carries its column in data(), which the other
        // column functions here read back.
        auto *action = new QAction(m_model->headerData(column, Qt::Horizontal).toString(), m_header);
        action->setObjectName(QStringLiteral("showColumn%1").arg(column));
        action->setCheckable(true);
        action->setData(column);
        connect(action, &QAction::triggered, this, [this, column](bool shown) {
            setColumnHidden(column, !shown);
            updateColumnActions();
            emit shownColumnsChanged();
        });
        m_columnActions.append(action);
    }
    m_header->addActions(m_columnActions);
    m_header->setContextMenuPolicy(Qt::ActionsContextMenu);
    updateColumnActions();
}

void DeviceTableView::updateColumnActions()
{
    // Counts the shown columns among those the actions cover. When only one is left, its action is
    // disabled so it cannot be hidden; the actions of hidden columns stay enabled.
    const qsizetype shown = std::count_if(m_columnActions.begin(), m_columnActions.end(),
                                          [this](QAction *a) { return !isColumnHidden(a->data().toInt()); });
    for (QAction *action : m_columnActions) {
        const bool isShown = !isColumnHidden(action->data().toInt());
        action->setChecked(isShown);
        action->setEnabled(!isShown || shown > 1);
    }
}

QList<int> DeviceTableView::columnWidths() const
{
    return QList<int>(m_widths.begin(), m_widths.end());
}

void DeviceTableView::setColumnWidths(const QList<int> &widths)
{
    // Widths remembered before the status and interface columns came are the first nine.
    if (widths.size() != ShownColumnCount && widths.size() != DeviceColumnCount)
        return;
    // A list of DeviceColumnCount entries leaves the later columns as they are. MacBytesColumn and
    // widths of 0 or less are skipped.
    for (int column = 0; column < int(widths.size()); ++column) {
        if (column != MacBytesColumn && widths[column] > 0) {
            m_widths[std::size_t(column)] = widths[column];
            setColumnWidth(column, widths[column]);
        }
    }
}

QList<int> DeviceTableView::hiddenColumns() const
{
    QList<int> hidden;
    for (const QAction *action : m_columnActions) {
        if (isColumnHidden(action->data().toInt()))
            hidden.append(action->data().toInt());
    }
    return hidden;
}

void DeviceTableView::setHiddenColumns(const QList<int> &columns)
{
    for (const QAction *action : m_columnActions) {
        const int column = action->data().toInt();
        // A column with no action, such as MacBytesColumn, keeps its state whatever the list says.
        setColumnHidden(column, columns.contains(column));
    }
    if (hiddenColumns().size() == m_columnActions.size())
        setColumnHidden(NumberColumn, false);
    updateColumnActions();
}

void DeviceTableView::showCurrentRow()
{
    const QModelIndex current = m_model->index(m_model->currentRow(), m_currentColumn);
    if (m_extendingChoice) {
        // NoUpdate moves only the current index; the choice made by a Ctrl or Shift click, or left
        // by the filter, stays.
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        return;
    }
    if (selectionModel()->currentIndex() == current && selectionModel()->isRowSelected(current.row()))
        return; // a burst of new rows below leaves the current row alone: no work per row
    selectionModel()->setCurrentIndex(current,
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DeviceTableView::makeCurrent(const QModelIndex &index, bool keepChoice)
{
    m_currentColumn = index.column();
    m_extendingChoice = keepChoice;
    // The model's currentRowChanged reaches showCurrentRow while m_extendingChoice is set. The
    // direct call after it makes the view follow even when the model sends no signal.
    m_model->setCurrentRow(index.row());
    showCurrentRow();
    m_extendingChoice = false;
}

void DeviceTableView::pressAt(const QPoint &position, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return; // the empty area below the last row: the current row stays
    const bool toggle = modifiers.testFlag(Qt::ControlModifier);
    const bool range = modifiers.testFlag(Qt::ShiftModifier);
    // A Ctrl or Shift click keeps the choice while it moves the current row; a plain click
    // replaces the choice with that row.
    makeCurrent(index, toggle || range);
    if (range) {
        // Shift chooses the rows from the anchor to the clicked row, adding them with Ctrl and
        // replacing the choice without it. The anchor stays put: anchor 3, then Shift on 7, then
        // Shift on 5, chooses 3 to 7 and then 3 to 5.
        const QItemSelection rows(m_model->index(std::min(m_anchorRow, index.row()), 0),
                                  m_model->index(std::max(m_anchorRow, index.row()), 0));
        selectionModel()->select(
            rows, (toggle ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) |
                      QItemSelectionModel::Rows);
        return;
    }
    // Only a click without Shift moves the anchor. Ctrl toggles the clicked row in or out of the
    // choice.
    m_anchorRow = index.row();
    if (toggle)
        selectionModel()->select(index, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

void DeviceTableView::mousePressEvent(QMouseEvent *event)
{
    // QTableView's own press handling never runs, so focus is taken here, and the only selection
    // is the one pressAt makes.
    setFocus(Qt::MouseFocusReason);
    if (!m_model)
        return;
    if (event->button() == Qt::LeftButton)
        pressAt(event->position().toPoint(), event->modifiers());
    // The menu that follows acts on the row under the pointer, chosen as a click chooses;
    // on a chosen row it acts on every chosen row, so the choice stays.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::RightButton && index.isValid()) {
        if (selectionModel()->isRowSelected(index.row()))
            makeCurrent(index, true);
        else
            pressAt(event->position().toPoint());
        emit click();
    }
}

void DeviceTableView::mouseMoveEvent(QMouseEvent *)
{
    // Only the current row counts; dragging selects nothing further.
}

void DeviceTableView::mouseReleaseEvent(QMouseEvent *event)
{
    // A release anywhere in the viewport counts, including the empty area below the last row,
    // where the press changed nothing.
    if (event->button() == Qt::LeftButton && viewport()->rect().contains(event->position().toPoint()))
        emit click();
}

void DeviceTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_model)
        return;
    pressAt(event->position().toPoint());
    emit doubleClick();
}

bool DeviceTableView::moveTo(int row, int column)
{
    // A target out of range is clamped to the table: in ten rows, row 12 becomes 9.
    row = std::clamp(row, 0, m_model->rowCount() - 1);
    column = std::clamp(column, 0, ShownColumnCount - 1);
    // No change means no click, so repeated keys at an end of the table emit nothing.
    if (row == m_model->currentRow() && column == m_currentColumn)
        return false;
    m_currentColumn = column;
    // A key move also sets the anchor, so a later Shift click ranges from here.
    m_anchorRow = row;
    m_model->setCurrentRow(row);
    showCurrentRow();
    scrollTo(m_model->index(row, column));
    emit click();
    return true;
}

int DeviceTableView::rowsPerPage() const
{
    // At least one, so paging still moves in a viewport shorter than a row.
    return std::max(1, viewport()->height() / RowHeight);
}

void DeviceTableView::keyPressEvent(QKeyEvent *event)
{
    if (!m_model) {
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    const int row = m_model->currentRow();
    // Rows the filter hides are stepped over.
    const auto moveToShown = [this](int near, int step) {
        if (const int shown = shownRowNear(near, step); shown != DeviceTableModel::NoRow)
            moveTo(shown, m_currentColumn);
    };
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    // Left and Right step through rows just as Up and Down do. Keys not handled here are ignored
    // and go to the parent, because QTableView's own handling never runs.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        moveToShown(row - 1, -1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        moveToShown(row + 1, 1);
        break;
    case Qt::Key_PageUp:
        // A page is as many rows as fit the viewport. From row 5 with 20 per page, PageDown aims
        // at row 25, which is clamped to the last row and moved off hidden rows.
        moveToShown(row - rowsPerPage(), -1);
        break;
    case Qt::Key_PageDown:
        moveToShown(row + rowsPerPage(), 1);
        break;
    // Home and End move along the row; with Ctrl, to the first or the last row.
    case Qt::Key_Home:
        if (control)
            moveToShown(0, 1);
        else
            moveTo(row, 0);
        break;
    case Qt::Key_End:
        if (control)
            moveToShown(m_model->rowCount() - 1, -1);
        else
            moveTo(row, ShownColumnCount - 1);
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void DeviceTableView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        for (QAction *action : m_columnActions)
            action->setText(m_model->headerData(action->data().toInt(), Qt::Horizontal).toString());
        horizontalHeader()->viewport()->update();
        viewport()->update();
    }
    QTableView::changeEvent(event);
}

} // namespace quenvo
