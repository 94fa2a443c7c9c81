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
    if (key.size() - offset >= 8)
        return qFromBigEndian<quint64>(key.data() + offset);
    char bytes[8] = {};
    if (key.size() > offset)
        std::memcpy(bytes, key.data() + offset, std::size_t(std::min<qsizetype>(key.size() - offset, 8)));
    return qFromBigEndian<quint64>(bytes);
}

// What a reply says for a column the table keeps as text.
QByteArrayView replyText(const SearchReply &reply, int column)
{
    switch (column) {
    case NameColumn:
        return reply.name();
    case IpColumn:
        return reply.ip();
    case GatewayColumn:
        return reply.gateway();
    case ModelColumn:
        return reply.model();
    case MacBytesColumn:
        return reply.mac();
    case MaskColumn:
        return reply.mask();
    default:
        return {};
    }
}

QString outsideSubnetText(const LocalInterface &interface)
{
    return QCoreApplication::translate("DeviceTable",
                                       "不在本机网段：本机网卡 %1 上没有与设备同一网段的地址，打不开设备网页")
        .arg(interfaceText(interface, std::nullopt));
}

} // namespace

DeviceTableModel::DeviceTableModel(int maxRowCount, QObject *parent)
    : QAbstractTableModel(parent), m_maxRowCount(std::clamp(maxRowCount, int(EmptyRowCount), MaxRowCount))
{
    resetRows();
    m_rowCount = EmptyRowCount;
}

QByteArrayView DeviceTableModel::storedCell(const RowSpan &span, std::size_t stored) const
{
    const quint16 begin = stored == 0 ? 0 : span.ends[stored - 1];
    return QByteArrayView(m_text.constData() + span.start + begin, span.ends[stored] - begin);
}

QByteArrayView DeviceTableModel::cellOf(const RowSpan &span, int column, WorkedOutCells &cells) const
{
    switch (column) {
    case NumberColumn: {
        if (span.number == 0)
            return {};
        const char *end = std::to_chars(cells.number.begin(), cells.number.end(), quint32(span.number)).ptr;
        return QByteArrayView(cells.number.data(), end - cells.number.data());
    }
    case MacTextColumn:
        return MacAddress(macOf(span)).write(cells.macText);
    case DhcpColumn:
        if (!(span.known & DhcpSaid))
            return {};
        return span.known & DhcpOn ? dhcpOnText() : dhcpOffText();
    default:
        break;
    }
    if (const auto slot = addressSlot(column); slot && (span.known & slot->plain))
        return Ipv4Address{span.addresses[slot->index]}.write(cells.addresses[slot->index]);
    return storedCell(span, *storedIndex(column));
}

QByteArrayView DeviceTableModel::cellView(int row, int column) const
{
    return cellView(row, column, m_workedOut);
}

QByteArrayView DeviceTableModel::cellView(int row, int column, WorkedOutCells &cells) const
{
    if (row < 0 || row >= int(m_order.size()) || column < 0 || column >= DeviceColumnCount)
        return {};
    return cellOf(spanOf(row), column, cells);
}

