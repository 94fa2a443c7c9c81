#include "devicelist/devicetablemodel.h"

#include "devicelink/codepage936.h"
#include "devicelist/devicerow.h"
#include "devicelist/devicewarnings.h"
#include "devicelist/reachability.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <numeric>
#include <utility>

namespace quenvo {

namespace {

// Eight bytes from `offset` on as one big-endian number, zeros after the end: where two
// of these differ they order the keys as their bytes do.
quint64 bytePrefix(QByteArrayView key, qsizetype offset)
{
    char bytes[8] = {};
    if (key.size() > offset)
        std::memcpy(bytes, key.data() + offset, std::size_t(std::min<qsizetype>(key.size() - offset, 8)));
    return qFromBigEndian<quint64>(bytes);
}

QString outsideSubnetText(const LocalInterface &interface)
{
    return QCoreApplication::translate("DeviceTable",
                                       "不在本机网段：本机网卡 %1 上没有与设备同一网段的地址，打不开设备网页")
        .arg(interfaceText(interface, std::nullopt));
}

} // namespace

DeviceTableModel::DeviceTableModel(int maxRowCount, QObject *parent)
    : QAbstractTableModel(parent), m_maxRowCount(std::max(maxRowCount, int(EmptyRowCount)))
{
    resetRows();
    m_rowCount = EmptyRowCount;
}

QByteArrayView DeviceTableModel::cellOf(const RowSpan &span, int column) const
{
    const quint32 begin = column == 0 ? 0 : span.ends[column - 1];
    return QByteArrayView(m_text.constData() + span.start + begin, span.ends[column] - begin);
}

QByteArrayView DeviceTableModel::cellView(int row, int column) const
{
    if (row < 0 || row >= int(m_order.size()) || column < 0 || column >= DeviceColumnCount)
        return {};
    return cellOf(spanOf(row), column);
}

std::optional<Ipv4Address> DeviceTableModel::addressOf(const RowSpan &span, int column)
{
    const auto known = [&span](RowValues::Known flag, int index) -> std::optional<Ipv4Address> {
        if (!(span.values.known & flag))
            return std::nullopt;
        return Ipv4Address{span.values.addresses[std::size_t(index)]};
    };
    switch (column) {
    case IpColumn:
        return known(RowValues::Ip, 0);
    case MaskColumn:
        return known(RowValues::Mask, 1);
    case GatewayColumn:
        return known(RowValues::Gateway, 2);
    default:
        return std::nullopt;
    }
}

std::optional<Ipv4Address> DeviceTableModel::address(int row, DeviceColumn column) const
{
    if (row < 0 || row >= int(m_order.size()))
        return std::nullopt;
    return addressOf(spanOf(row), column);
}

DisplayRecord DeviceTableModel::record(int row) const
{
    if (row < 0 || row >= int(m_order.size()))
        return {};
    const RowSpan &span = spanOf(row);
    std::optional<bool> dhcp;
    if (span.values.known & RowValues::DhcpSaid)
        dhcp = (span.values.known & RowValues::DhcpOn) != 0;
    return {cellOf(span, MacBytesColumn).toByteArray(),
            cellOf(span, NameColumn).toByteArray(),
            addressOf(span, IpColumn),
            addressOf(span, MaskColumn),
            addressOf(span, GatewayColumn),
            dhcp,
            cellOf(span, ModelColumn).toByteArray(),
            (span.values.known & RowValues::NameCut) != 0};
}

void DeviceTableModel::setCurrentRow(int row)
{
    if (row != NoRow)
        row = std::clamp(row, 0, m_rowCount - 1);
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    emit currentRowChanged(row);
}

void DeviceTableModel::resetRows()
{
    // A long list's memory goes back with it rather than waiting for the next long list.
    m_text = QByteArray();
    std::vector<RowSpan>(EmptyRowCount).swap(m_spans);
    m_order.assign(EmptyRowCount, 0);
    m_order.shrink_to_fit();
    std::iota(m_order.begin(), m_order.end(), 0);
    std::vector<SortEntry>().swap(m_sortOrder);
    m_deviceCount = 0;
    m_droppedCount = 0;
    m_firstFreeCandidate = 0;
    m_changedFirst = 0;
    m_changedLast = -1;
    m_conflicts.clear();
    m_conflictsChanged = false;
    m_conflictsStale = false;
    m_interfaces.clear();
    m_spanByMac.clear();
    m_unusedText = 0;
    m_rowsUpdated = false;
}

void DeviceTableModel::startSearch()
{
    if (m_rowCount > EmptyRowCount) {
        beginRemoveRows({}, EmptyRowCount, m_rowCount - 1);
        m_rowCount = EmptyRowCount;
        endRemoveRows();
    }
    resetRows();
    setCurrentRow(NoRow);
    emit dataChanged(index(0, 0), index(m_rowCount - 1, ShownColumnCount - 1));
    if (!m_sortList.isEmpty()) {
        m_sortList.clear();
        emit headerDataChanged(Qt::Horizontal, 0, ShownColumnCount - 1);
    }
}

DeviceTableModel::RowSpan DeviceTableModel::storeRow(const DeviceRowCells &cells, int number)
{
    char digits[16];
    const auto numberEnd = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    RowSpan span;
    span.start = m_text.size();
    quint32 end = 0;
    for (int column = 0; column < DeviceColumnCount; ++column) {
        const QByteArrayView text = column == NumberColumn ? QByteArrayView(digits, numberEnd - digits)
                                                           : QByteArrayView(cells[column]);
        m_text.append(text);
        end += quint32(text.size());
        span.ends[column] = end;
    }
    return span;
}

DeviceTableModel::RowSpan DeviceTableModel::storeReply(const SearchReply &reply, const DisplayRecord &record,
                                                       int number)
{
    RowSpan span = storeRow(deviceRowCells(reply), number);
    const std::pair<const std::optional<Ipv4Address> &, RowValues::Known> addresses[] = {
        {record.ip, RowValues::Ip}, {record.mask, RowValues::Mask}, {record.gateway, RowValues::Gateway}};
    for (std::size_t i = 0; i < std::size(addresses); ++i) {
        if (addresses[i].first) {
            span.values.addresses[i] = addresses[i].first->value;
            span.values.known |= addresses[i].second;
        }
    }
    if (record.dhcp)
        span.values.known |= RowValues::DhcpSaid | (*record.dhcp ? RowValues::DhcpOn : 0);
    if (record.nameCut)
        span.values.known |= RowValues::NameCut;
    return span;
}

quint16 DeviceTableModel::interfaceId(const LocalInterface *interface)
{
    if (!interface)
        return 0;
    // A computer has a handful of interfaces: a look along the list is enough.
    qsizetype known = m_interfaces.indexOf(*interface);
    if (known < 0) {
        if (m_interfaces.size() >= std::numeric_limits<quint16>::max() - 1)
            return 0;
        m_interfaces.append(*interface);
        known = m_interfaces.size() - 1;
    }
    return quint16(known + 1);
}

std::optional<int> DeviceTableModel::listDevice(const SearchReply &reply)
{
    const quint16 interface = interfaceId(reply.arrivedOn ? &*reply.arrivedOn : nullptr);
    if (m_rowsKeptPerMac) {
        if (const auto known = m_spanByMac.constFind(reply.mac().toByteArray());
            known != m_spanByMac.cend()) {
            refreshDevice(*known, reply, interface);
            return std::nullopt;
        }
    }
    int row = m_firstFreeCandidate;
    while (row < m_rowCount && holdsDevice(row))
        ++row;
    if (row >= m_rowCount)
        row = int(m_order.size()); // rows listed but not shown yet all hold devices
    if (row >= m_maxRowCount) {
        m_firstFreeCandidate = row;
        ++m_droppedCount;
        return std::nullopt;
    }
    m_firstFreeCandidate = row + 1;
    const DisplayRecord record = displayRecord(reply);
    if (m_conflicts.add(record.mac, record.ip))
        m_conflictsChanged = true;
    RowSpan span = storeReply(reply, record, ++m_deviceCount);
    span.interfaceId = interface;
    if (m_rowsKeptPerMac)
        m_spanByMac.insert(reply.mac().toByteArray(),
                           row < m_rowCount ? m_order[row] : quint32(m_spans.size()));
    if (row < m_rowCount) {
        m_spans[m_order[row]] = span;
        m_changedFirst = m_changedLast < m_changedFirst ? row : std::min(m_changedFirst, row);
        m_changedLast = std::max(m_changedLast, row);
    } else {
        m_order.push_back(quint32(m_spans.size()));
        m_spans.push_back(span);
    }
    return row;
}

QList<DisplayRecord> DeviceTableModel::listedDisplays() const
{
    QList<DisplayRecord> displays;
    displays.reserve(m_deviceCount);
    for (int row = 0; row < int(m_order.size()); ++row) {
        if (holdsDevice(row))
            displays.append(record(row));
    }
    return displays;
}

void DeviceTableModel::showStates()
{
    if (m_rowCount > 0)
        emit dataChanged(index(0, StatusColumn), index(m_rowCount - 1, ShownColumnCount - 1));
}

bool DeviceTableModel::updateDevice(const DisplayRecord &reported)
{
    if (reported.mac.isEmpty())
        return false;
    // The row's cells as a reply with these values would give them, addresses written plainly.
    const auto text = [](const std::optional<Ipv4Address> &address) {
        return address ? address->toString().toLatin1() : QByteArray();
    };
    SearchReply reply;
    reply.setMac(reported.mac);
    reply.setName(reported.name);
    reply.setIp(text(reported.ip));
    reply.setGateway(text(reported.gateway));
    reply.setModel(reported.model);
    reply.setMask(text(reported.mask));
    reply.dhcp = reported.dhcp;
    bool updated = false;
    // The new text goes after the old, which stays unused until the next search.
    for (int row = 0; row < int(m_order.size()); ++row) {
        if (cellView(row, MacBytesColumn) != reported.mac)
            continue;
        int number = 0;
        const QByteArrayView numberCell = cellView(row, NumberColumn);
        std::from_chars(numberCell.data(), numberCell.data() + numberCell.size(), number);
        RowSpan &span = m_spans[m_order[std::size_t(row)]];
        RowSpan stored = storeReply(reply, reported, number);
        // Where it answered and whether it is heard stay as the searches found them.
        stored.interfaceId = span.interfaceId;
        stored.missedRounds = span.missedRounds;
        stored.heard = span.heard;
        span = stored;
        updated = true;
    }
    if (!updated)
        return false;
    // Worked out and drawn once for a burst of updates, at the next showListedRows().
    m_conflictsStale = true;
    m_conflictsChanged = true;
    return true;
}

void DeviceTableModel::recountConflicts()
{
    // In the order of arrival, as the replies were first listed.
    std::vector<quint32> arrival(m_order.begin(), m_order.end());
    std::sort(arrival.begin(), arrival.end());
    m_conflicts.clear();
    for (const quint32 span : arrival) {
        const RowSpan &row = m_spans[span];
        if (!cellOf(row, MacBytesColumn).isEmpty())
            m_conflicts.add(cellOf(row, MacBytesColumn), addressOf(row, IpColumn));
    }
}

void DeviceTableModel::refreshDevice(quint32 spanIndex, const SearchReply &reply, quint16 interface)
{
    RowSpan &span = m_spans[spanIndex];
    const bool wasOffline = span.missedRounds >= OfflineAfterRounds;
    span.heard = true;
    span.missedRounds = 0;
    const DeviceRowCells cells = deviceRowCells(reply);
    bool same = span.interfaceId == interface;
    for (int column = NumberColumn + 1; same && column < DeviceColumnCount; ++column)
        same = cellOf(span, column) == QByteArrayView(cells[column]);
    if (same) {
        m_rowsUpdated = m_rowsUpdated || wasOffline;
        return;
    }
    // The row keeps its number; the new text goes at the end of the buffer, and the
    // buffer is compacted once more of it is unused than used.
    int number = 0;
    const QByteArrayView numberCell = cellOf(span, NumberColumn);
    std::from_chars(numberCell.data(), numberCell.data() + numberCell.size(), number);
    const quint32 oldSize = span.ends[DeviceColumnCount - 1];
    const std::optional<Ipv4Address> oldIp = addressOf(span, IpColumn);
    RowSpan updated = storeReply(reply, displayRecord(reply), number);
    updated.interfaceId = interface;
    span = updated;
    m_unusedText += oldSize;
    if (m_unusedText > m_text.size() / 2)
        compactText();
    if (addressOf(span, IpColumn) != oldIp)
        m_conflictsStale = true;
    m_rowsUpdated = true;
}

void DeviceTableModel::compactText()
{
    QByteArray compacted;
    compacted.reserve(m_text.size() - m_unusedText);
    for (RowSpan &span : m_spans) {
        const qsizetype start = compacted.size();
        compacted.append(m_text.constData() + span.start, span.ends[DeviceColumnCount - 1]);
        span.start = start;
    }
    m_text = std::move(compacted);
    m_unusedText = 0;
}

void DeviceTableModel::setRowsKeptPerMac(bool kept)
{
    if (kept == m_rowsKeptPerMac)
        return;
    m_rowsKeptPerMac = kept;
    m_spanByMac.clear();
    if (!kept)
        return;
    // The first row of a MAC listed twice becomes its row; a later one stays as it was.
    for (int row = 0; row < int(m_order.size()); ++row) {
        const QByteArrayView mac = cellView(row, MacBytesColumn);
        if (!mac.isEmpty() && !m_spanByMac.contains(mac.toByteArray()))
            m_spanByMac.insert(mac.toByteArray(), m_order[std::size_t(row)]);
    }
}

void DeviceTableModel::beginRefreshRound()
{
    for (RowSpan &span : m_spans) {
        if (!span.heard && span.missedRounds < std::numeric_limits<quint8>::max()) {
            ++span.missedRounds;
            m_rowsUpdated = m_rowsUpdated || span.missedRounds == OfflineAfterRounds;
        }
        span.heard = false;
    }
    showListedRows();
}

bool DeviceTableModel::isOffline(int row) const
{
    return row >= 0 && row < int(m_order.size()) && holdsDevice(row) &&
           spanOf(row).missedRounds >= OfflineAfterRounds;
}

int DeviceTableModel::onlineCount() const
{
    int online = 0;
    for (const RowSpan &span : m_spans)
        online += span.ends[MacBytesColumn] != span.ends[MacBytesColumn - 1] &&
                  span.missedRounds < OfflineAfterRounds;
    return online;
}

const LocalInterface *DeviceTableModel::arrivalInterface(int row) const
{
    if (row < 0 || row >= int(m_order.size()))
        return nullptr;
    const quint16 id = spanOf(row).interfaceId;
    return id == 0 ? nullptr : &m_interfaces[id - 1];
}

bool DeviceTableModel::outsideLocalSubnets(int row) const
{
    const LocalInterface *interface = arrivalInterface(row);
    if (!interface || !holdsDevice(row))
        return false;
    const std::optional<Ipv4Address> ip = addressOf(spanOf(row), IpColumn);
    return ip && quenvo::outsideLocalSubnets(*ip, *interface);
}

QList<Ipv4Address> DeviceTableModel::listedAddresses() const
{
    QList<Ipv4Address> addresses;
    for (const RowSpan &span : m_spans) {
        for (const int column : {IpColumn, GatewayColumn}) {
            if (const auto address = addressOf(span, column))
                addresses.append(*address);
        }
    }
    return addresses;
}

void DeviceTableModel::showListedRows()
{
    if (std::exchange(m_conflictsStale, false))
        recountConflicts();
    // A new conflict changes the marking of rows shown long before: still one change.
    const bool rowsUpdated = std::exchange(m_rowsUpdated, false);
    if ((std::exchange(m_conflictsChanged, false) || rowsUpdated) && m_rowCount > 0) {
        m_changedFirst = 0;
        m_changedLast = m_rowCount - 1;
    }
    if (m_changedFirst <= m_changedLast) {
        emit dataChanged(index(m_changedFirst, 0), index(m_changedLast, ShownColumnCount - 1));
        m_changedFirst = 0;
        m_changedLast = -1;
    }
    if (int(m_order.size()) > m_rowCount) {
        beginInsertRows({}, m_rowCount, int(m_order.size()) - 1);
        m_rowCount = int(m_order.size());
        endInsertRows();
    }
}

void DeviceTableModel::sortByHeaderClick(int column, bool shift)
{
    if (column < 0 || column >= DeviceColumnCount)
        return;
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
    showListedRows();
    sortRows(m_sortList.first());
    emit headerDataChanged(Qt::Horizontal, 0, ShownColumnCount - 1);
}

void DeviceTableModel::sortRows(const SortKey &key)
{
    // The keys are sorted in one flat array of fixed-size entries, read in the order the
    // rows were stored, which is the order of their text in the buffer; then each row
    // takes its new span index. Equal keys are told apart by the row they stood in, so the
    // unstable std::sort gives the stable order without the buffer std::stable_sort takes.
    m_sortOrder.resize(m_spans.size());
    const bool byText = columnInfo(key.column).sort == ColumnSort::Text;
    for (std::size_t span = 0; span < m_spans.size(); ++span) {
        if (byText) {
            const QByteArrayView cell = cellOf(m_spans[span], key.column);
            m_sortOrder[span] = {
                {bytePrefix(cell, 0), bytePrefix(cell, 8)}, quint32(cell.size()), 0, quint32(span)};
        } else {
            // Sizes all zero: the packed value settles the order, then the row.
            m_sortOrder[span] = {valuePrefix(m_spans[span], key.column, key.ascending), 0, 0, quint32(span)};
        }
    }
    for (std::size_t row = 0; row < m_order.size(); ++row)
        m_sortOrder[m_order[row]].position = quint32(row);
    if (key.ascending)
        sortEntries<true>(key.column);
    else
        sortEntries<false>(key.column);
    // No span has this index: with no current row, no row is followed.
    const quint32 currentSpan =
        m_currentRow == NoRow ? std::numeric_limits<quint32>::max() : m_order[std::size_t(m_currentRow)];
    int followedRow = m_currentRow;
    for (std::size_t row = 0; row < m_order.size(); ++row) {
        m_order[row] = m_sortOrder[row].span;
        if (m_order[row] == currentSpan)
            followedRow = int(row);
    }
    m_firstFreeCandidate = 0;
    emit dataChanged(index(0, 0), index(m_rowCount - 1, ShownColumnCount - 1));
    setCurrentRow(followedRow);
}

std::array<quint64, 2> DeviceTableModel::valuePrefix(const RowSpan &span, int column, bool ascending) const
{
    std::optional<quint64> value;
    if (columnInfo(column).sort == ColumnSort::Number) {
        const QByteArrayView cell = cellOf(span, column);
        quint64 number = 0;
        const auto [end, error] = std::from_chars(cell.begin(), cell.end(), number);
        if (!cell.isEmpty() && error == std::errc() && end == cell.end())
            value = number;
    } else if (const std::optional<Ipv4Address> address = addressOf(span, column)) {
        value = address->value;
    }
    // The first number places the cells without a value. An empty number is the smallest,
    // as an empty text is; an address that cannot be read comes last either way.
    const bool lastWhenNone = columnInfo(column).sort == ColumnSort::Address;
    if (!value)
        return {lastWhenNone && ascending ? 2u : 0u, 0};
    return {1u, *value};
}

template <bool Ascending> void DeviceTableModel::sortEntries(int column)
{
    // Bytes compared as unsigned values, the shorter first where one begins the other, an
    // empty key first of all; descending reverses that, while equal keys keep the order
    // of their rows either way.
    std::sort(m_sortOrder.begin(), m_sortOrder.end(), [this, column](const SortEntry &a, const SortEntry &b) {
        const SortEntry &first = Ascending ? a : b;
        const SortEntry &second = Ascending ? b : a;
        if (first.prefix[0] != second.prefix[0])
            return first.prefix[0] < second.prefix[0];
        if (first.prefix[1] != second.prefix[1])
            return first.prefix[1] < second.prefix[1];
        // Equal prefixes: the first sixteen bytes, or all of the shorter key, are equal.
        constexpr quint32 Packed = sizeof(SortEntry::prefix);
        const quint32 common = std::min(first.size, second.size);
        if (common > Packed) {
            const char *firstKey = cellOf(m_spans[first.span], column).data();
            const char *secondKey = cellOf(m_spans[second.span], column).data();
            if (const int order = std::memcmp(firstKey + Packed, secondKey + Packed, common - Packed))
                return order < 0;
        }
        if (first.size != second.size)
            return first.size < second.size;
        return a.position < b.position;
    });
}

int DeviceTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DeviceTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ShownColumnCount;
}

