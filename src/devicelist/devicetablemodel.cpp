#include "devicelist/devicetablemodel.h"

#include "devicelink/codepage936.h"
#include "devicelist/devicewarnings.h"

#include <algorithm>
#include <cstring>

namespace quenvo {

namespace {

// The texts the header row holds; the two narrow strips at the end have none.
constexpr char16_t const *HeaderTexts[] = {u"序号", u"设备名称", u"设备IP地址", u"MAC地址",
                                           u"网关", u"DHCP",     u"设备型号"};

// A cell is drawn on one line, exactly as stored: line breaks and other control
// characters a display may have sent show as blanks instead of breaking the line.
QString displayText(QByteArrayView bytes)
{
    QString text = Cp936::decode(bytes);
    for (QChar &c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    }
    return text;
}

// Bytes compared as unsigned values; where one is the beginning of the other, the shorter
// comes first.
bool bytesBefore(QByteArrayView left, QByteArrayView right)
{
    const int order =
        std::memcmp(left.data(), right.data(), std::size_t(std::min(left.size(), right.size())));
    return order != 0 ? order < 0 : left.size() < right.size();
}

// The first eight bytes as one big-endian number, zeros after the end: where two of these
// differ they order the keys as bytesBefore() does.
quint64 bytePrefix(QByteArrayView bytes)
{
    quint64 prefix = 0;
    for (qsizetype i = 0; i < 8; ++i)
        prefix = prefix << 8 | (i < bytes.size() ? quint8(bytes[i]) : 0);
    return prefix;
}

} // namespace

DeviceTableModel::DeviceTableModel(QObject *parent) : QAbstractTableModel(parent)
{
    growStore(InitialRowCount);
    m_rowCount = InitialRowCount;
    for (int column = 0; column < int(std::size(HeaderTexts)); ++column)
        (*m_rows[0])[column] = Cp936::encode(HeaderTexts[column]);
}

QByteArray DeviceTableModel::cell(int column, int row) const
{
    if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= DeviceColumnCount)
        return {};
    return (*m_rows[row])[column];
}

void DeviceTableModel::setCell(int column, int row, QByteArrayView text)
{
    if (row < 0 || column < 0 || column >= DeviceColumnCount)
        return;
    growStore(row + 1);
    (*m_rows[row])[column] = text.toByteArray();
    if (column == MacBytesColumn && text.isEmpty())
        m_firstFreeCandidate = std::min(m_firstFreeCandidate, std::max(row, 1));
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, column, column);
    else if (row < m_rowCount)
        emit dataChanged(index(row - 1, column), index(row - 1, column));
}

void DeviceTableModel::setRowCount(int count)
{
    count = std::max(count, 2); // the header row and at least one data row
    if (count > m_rowCount) {
        beginInsertRows({}, m_rowCount - 1, count - 2);
        m_rowCount = count;
        growStore(count);
        endInsertRows();
    } else if (count < m_rowCount) {
        beginRemoveRows({}, count - 1, m_rowCount - 2);
        m_rowCount = count;
        endRemoveRows();
        if (m_currentRow >= count)
            setCurrentRow(count - 1);
    }
}

void DeviceTableModel::clearDeviceRows()
{
    for (int row = 1; row < m_rowCount; ++row)
        *m_rows[row] = {};
    m_firstFreeCandidate = 1;
    if (m_rowCount > 1)
        emit dataChanged(index(0, 0), index(m_rowCount - 2, DeviceColumnCount - 1));
}

void DeviceTableModel::setCurrentRow(int row)
{
    row = std::clamp(row, 1, m_rowCount - 1);
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    emit currentRowChanged(row);
}

void DeviceTableModel::startSearch()
{
    setRowCount(InitialRowCount);
    clearDeviceRows();
    m_conflicts.clear();
}