std::optional<Ipv4Address> DeviceTableModel::addressOf(const RowSpan &span, int column)
{
    const auto slot = addressSlot(column);
    if (!slot || !(span.known & slot->known))
        return std::nullopt;
    return Ipv4Address{span.addresses[slot->index]};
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
    if (span.known & DhcpSaid)
        dhcp = (span.known & DhcpOn) != 0;
    return {macOf(span).toByteArray(),
            storedCell(span, *storedIndex(NameColumn)).toByteArray(),
            addressOf(span, IpColumn),
            addressOf(span, MaskColumn),
            addressOf(span, GatewayColumn),
            dhcp,
            storedCell(span, *storedIndex(ModelColumn)).toByteArray(),
            (span.known & NameCut) != 0};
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
    std::vector<DisplayWatch::Presence>(EmptyRowCount).swap(m_presence);
    m_order.assign(EmptyRowCount, 0);
    m_order.shrink_to_fit();
    std::iota(m_order.begin(), m_order.end(), 0);
    std::vector<SortEntry>().swap(m_sortOrder);
    std::vector<quint64>().swap(m_valueOrder);
    std::vector<quint64>().swap(m_valueScratch);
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

void DeviceTableModel::reserveText(qsizetype bytes)
{
    if (m_text.size() + bytes > m_text.capacity())
        m_text.reserve(m_text.size() + bytes + std::max<qsizetype>(m_text.size() / 8, 4096));
}

void DeviceTableModel::reserveRow()
{
    if (m_spans.size() == m_spans.capacity()) {
        m_spans.reserve(m_spans.size() + std::max<std::size_t>(m_spans.size() / 8, 256));
        m_presence.reserve(m_spans.capacity());
    }
    if (m_order.size() == m_order.capacity())
        m_order.reserve(m_order.size() + std::max<std::size_t>(m_order.size() / 8, 256));
}

DeviceTableModel::RowSpan DeviceTableModel::storeReply(const SearchReply &reply, const DisplayRecord &record,
                                                       int number)
{
    RowSpan span;
    span.number = quint32(number);
    const std::pair<const std::optional<Ipv4Address> &, int> addresses[] = {
        {record.ip, IpColumn}, {record.mask, MaskColumn}, {record.gateway, GatewayColumn}};
    for (const auto &[address, column] : addresses) {
        if (!address)
            continue;
        const AddressSlot slot = *addressSlot(column);
        span.addresses[slot.index] = address->value;
        span.known |= slot.known;
    }
    if (record.dhcp)
        span.known |= DhcpSaid | (*record.dhcp ? DhcpOn : 0);
    if (record.nameCut)
        span.known |= NameCut;

    std::array<QByteArrayView, StoredColumns.size()> texts;
    std::transform(StoredColumns.begin(), StoredColumns.end(), texts.begin(),
                   [&reply](int column) { return replyText(reply, column); });
    reserveText(std::accumulate(texts.begin(), texts.end(), qsizetype(0),
                                [](qsizetype sum, QByteArrayView text) { return sum + text.size(); }));
    span.start = m_text.size();
    quint16 end = 0;
    for (std::size_t stored = 0; stored < texts.size(); ++stored) {
        QByteArrayView text = texts[stored];
        // An address written plainly is worked out from its value when read.
        Ipv4Address::Text plain;
        if (const auto slot = addressSlot(StoredColumns[stored]);
            slot && (span.known & slot->known) &&
            text == Ipv4Address{span.addresses[slot->index]}.write(plain)) {
            span.known |= slot->plain;
            text = {};
        }
        text = text.first(std::min(text.size(), MaxRowTextBytes - end));
        m_text.append(text);
        end += quint16(text.size());
        span.ends[stored] = end;
    }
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
        if (const std::optional<quint32> known = spanOfMac(reply.mac())) {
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
        keepSpanOfMac(reply.mac(), row < m_rowCount ? m_order[row] : quint32(m_spans.size()));
    if (row < m_rowCount) {
        m_spans[m_order[row]] = span;
        m_presence[m_order[row]] = {};
        m_changedFirst = m_changedLast < m_changedFirst ? row : std::min(m_changedFirst, row);
        m_changedLast = std::max(m_changedLast, row);
    } else {
        reserveRow();
        m_order.push_back(quint32(m_spans.size()));
        m_spans.push_back(span);
        m_presence.emplace_back();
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
    // The new text goes after the old, which stays unused until the buffer is compacted.
    for (int row = 0; row < int(m_order.size()); ++row) {
        if (cellView(row, MacBytesColumn) != reported.mac)
            continue;
        RowSpan &span = m_spans[m_order[std::size_t(row)]];
        RowSpan stored = storeReply(reply, reported, int(span.number));
        // Where it answered stays as the searches found it.
        stored.interfaceId = span.interfaceId;
        m_unusedText += span.ends.back();
        span = stored;
        updated = true;
    }
    if (!updated)
        return false;
    if (m_unusedText > m_text.size() / 2)
        compactText();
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
        if (!macOf(row).isEmpty())
            m_conflicts.add(macOf(row), addressOf(row, IpColumn));
    }
}

void DeviceTableModel::refreshDevice(quint32 spanIndex, const SearchReply &reply, quint16 interface)
{
    const bool back = m_presence[spanIndex].hear();
    // The reply is stored as the row's new text, and taken back where nothing changed.
    const qsizetype textSize = m_text.size();
    RowSpan updated = storeReply(reply, displayRecord(reply), int(m_spans[spanIndex].number));
    updated.interfaceId = interface;
    RowSpan &span = m_spans[spanIndex];
    bool same =
        span.interfaceId == interface && span.known == updated.known && span.addresses == updated.addresses;
    for (std::size_t stored = 0; same && stored < StoredColumns.size(); ++stored)
        same = storedCell(span, stored) == storedCell(updated, stored);
    if (same) {
        m_text.truncate(textSize);
        m_rowsUpdated = m_rowsUpdated || back;
        return;
    }
    // The row keeps its number; the new text stays at the end of the buffer, which is
    // compacted once more of it is unused than used.
    const std::optional<Ipv4Address> oldIp = addressOf(span, IpColumn);
    m_unusedText += span.ends.back();
    span = updated;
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
        compacted.append(m_text.constData() + span.start, span.ends.back());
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
        const QByteArrayView mac = macOf(spanOf(row));
        if (!mac.isEmpty())
            keepSpanOfMac(mac, m_order[std::size_t(row)]);
    }
}

std::optional<quint32> DeviceTableModel::spanOfMac(QByteArrayView mac) const
{
    const auto span = m_spanByMac.constFind(MacAddress(mac).key());
    return span == m_spanByMac.cend() ? std::nullopt : std::optional(*span);
}

void DeviceTableModel::keepSpanOfMac(QByteArrayView mac, quint32 span)
{
    const quint64 key = MacAddress(mac).key();
    if (!m_spanByMac.contains(key))
        m_spanByMac.insert(key, span);
}

void DeviceTableModel::beginRefreshRound()
{
    for (DisplayWatch::Presence &presence : m_presence) {
        if (presence.endRound())
            m_rowsUpdated = true;
    }
    showListedRows();
}

bool DeviceTableModel::isOffline(int row) const
{
    return row >= 0 && row < int(m_order.size()) && holdsDevice(row) &&
           m_presence[m_order[std::size_t(row)]].isOffline();
}

int DeviceTableModel::onlineCount() const
{
    int online = 0;
    for (std::size_t span = 0; span < m_spans.size(); ++span)
        online += !macOf(m_spans[span]).isEmpty() && !m_presence[span].isOffline();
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
    // No span has this index: with no current row, no row is followed.
    const quint32 currentSpan =
        m_currentRow == NoRow ? std::numeric_limits<quint32>::max() : m_order[std::size_t(m_currentRow)];
    if (columnInfo(key.column).sort == ColumnSort::Text)
        sortByText(key);
    else
        sortByValue(key);
    int followedRow = m_currentRow;
    for (std::size_t row = 0; row < m_order.size(); ++row) {
        if (m_order[row] == currentSpan)
            followedRow = int(row);
    }
    m_firstFreeCandidate = 0;
    emit dataChanged(index(0, 0), index(m_rowCount - 1, ShownColumnCount - 1));
    setCurrentRow(followedRow);
}

void DeviceTableModel::sortByText(const SortKey &key)
{
    // The keys are sorted in one flat array of fixed-size entries, read in the order the
    // rows were stored, which is the order of their text in the buffer; then each row
    // takes its new span index. Equal keys are told apart by the row they stood in, so the
    // unstable std::sort gives the stable order without the buffer std::stable_sort takes.
    m_sortOrder.resize(m_spans.size());
    for (std::size_t span = 0; span < m_spans.size(); ++span) {
        const QByteArrayView cell = sortText(m_spans[span], key.column);
        m_sortOrder[span] = {
            {bytePrefix(cell, 0), bytePrefix(cell, 8)}, quint32(cell.size()), 0, quint32(span)};
    }
    for (std::size_t row = 0; row < m_order.size(); ++row)
        m_sortOrder[m_order[row]].position = quint32(row);
    if (key.ascending)
        sortEntries<true>(key.column);
    else
        sortEntries<false>(key.column);
    for (std::size_t row = 0; row < m_order.size(); ++row)
        m_order[row] = m_sortOrder[row].span;
}

void DeviceTableModel::sortByValue(const SortKey &key)
{
    // Each row one number: its key above its span index, in the order the rows stand. A
    // stable radix sort of the key's bits keeps rows with equal keys in that order; a
    // digit that every key shares (one gateway for the whole list) costs one count.
    constexpr int KeyBits = 34; // the place of a cell without a value, then the value
    constexpr int DigitBits = 12;
    constexpr quint64 KeyMask = (quint64(1) << KeyBits) - 1;
    const std::size_t rows = m_order.size();
    m_valueOrder.resize(rows);
    m_valueScratch.resize(rows);
    for (std::size_t row = 0; row < rows; ++row) {
        const auto [place, value] = valuePrefix(m_spans[m_order[row]], key.column, key.ascending);
        quint64 packed = place << 32 | value;
        if (!key.ascending)
            packed = ~packed & KeyMask;
        m_valueOrder[row] = packed << SpanIndexBits | m_order[row];
    }
    for (int shift = SpanIndexBits; shift < SpanIndexBits + KeyBits; shift += DigitBits) {
        std::array<quint32, 1 << DigitBits> starts{};
        for (const quint64 entry : m_valueOrder)
            ++starts[(entry >> shift) & ((1 << DigitBits) - 1)];
        if (std::find(starts.begin(), starts.end(), quint32(rows)) != starts.end())
            continue;
        quint32 start = 0;
        for (quint32 &count : starts)
            start += std::exchange(count, start);
        for (const quint64 entry : m_valueOrder)
            m_valueScratch[starts[(entry >> shift) & ((1 << DigitBits) - 1)]++] = entry;
        m_valueOrder.swap(m_valueScratch);
    }
    for (std::size_t row = 0; row < rows; ++row)
        m_order[row] = quint32(m_valueOrder[row] & ((quint64(1) << SpanIndexBits) - 1));
}

QByteArrayView DeviceTableModel::sortText(const RowSpan &span, int column) const
{
    // The text of two MACs compares as their bytes do: hexadecimal digits in the order of
    // their values, and the dashes in the same places.
    if (column == MacTextColumn)
        return macOf(span);
    if (const std::optional<std::size_t> stored = storedIndex(column))
        return storedCell(span, *stored);
    return cellOf(span, column, m_workedOut);
}

std::array<quint64, 2> DeviceTableModel::valuePrefix(const RowSpan &span, int column, bool ascending) const
{
    std::optional<quint64> value;
    if (column == NumberColumn) {
        if (span.number != 0)
            value = span.number;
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
    // Keys that agree in their first sixteen bytes are sorted again by the next sixteen,
    // read once per entry, rather than compared whole each time they meet: the names of
    // one building, or of a whole site, share long beginnings.
    m_sortRuns.assign(1, {0, m_sortOrder.size(), 0});
    while (!m_sortRuns.empty()) {
        const SortRun run = m_sortRuns.back();
        m_sortRuns.pop_back();
        sortRun<Ascending>(run.first, run.last, column, run.offset);
    }
}

template <bool Ascending>
void DeviceTableModel::sortRun(std::size_t first, std::size_t last, int column, quint32 offset)
{
    constexpr quint32 Packed = sizeof(SortEntry::prefix);
    // How much of the key is left from `offset` on; any more than Packed bytes all count as
    // one, to be told apart by the next bytes.
    const auto rest = [offset](const SortEntry &entry) { return std::min(entry.size - offset, Packed + 1); };
    const auto begin = m_sortOrder.begin() + qsizetype(first);
    const auto end = m_sortOrder.begin() + qsizetype(last);
    if (offset > 0) {
        for (auto entry = begin; entry != end; ++entry) {
            const QByteArrayView key = sortText(m_spans[entry->span], column);
            entry->prefix = {bytePrefix(key, offset), bytePrefix(key, offset + 8)};
        }
    }
    // Keys that all agree here, every one going on (one model for the whole list, names
    // that begin alike), need no sort at this depth.
    if (std::all_of(begin, end, [&](const SortEntry &entry) {
            return rest(entry) > Packed && entry.prefix == begin->prefix;
        })) {
        if (end - begin > 1)
            m_sortRuns.push_back({first, last, offset + Packed});
        return;
    }
    // Bytes compared as unsigned values, the shorter first where one begins the other, an
    // empty key first of all; descending reverses that, while equal keys keep the order
    // of their rows either way.
    std::sort(begin, end, [&rest](const SortEntry &a, const SortEntry &b) {
        const SortEntry &first = Ascending ? a : b;
        const SortEntry &second = Ascending ? b : a;
        if (first.prefix[0] != second.prefix[0])
            return first.prefix[0] < second.prefix[0];
        if (first.prefix[1] != second.prefix[1])
            return first.prefix[1] < second.prefix[1];
        const quint32 firstRest = rest(first);
        const quint32 secondRest = rest(second);
        if (firstRest != secondRest)
            return firstRest < secondRest;
        return firstRest <= Packed && a.position < b.position;
    });
    // Runs of keys that go on past these bytes and agree so far.
    for (auto runBegin = begin; runBegin != end;) {
        auto runEnd = runBegin + 1;
        if (rest(*runBegin) > Packed) {
            while (runEnd != end && rest(*runEnd) > Packed && runEnd->prefix == runBegin->prefix)
                ++runEnd;
            if (runEnd - runBegin > 1)
                m_sortRuns.push_back({std::size_t(runBegin - m_sortOrder.begin()),
                                      std::size_t(runEnd - m_sortOrder.begin()), offset + Packed});
        }
        runBegin = runEnd;
    }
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
        const QString text = m_statusText ? m_statusText(macOf(spanOf(row))) : QString();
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
        return shownCellText(index.column(), cellOf(spanOf(row), index.column(), m_workedOut));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case WarningRole: {
        const RowSpan &span = spanOf(row);
        return m_conflicts.marks(macOf(span), addressOf(span, IpColumn)) || outsideLocalSubnets(row);
    }
    case Qt::ToolTipRole: {
        QStringList lines;
        if (const QString warning = rowWarningText(*this, row); !warning.isEmpty())
            lines.append(warning);
        if (outsideLocalSubnets(row))
            lines.append(outsideSubnetText(*arrivalInterface(row)));
        if (isOffline(row))
            lines.append(QCoreApplication::translate("DeviceTable", "离线：连续 %1 轮搜索没有应答")
                             .arg(DisplayWatch::OfflineAfterRounds));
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
