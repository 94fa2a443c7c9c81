#pragma once

#include "devicelist/devicecolumns.h"
#include "devicelist/deviceconflicts.h"

#include <QAbstractTableModel>
#include <QList>

#include <memory>
#include <optional>
#include <vector>

namespace quenvo {

// The device table: the program's only store of device data. Rows are counted as the
// user sees them, row 0 being the header row; the view's rows are the data rows 1 to
// rowCountWithHeader() - 1. Cells hold 8-bit strings and give back exactly what was written, also
// for rows at or past rowCountWithHeader(), which keep their strings while hidden.
class DeviceTableModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The header row and four empty data rows.
    static constexpr int InitialRowCount = 5;
    // data(): true for a row whose device shares its IP address with another display or
    // answered more than once; its tooltip (Qt::ToolTipRole) says which.
    static constexpr int WarningRole = Qt::UserRole;

    struct SortKey
    {
        int column;
        bool ascending;
        bool operator==(const SortKey &) const = default;
    };

    explicit DeviceTableModel(QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(DeviceTableModel)

    QByteArray cell(int column, int row) const;
    void setCell(int column, int row, QByteArrayView text);
    int rowCountWithHeader() const { return m_rowCount; }
    void setRowCount(int count);
    // Empties rows 1 to rowCountWithHeader() - 1; the header row and hidden rows stay.
    void clearDeviceRows();
    // A data row holds a device exactly when its raw MAC cell is not empty.
    bool holdsDevice(int row) const { return !cell(MacBytesColumn, row).isEmpty(); }

    // Always a data row; the commands act on it.
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row);

    // A new search: back to four empty data rows.
    void startSearch();
    // Writes a device, numbered `number`, into the first row that holds no device (in
    // the current order), growing the table by one row when there is none. A listed
    // device is never overwritten, also after a sort has moved empty rows up.
    int listDevice(int number, DeviceRowCells cells);

    // A click on a column header: Shift adds the column to the sort list or reverses it
    // there; without Shift the column alone, reversed when it already was alone. Rows
    // then move whole, ordered by the first column of the list, bytes compared unsigned
    // and empty keys first when ascending. The current row moves with its row, so the
    // highlight stays on the device the user chose.
    void sortByHeaderClick(int column, bool shift);
    const QList<SortKey> &sortList() const { return m_sortList; }

    // The conflicts among the devices listed since the search began.
    const DeviceConflicts &conflicts() const { return m_conflicts; }

    // The whole table, header row included, in the order shown: what an export writes.
    std::vector<DeviceRowCells> rows() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void currentRowChanged(int row);

private:
    void sortRows(const SortKey &key);

    // Makes the store hold at least `count` rows, the new ones empty.
    void growStore(int count);

    // Index = table row; may be longer than m_rowCount. Every row is allocated; rows are
    // held by pointer so that a sort moves pointers rather than nine strings per row.
    std::vector<std::unique_ptr<DeviceRowCells>> m_rows;
    int m_rowCount = 0;
    int m_currentRow = 1;
    QList<SortKey> m_sortList;
    // No row before this one can be free for listDevice(); saves rescanning a long list.
    int m_firstFreeCandidate = 1;
    DeviceConflicts m_conflicts;
};

} // namespace quenvo