int DeviceTableModel::listDevice(int number, DeviceRowCells cells)
{
    int row = std::min(m_firstFreeCandidate, m_rowCount);
    while (row < m_rowCount && holdsDevice(row))
        ++row;
    cells[NumberColumn] = QByteArray::number(number);
    const bool newConflict = m_conflicts.add(cells[MacBytesColumn], cells[IpColumn]);
    growStore(row + 1);
    *m_rows[row] = std::move(cells);
    m_firstFreeCandidate = row + 1;
    if (row < m_rowCount)
        emit dataChanged(index(row - 1, 0), index(row - 1, DeviceColumnCount - 1));
    else
        setRowCount(row + 1);
    // Rows listed earlier may now be in conflict too; only their marking changes.
    if (newConflict)
        emit dataChanged(index(0, 0), index(m_rowCount - 2, DeviceColumnCount - 1),
                         {WarningRole, Qt::ToolTipRole});
    return row;
}

void DeviceTableModel::sortByHeaderClick(int column, bool shift)
{
    const auto inList = std::find_if(m_sortList.begin(), m_sortList.end(),
                                     [column](const SortKey &key) { return key.column == column; });
    if (shift) {
        if (inList != m_sortList.end())
            inList->ascending = !inList->ascending;
        else
            m_sortList.append({column, true});
    } else if (m_sortList.size() == 1 && inList != m_sortList.end()) {
        inList->ascending = !inList->ascending;
    } else {
        m_sortList = {{column, true}};
    }
    sortRows(m_sortList.first());
    emit headerDataChanged(Qt::Horizontal, 0, DeviceColumnCount - 1);
}

void DeviceTableModel::sortRows(const SortKey &key)
{
    if (m_rowCount <= 2)
        return;
    // The keys are sorted beside their row numbers in one flat array, each with its first
    // eight bytes packed into a number that settles most comparisons without reading the
    // key itself; then only the rows' pointers move.
    struct Entry
    {
        quint64 prefix;
        QByteArrayView key;
        int row;
    };
    std::vector<Entry> order;
    order.reserve(m_rowCount - 1);
    for (int row = 1; row < m_rowCount; ++row) {
        const QByteArray &cell = (*m_rows[row])[key.column];
        order.push_back({bytePrefix(cell), cell, row});
    }
    const auto before = [](const Entry &a, const Entry &b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        return bytesBefore(a.key, b.key);
    };
    std::stable_sort(order.begin(), order.end(),
                     [&before, ascending = key.ascending](const Entry &a, const Entry &b) {
                         if (a.key.isEmpty() || b.key.isEmpty())
                             return a.key.isEmpty() != b.key.isEmpty() && a.key.isEmpty() == ascending;
                         return ascending ? before(a, b) : before(b, a);
                     });

    std::vector<std::unique_ptr<DeviceRowCells>> sorted;
    sorted.reserve(order.size());
    int followedRow = m_currentRow;
    for (const Entry &entry : order) {
        if (entry.row == m_currentRow)
            followedRow = int(sorted.size()) + 1;
        sorted.push_back(std::move(m_rows[entry.row]));
    }
    std::move(sorted.begin(), sorted.end(), m_rows.begin() + 1);
    m_firstFreeCandidate = 1;
    emit dataChanged(index(0, 0), index(m_rowCount - 2, DeviceColumnCount - 1));
    setCurrentRow(followedRow);
}

std::vector<DeviceRowCells> DeviceTableModel::rows() const
{
    std::vector<DeviceRowCells> shown;
    shown.reserve(m_rowCount);
    for (int row = 0; row < m_rowCount; ++row)
        shown.push_back(*m_rows[row]);
    return shown;
}

void DeviceTableModel::growStore(int count)
{
    while (int(m_rows.size()) < count)
        m_rows.push_back(std::make_unique<DeviceRowCells>());
}

int DeviceTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount - 1;
}

int DeviceTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : DeviceColumnCount;
}

QVariant DeviceTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText((*m_rows[index.row() + 1])[index.column()]);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case WarningRole: {
        const DeviceRowCells &cells = *m_rows[index.row() + 1];
        return m_conflicts.marks(cells[MacBytesColumn], cells[IpColumn]);
    }
    case Qt::ToolTipRole: {
        const QString warning = rowWarningText(*this, index.row() + 1);
        return warning.isEmpty() ? QVariant() : warning;
    }
    default:
        return {};
    }
}

QVariant DeviceTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= DeviceColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText((*m_rows[0])[section]);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

} // namespace quenvo
