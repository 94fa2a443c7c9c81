#pragma once

#include "devicelink/localinterface.h"
#include "devicelink/searchreply.h"
#include "devicelist/devicecolumns.h"
#include "devicelist/deviceconflicts.h"
#include "devicelist/displayrecord.h"
#include "devicelist/displaywatch.h"
#include "ipaddress/macaddress.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace quenvo {

// The device table: the program's only store of device data. Rows and columns are
// counted as Qt counts them, row 0 being the first device row; the column titles are
// header data (DeviceColumns). Cells hold 8-bit strings and give back exactly what was
// written; beside each row's text the table keeps what the rules read: its addresses as
// numbers and its DHCP state (record()).
//
// All the table's text lives in one byte buffer, each row a few offsets into it, so a
// long list costs little more than its text and a sort rewrites one index per row.
class DeviceTableModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    // A new search shows this many empty rows until replies fill them.
    static constexpr int EmptyRowCount = 4;
    // A full table, with its header row, still fits one .xlsx sheet (1,048,576 rows).
    static constexpr int MaxRowCount = 1'048'575;
    // data(): true for a row whose device shares its IP address with another display,
    // answered more than once or is outside every subnet of the interface it answered on;
    // its tooltip (Qt::ToolTipRole) says which.
    static constexpr int WarningRole = Qt::UserRole;
    // data(): true for a row whose display stopped answering (a live list's 离线): the
    // view greys it.
    static constexpr int OfflineRole = Qt::UserRole + 1;
    // 状态, after the cell columns: what became of the last change or restart asked of the
    // row's display. Shown only: not stored in the row, not sorted by, copied or saved.
    static constexpr int StatusColumn = DeviceColumnCount;

    struct SortKey
    {
        int column;
        bool ascending;
        bool operator==(const SortKey &) const = default;
    };

    explicit DeviceTableModel(int maxRowCount = MaxRowCount, QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(DeviceTableModel)

    // The cell's bytes; empty outside the table. Also for a row listed but not yet shown.
    QByteArray cell(int row, int column) const { return cellView(row, column).toByteArray(); }
    // The same without a copy, valid until the table next changes; for a cell the table
    // works out when read (the number, the MAC's text, an address written plainly) only
    // until the next cellView() of the same column.
    QByteArrayView cellView(int row, int column) const;
    // What the row's display reported, read once when it was listed; an empty record for
    // a row that holds no device or outside the table.
    DisplayRecord record(int row) const;
    // The same for one address column (IpColumn, MaskColumn, GatewayColumn) without a
    // copy: none where the cell reads as no address.
    std::optional<Ipv4Address> address(int row, DeviceColumn column) const;
    // Every listed display, in the order shown.
    QList<DisplayRecord> listedDisplays() const;
    // A row holds a device exactly when its raw MAC cell is not empty.
    bool holdsDevice(int row) const { return !cellView(row, MacBytesColumn).isEmpty(); }
    int maxRowCount() const { return m_maxRowCount; }

    // The row the commands act on, or NoRow: none after a search, until the user picks one,
    // so that a command never reaches whatever display has come to sit where the last
    // choice was.
    static constexpr int NoRow = -1;
    int currentRow() const { return m_currentRow; }
    // A row outside the table is the nearest row; NoRow leaves no row current.
    void setCurrentRow(int row);

    // Where the 状态 column reads its texts, by raw MAC, so a sort moves each with its
    // display; none leaves the column empty.
    void setStatusText(std::function<QString(QByteArrayView mac)> statusText)
    {
        m_statusText = std::move(statusText);
    }
    // The states changed: the column is drawn again.
    void showStates();
    // A listed display reported new values: every row with its MAC takes them, keeping
    // its number; the next showListedRows() works the conflicts out afresh and draws the
    // rows. The count does not change and no row is added; false when no row has the MAC.
    bool updateDevice(const DisplayRecord &reported);

    // A new search: four empty rows, the count of devices back at zero, no current row and
    // no sort list (the rows come in order of arrival).
    void startSearch();
    // Writes a device into the first row that holds no device in the current order,
    // numbered in order of arrival; a listed device is never overwritten, also after a
    // sort has moved empty rows up. Where no row is free the device goes below the last
    // row and shows at the next showListedRows(), so that a burst of replies is one
    // insertion for the view. At maxRowCount() rows a device that finds no free row is
    // counted in droppedCount() and not listed. Returns the row, or none when dropped.
    //
    // The row shows the interface the reply came in on (SearchReply::arrivedOn). While
    // rows are kept per MAC, a display already listed is updated in its row instead,
    // keeping its number, and counts as heard in this round; none is returned then.
    std::optional<int> listDevice(const SearchReply &reply);
    // Shows every row listed since the last call: one insertion, one change.
    void showListedRows();
    // Devices listed since the search began: the last number given.
    int deviceCount() const { return m_deviceCount; }
    // Devices that found the table full since the search began.
    int droppedCount() const { return m_droppedCount; }

    // A live list: every display has one row, found by its MAC, updated in place by each
    // search round. Off by default: each search then lists every reply, so a display that
    // answers twice is listed twice.
    void setRowsKeptPerMac(bool kept);
    bool rowsKeptPerMac() const { return m_rowsKeptPerMac; }
    // A new round of a live list: the round before ends for every display, as
    // DisplayWatch::Presence says, so that one not heard for OfflineAfterRounds rounds is
    // marked 离线, greyed, and stays listed. Rows, selection and sort order stay.
    void beginRefreshRound();
    bool isOffline(int row) const;
    // Displays listed that are not offline.
    int onlineCount() const;

    // The interface the row's reply came in on; none when not known.
    const LocalInterface *arrivalInterface(int row) const;
    // The row's display is outside every subnet of the interface it answered on, so the
    // laptop cannot open its page.
    bool outsideLocalSubnets(int row) const;
    // Every IP address and gateway the listed displays report, as addresses.
    QList<Ipv4Address> listedAddresses() const;

    // A click on a column header: Shift adds the column to the sort list or reverses it
    // there; without Shift the column alone, reversed when it already was alone. Rows
    // then move whole, ordered by the first column of the list as its ColumnSort says:
    // text by bytes compared unsigned (an empty key is the smallest), numbers by value
    // (an empty cell the smallest), addresses by value with the cells that read as no
    // address last either way; rows with equal keys
    // keep their order. The current row moves with its row, so the highlight stays on
    // the device the user chose.
    void sortByHeaderClick(int column, bool shift);
    const QList<SortKey> &sortList() const { return m_sortList; }

    // The conflicts among the devices listed since the search began.
    const DeviceConflicts &conflicts() const { return m_conflicts; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void currentRowChanged(int row);

private:
    // The cells a row keeps as text, in this order: the MAC first and the free texts last,
    // so that a row cut to MaxRowTextBytes keeps its MAC and addresses. The others are
    // worked out from the row's values when read: the number, the MAC's text, the DHCP
    // word, and an address the display wrote plainly (as Ipv4Address gives it).
    static constexpr std::array<int, 6> StoredColumns = {MacBytesColumn, IpColumn,    GatewayColumn,
                                                         MaskColumn,     ModelColumn, NameColumn};
    // Where StoredColumns keeps `column`'s text; none for a cell worked out when read.
    static constexpr std::optional<std::size_t> storedIndex(int column)
    {
        for (std::size_t stored = 0; stored < StoredColumns.size(); ++stored) {
            if (StoredColumns[stored] == column)
                return stored;
        }
        return std::nullopt;
    }
    enum Known : quint16
    {
        Ip = 1,
        Mask = 2,
        Gateway = 4,
        DhcpSaid = 8,
        DhcpOn = 16,
        NameCut = 32, // the name is cut: never send it back
        PlainIp = 64,
        PlainMask = 128,
        PlainGateway = 256,
    };
    // An address column's place in RowSpan::addresses and its flags.
    struct AddressSlot
    {
        std::size_t index;
        quint16 known;
        quint16 plain;
    };
    static constexpr std::optional<AddressSlot> addressSlot(int column)
    {
        switch (column) {
        case IpColumn:
            return AddressSlot{0, Ip, PlainIp};
        case MaskColumn:
            return AddressSlot{1, Mask, PlainMask};
        case GatewayColumn:
            return AddressSlot{2, Gateway, PlainGateway};
        default:
            return std::nullopt;
        }
    }
    // Where a row's stored cells lie in m_text: cell i of StoredColumns runs from
    // start + ends[i - 1] (0 for the first) to start + ends[i]. Beside them, what the rules
    // read (the record) and what the list knows of the display. An empty row holds no text
    // and number 0.
    struct RowSpan
    {
        qsizetype start = 0;
        std::array<quint16, StoredColumns.size()> ends{};
        std::array<quint32, 3> addresses{}; // ip, mask, gateway, where known
        quint32 number = 0;                 // 0 for a row that holds no device
        quint16 known = 0;
        quint16 interfaceId = 0; // 1 + its index in m_interfaces, 0 when not known
    };
    // What a listed row costs is gated (test_benchgate).
    static_assert(sizeof(qsizetype) != 8 || sizeof(RowSpan) == 40);
    // A row keeps at most this many bytes of text, the last of it cut: far more than a
    // reply brings, whose texts are each at most MaxReplyTextBytes.
    static constexpr qsizetype MaxRowTextBytes = std::numeric_limits<quint16>::max();
    // Enough bits for the index of any row's span.
    static constexpr int SpanIndexBits = 20;
    static_assert(MaxRowCount < 1 << SpanIndexBits);
    // One row's key while sorting: sixteen of its bytes as two big-endian numbers settle
    // most comparisons without reading the text.
    struct SortEntry
    {
        std::array<quint64, 2> prefix;
        quint32 size;
        quint32 position; // the row it stood in
        quint32 span;     // its index in m_spans
    };
    // Entries m_sortOrder[first, last) whose keys agree in their first `offset` bytes.
    struct SortRun
    {
        std::size_t first;
        std::size_t last;
        quint32 offset;
    };
    // What cellView() hands out for the cells worked out, one place per column, so that a
    // row's cells can be held together.
    struct WorkedOutCells
    {
        std::array<char, 8> number;
        MacAddress::Text macText;
        std::array<Ipv4Address::Text, 3> addresses; // ip, mask, gateway
    };

public:
    // Reads cells as cellView() does, working cells out into memory of its own: readers on
    // different threads may read at once while nothing changes the table, as a save does.
    // A worked-out cell stays valid until the reader's next read of the same column.
    class CellReader final
    {
    public:
        explicit CellReader(const DeviceTableModel &table) : m_table(table) {}
        QByteArrayView cell(int row, int column) { return m_table.cellView(row, column, m_cells); }

    private:
        const DeviceTableModel &m_table;
        WorkedOutCells m_cells;
    };

private:
    QByteArrayView cellView(int row, int column, WorkedOutCells &cells) const;
    const RowSpan &spanOf(int row) const { return m_spans[m_order[std::size_t(row)]]; }
    QByteArrayView storedCell(const RowSpan &span, std::size_t stored) const;
    QByteArrayView macOf(const RowSpan &span) const { return storedCell(span, *storedIndex(MacBytesColumn)); }
    // Any cell: a worked-out one in `cells`.
    QByteArrayView cellOf(const RowSpan &span, int column, WorkedOutCells &cells) const;
    static std::optional<Ipv4Address> addressOf(const RowSpan &span, int column);
    // Appends the reply's texts to m_text, numbered `number`, with its record's values.
    RowSpan storeReply(const SearchReply &reply, const DisplayRecord &record, int number);
    // Room for `bytes` more text, and for one more row: grown by an eighth rather than
    // doubled, so that a long list keeps little unused memory.
    void reserveText(qsizetype bytes);
    void reserveRow();
    quint16 interfaceId(const LocalInterface *interface);
    // A display already listed while rows are kept per MAC: its row takes the new reply.
    void refreshDevice(quint32 spanIndex, const SearchReply &reply, quint16 interface);
    void compactText();
    std::optional<quint32> spanOfMac(QByteArrayView mac) const;
    // The first span kept for a MAC stays its span.
    void keepSpanOfMac(QByteArrayView mac, quint32 span);
    void sortRows(const SortKey &key);
    void sortByText(const SortKey &key);
    void sortByValue(const SortKey &key);
    // The bytes a text column sorts by: the MAC's text sorts as its raw bytes do.
    QByteArrayView sortText(const RowSpan &span, int column) const;
    // The sort key of a number or address cell: its place (an empty number first, an
    // address that cannot be read last whichever the direction), then its value.
    std::array<quint64, 2> valuePrefix(const RowSpan &span, int column, bool ascending) const;
    template <bool Ascending> void sortEntries(int column);
    // Sorts entries whose keys agree in their first `offset` bytes; runs that agree in the
    // next sixteen as well go to m_sortRuns to be sorted by the sixteen after.
    template <bool Ascending> void sortRun(std::size_t first, std::size_t last, int column, quint32 offset);
    void resetRows();
    void recountConflicts();

    const int m_maxRowCount;
    QByteArray m_text;
    // The rows' places in m_text, in the order they were stored, and for each table row
    // the index of its span: a sort rewrites only m_order. Rows from m_rowCount on are
    // listed but not shown yet.
    std::vector<RowSpan> m_spans;
    std::vector<quint32> m_order;
    // Beside each span, whether its display answers the rounds of a live list.
    std::vector<DisplayWatch::Presence> m_presence;
    int m_rowCount = 0;
    int m_currentRow = NoRow;
    int m_deviceCount = 0;
    int m_droppedCount = 0;
    // No row before this one can be free for listDevice(); saves rescanning a long list.
    int m_firstFreeCandidate = 0;
    // Shown rows filled since the last showListedRows(), as a range; empty when first > last.
    int m_changedFirst = 0;
    int m_changedLast = -1;
    QList<SortKey> m_sortList;
    // Kept between clicks, so that a click on a table that has not grown allocates nothing.
    std::vector<SortEntry> m_sortOrder;
    std::vector<SortRun> m_sortRuns;
    // A number or address sort's entries, and the second buffer its passes write.
    std::vector<quint64> m_valueOrder;
    std::vector<quint64> m_valueScratch;
    mutable WorkedOutCells m_workedOut;
    DeviceConflicts m_conflicts;
    // A device listed since the last showListedRows() made a new conflict, which changes
    // the marking of rows shown before.
    bool m_conflictsChanged = false;
    // Rows took new values since the conflicts were last worked out.
    bool m_conflictsStale = false;
    std::function<QString(QByteArrayView mac)> m_statusText;
    // The interfaces replies came in on since the search began; rows hold an index.
    QList<LocalInterface> m_interfaces;
    bool m_rowsKeptPerMac = false;
    // While rows are kept per MAC: each listed MAC's span by MacAddress::key(); and the
    // bytes of m_text that updated rows no longer use.
    QHash<quint64, quint32> m_spanByMac;
    qsizetype m_unusedText = 0;
    bool m_rowsUpdated = false;
};

} // namespace quenvo