QVariant DeviceTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = index.row();
    if (role == OfflineRole)
        return isOffline(row);
    if (index.column() == StatusColumn) {
        // A long state (what a display answered instead, why a change was refused) shows
        // whole in the tooltip; without one, a display that stopped answering shows 离线.
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return {};
        const QString text = m_statusText ? m_statusText(cellOf(spanOf(row), MacBytesColumn)) : QString();
        if (!text.isEmpty())
            return text;
        return isOffline(row) ? QCoreApplication::translate("DeviceTable", "离线") : QVariant();
    }
    if (index.column() == InterfaceColumn) {
        if (role != Qt::DisplayRole)
            return {};
        const LocalInterface *interface = arrivalInterface(row);
        return interface ? interfaceText(*interface, addressOf(spanOf(row), IpColumn)) : QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        return shownCellText(index.column(), cellOf(spanOf(row), index.column()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case WarningRole: {
        const RowSpan &span = spanOf(row);
        return m_conflicts.marks(cellOf(span, MacBytesColumn), addressOf(span, IpColumn)) ||
               outsideLocalSubnets(row);
    }
    case Qt::ToolTipRole: {
        QStringList lines;
        if (const QString warning = rowWarningText(*this, row); !warning.isEmpty())
            lines.append(warning);
        if (outsideLocalSubnets(row))
            lines.append(outsideSubnetText(*arrivalInterface(row)));
        if (isOffline(row))
            lines.append(QCoreApplication::translate("DeviceTable", "离线：连续 %1 轮搜索没有应答")
                             .arg(OfflineAfterRounds));
        return lines.isEmpty() ? QVariant() : lines.join(u'\n');
    }
    default:
        return {};
    }
}

QVariant DeviceTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ShownColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (section == InterfaceColumn)
            return QCoreApplication::translate("DeviceColumn", "本机网卡");
        return section == StatusColumn ? QCoreApplication::translate("DeviceColumn", "状态")
                                       : columnTitle(section);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

} // namespace quenvo
