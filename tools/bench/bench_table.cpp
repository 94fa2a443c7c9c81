// How long a header click takes to sort a long device table. The table is filled the way
// a search fills it, reply by reply (datagram, reading, listing), so its rows lie in
// memory as they do after a real search, not in one fresh block. Each run fills a new
// table and clicks the same header several times: the first click, and the median of the
// clicks after it (each reverses the order). The floor, measured in the same run, is a
// std::stable_sort of the same keys packed in one buffer, ordered as the rows stood
// before the click, with the same comparison: text keys as bytes, numbers and addresses as
// packed 64-bit numbers. Every shown column is clicked, and the names once more with 36
// bytes alike at their beginning. A click that leaves the table out of order, or loses a
// row, fails the benchmark.
//
//   bench_table [DEVICES]     100000 unless told
#include "allocationcount.h"
#include "devicelink/searchreply.h"
#include "devicelist/devicerow.h"
#include "devicelist/devicetablemodel.h"
#include "figure.h"
#include "samplereplies.h"
#include "spread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtEndian>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

constexpr int Runs = 5;
constexpr int RepeatedClicks = 9;

struct Column
{
    int column;
    const char *name;
    SampleNames names = SampleNames::BuildingFirst;
};
constexpr Column Columns[] = {{NumberColumn, "序号 (number)"},
                              {NameColumn, "设备名称 (name)"},
                              {NameColumn, "设备名称 (36 B alike)", SampleNames::SharedWordsFirst},
                              {IpColumn, "设备IP地址 (IP)"},
                              {MacTextColumn, "MAC地址 (MAC)"},
                              {GatewayColumn, "网关 (one value)"},
                              {DhcpColumn, "DHCP (few keys)"},
                              {ModelColumn, "设备型号 (one text)"},
                              {MaskColumn, "子网掩码 (mask)"}};

bool bytesBefore(QByteArrayView left, QByteArrayView right)
{
    const int order =
        std::memcmp(left.data(), right.data(), std::size_t(std::min(left.size(), right.size())));
    return order != 0 ? order < 0 : left.size() < right.size();
}

// The table's comparison: empty keys first when ascending, then bytes as unsigned values.
bool keyLess(QByteArrayView left, QByteArrayView right, bool ascending)
{
    if (left.isEmpty() || right.isEmpty())
        return left.isEmpty() != right.isEmpty() && left.isEmpty() == ascending;
    return ascending ? bytesBefore(left, right) : bytesBefore(right, left);
}

// The key a row sorts by, as bytes that keyLess() orders as the table orders them: the
// cell's text, or for a number or address column its value behind a byte that places the
// cells without one (an empty number first, an unreadable address last either way).
QByteArray sortKey(const DeviceTableModel &model, int row, int column, bool ascending)
{
    const ColumnSort sort = columnInfo(column).sort;
    if (sort == ColumnSort::Text)
        return model.cell(row, column);
    std::optional<quint64> value;
    if (sort == ColumnSort::Number) {
        bool read = false;
        const quint64 number = model.cell(row, column).toULongLong(&read);
        if (read)
            value = number;
    } else if (const std::optional<Ipv4Address> address = model.address(row, DeviceColumn(column))) {
        value = address->value;
    }
    const char rank = value ? 1 : (sort == ColumnSort::Address && ascending ? 2 : 0);
    char bytes[8];
    qToBigEndian(value.value_or(0), bytes);
    return QByteArray(1, rank) + QByteArray(bytes, sizeof bytes);
}

// Lists every reply into `model` as a search does: each datagram arrives in a buffer of
// its own, is read, and its row listed; the rows are shown a delivery slice at a time.
void listReplies(DeviceTableModel &model, const std::vector<QByteArray> &replies)
{
    constexpr int RepliesPerSlice = 100;
    model.startSearch();
    int inSlice = 0;
    SearchReply read;
    for (const QByteArray &reply : replies) {
        const QByteArray received(reply.constData(), reply.size());
        if (readSearchReply(received, read))
            model.listDevice(read);
        if (++inSlice == RepliesPerSlice) {
            model.showListedRows();
            inSlice = 0;
        }
    }
    model.showListedRows();
}

// Empty when the table holds every device, in the order of `column`; else what is wrong.
QString orderFault(const DeviceTableModel &model, int column, bool ascending, int devices)
{
    int listed = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        listed += model.holdsDevice(row);
        if (row > 0 && keyLess(sortKey(model, row, column, ascending),
                               sortKey(model, row - 1, column, ascending), ascending))
            return u"rows %1 and %2 out of order"_s.arg(row - 1).arg(row);
    }
    return listed == devices ? QString() : u"%1 of %2 devices left"_s.arg(listed).arg(devices);
}

// The keys of the table as they stand, packed in one buffer: text as its bytes, a number
// or address as one 64-bit number, its place byte above its value.
struct PackedKeys
{
    std::string bytes;
    struct Key
    {
        std::uint32_t offset;
        std::uint32_t size;
    };
    std::vector<Key> keys;
    struct Number
    {
        quint64 key;
        quint32 row;
    };
    std::vector<Number> numbers;

    PackedKeys(const DeviceTableModel &model, int column, bool ascending)
    {
        const bool byValue = columnInfo(column).sort != ColumnSort::Text;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QByteArray key = sortKey(model, row, column, ascending);
            if (byValue) {
                numbers.push_back(
                    {quint64(quint8(key[0])) << 56 | qFromBigEndian<quint64>(key.constData() + 1),
                     quint32(row)});
                continue;
            }
            keys.push_back({std::uint32_t(bytes.size()), std::uint32_t(key.size())});
            bytes.append(key.constData(), std::size_t(key.size()));
        }
    }

    double sortMs(bool ascending) const
    {
        if (!numbers.empty()) {
            std::vector<Number> order = numbers;
            QElapsedTimer timer;
            timer.start();
            std::stable_sort(order.begin(), order.end(), [ascending](const Number &a, const Number &b) {
                return ascending ? a.key < b.key : b.key < a.key;
            });
            return timer.nsecsElapsed() / 1e6;
        }
        std::vector<Key> order = keys;
        const char *base = bytes.data();
        QElapsedTimer timer;
        timer.start();
        std::stable_sort(order.begin(), order.end(), [&](const Key &a, const Key &b) {
            return keyLess(QByteArrayView(base + a.offset, a.size), QByteArrayView(base + b.offset, b.size),
                           ascending);
        });
        return timer.nsecsElapsed() / 1e6;
    }
};

double medianOf(std::vector<double> values)
{
    return spreadOf(std::move(values)).median;
}

struct ColumnFigures
{
    std::vector<double> firstClick, firstFloor, repeatedClick, repeatedFloor, firstRatio;
    std::vector<double> repeatedAllocations;
};

// One run: a freshly filled table, a first click and RepeatedClicks more on `column`.
QString measureRun(const std::vector<QByteArray> &replies, int column, int devices, ColumnFigures &figures)
{
    DeviceTableModel model;
    listReplies(model, replies);
    const double floor = PackedKeys(model, column, true).sortMs(true);
    QElapsedTimer timer;
    timer.start();
    model.sortByHeaderClick(column, false);
    const double first = timer.nsecsElapsed() / 1e6;
    if (QString fault = orderFault(model, column, true, devices); !fault.isEmpty())
        return fault;
    figures.firstClick.push_back(first);
    figures.firstFloor.push_back(floor);
    figures.firstRatio.push_back(first / floor);

    std::vector<double> clicks, floors, allocations;
    bool ascending = true;
    for (int click = 0; click < RepeatedClicks; ++click) {
        ascending = !ascending;
        floors.push_back(PackedKeys(model, column, ascending).sortMs(ascending));
        const qint64 before = allocationCounts().allocations;
        timer.start();
        model.sortByHeaderClick(column, false);
        clicks.push_back(timer.nsecsElapsed() / 1e6);
        allocations.push_back(double(allocationCounts().allocations - before));
        if (QString fault = orderFault(model, column, ascending, devices); !fault.isEmpty())
            return fault;
    }
    figures.repeatedClick.push_back(medianOf(clicks));
    figures.repeatedFloor.push_back(medianOf(floors));
    figures.repeatedAllocations.push_back(medianOf(allocations));
    return {};
}

// What listing keeps and allocates per row, the table alone: one fill from replies.
struct ListingMemory
{
    double keptBytesPerRow = 0;       // live heap above the empty table
    double sortedBytesPerRow = 0;     // the same once a text and a number column were clicked
    double textBytesPerRow = 0;       // the cells' own bytes, the floor
    double allocationsPerRow = 0;     // heap blocks, reading the reply included
    double readAllocationsPerRow = 0; // of reading the reply alone
    double replyAllocations = 0;      // of readSearchReply() into one reply, as the window reads
    double newReplyAllocations = 0;   // of parseSearchReply(), a new reply each time
};

// A live list (rows kept per MAC) keeps its index of MACs as well.
ListingMemory measureListingMemory(const std::vector<QByteArray> &replies, bool liveList)
{
    ListingMemory memory;
    const double rows = double(replies.size());
    const AllocationCounts beforeReading = allocationCounts();
    for (const QByteArray &reply : replies) {
        if (const std::optional<DeviceRowCells> cells = readDeviceRow(reply)) {
            for (const QByteArray &cell : *cells)
                memory.textBytesPerRow += double(cell.size()) / rows;
        }
    }
    memory.readAllocationsPerRow = double(allocationCounts().allocations - beforeReading.allocations) / rows;
    const qint64 beforeParsing = allocationCounts().allocations;
    for (const QByteArray &reply : replies)
        (void)parseSearchReply(reply);
    memory.newReplyAllocations = double(allocationCounts().allocations - beforeParsing) / rows;
    SearchReply read;
    const qint64 beforeReadingInto = allocationCounts().allocations;
    for (const QByteArray &reply : replies)
        (void)readSearchReply(reply, read);
    memory.replyAllocations = double(allocationCounts().allocations - beforeReadingInto) / rows;
    DeviceTableModel model;
    model.setRowsKeptPerMac(liveList);
    model.startSearch();
    const AllocationCounts before = allocationCounts();
    listReplies(model, replies);
    const AllocationCounts after = allocationCounts();
    memory.keptBytesPerRow = double(after.liveBytes - before.liveBytes) / rows;
    memory.allocationsPerRow = double(after.allocations - before.allocations) / rows;
    model.sortByHeaderClick(NameColumn, false);
    model.sortByHeaderClick(IpColumn, false);
    memory.sortedBytesPerRow = double(allocationCounts().liveBytes - before.liveBytes) / rows;
    return memory;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int devices = 100000;
    if (app.arguments().size() > 1) {
        bool ok = false;
        devices = app.arguments().at(1).toInt(&ok);
        if (!ok || devices <= 0) {
            std::fprintf(stderr, "usage: bench_table [DEVICES]\n");
            return 2;
        }
    }
    const std::vector<QByteArray> replies = sampleReplies(devices);
    const std::vector<QByteArray> alikeNames = sampleReplies(devices, SampleNames::SharedWordsFirst);

    QTextStream out(stdout);
    out << "Sorting " << devices << " rows listed from replies by a header click; " << Runs
        << " runs, each on a newly filled table.\n"
        << "first: the first click (ascending). repeated: the median of the " << RepeatedClicks
        << " clicks after it in a run.\n"
        << "floor: std::stable_sort of the same keys packed in one buffer (numbers and addresses as 64-bit "
           "numbers), in the order the rows stood.\n"
        << "Times in ms as min / median / max over the runs; ratio = click / floor of the same run.\n\n";
    out << qSetFieldWidth(20) << Qt::left << "column" << qSetFieldWidth(22) << Qt::right << "first click"
        << "floor"
        << "ratio"
        << "repeated click"
        << "floor" << qSetFieldWidth(14) << "allocations" << qSetFieldWidth(0) << Qt::endl;
    for (const Column &c : Columns) {
        ColumnFigures figures;
        for (int run = 0; run < Runs; ++run) {
            const std::vector<QByteArray> &sample =
                c.names == SampleNames::BuildingFirst ? replies : alikeNames;
            if (const QString fault = measureRun(sample, c.column, devices, figures); !fault.isEmpty()) {
                out << "WRONG: sorting by " << QString::fromUtf8(c.name) << ": " << fault << Qt::endl;
                return 1;
            }
        }
        out << qSetFieldWidth(20) << Qt::left << QString::fromUtf8(c.name) << qSetFieldWidth(22) << Qt::right
            << spreadText(spreadOf(figures.firstClick), 1) << spreadText(spreadOf(figures.firstFloor), 1)
            << spreadText(spreadOf(figures.firstRatio), 2) << spreadText(spreadOf(figures.repeatedClick), 1)
            << spreadText(spreadOf(figures.repeatedFloor), 1) << qSetFieldWidth(14)
            << (allocationCountingActive() ? QString::number(medianOf(figures.repeatedAllocations)) : u"-"_s)
            << qSetFieldWidth(0) << Qt::endl;
        printFigure(
            out,
            {u"Header click, %1 rows from replies, %2: first"_s.arg(devices).arg(QString::fromUtf8(c.name)),
             spreadText(spreadOf(figures.firstClick), 1) + u" ms"_s,
             u"keys packed in one buffer "_s + spreadText(spreadOf(figures.firstFloor), 1) + u" ms"_s,
             ratioText(spreadOf(figures.firstRatio)), u"≤ 2×"_s, spreadOf(figures.firstRatio).median <= 2});
    }
    out << "allocations: heap blocks per repeated click, median.\n";

    if (!allocationCountingActive())
        return 0;
    std::vector<double> kept, allocations, keptRatio, sorted, live;
    ListingMemory memory;
    for (int run = 0; run < Runs; ++run) {
        memory = measureListingMemory(replies, false);
        kept.push_back(memory.keptBytesPerRow);
        allocations.push_back(memory.allocationsPerRow);
        keptRatio.push_back(memory.keptBytesPerRow / memory.textBytesPerRow);
        sorted.push_back(memory.sortedBytesPerRow);
        live.push_back(measureListingMemory(replies, true).keptBytesPerRow);
    }
    out << "\nListing " << devices << " replies into the table (no window), " << Runs
        << " fills, min / median / max:\n"
        << "heap kept per row: " << spreadText(spreadOf(kept), 0) << " bytes, for "
        << QString::number(memory.textBytesPerRow, 'f', 0) << " bytes of cell text (the floor)\n"
        << "heap kept per row once the names and the addresses were clicked: "
        << spreadText(spreadOf(sorted), 0) << " bytes (the sort keys kept for the next click)\n"
        << "heap kept per row by a live list (rows kept per MAC): " << spreadText(spreadOf(live), 0)
        << " bytes\n"
        << "heap blocks allocated per row: " << spreadText(spreadOf(allocations), 1)
        << ", of which reading the reply " << QString::number(memory.readAllocationsPerRow, 'f', 1)
        << " (the reply alone " << QString::number(memory.replyAllocations, 'f', 1)
        << " read into one reply as the window does, " << QString::number(memory.newReplyAllocations, 'f', 1)
        << " into a new one each time)" << Qt::endl;
    printFigure(out, {u"Heap kept per listed row, table alone, %1 rows"_s.arg(devices),
                      spreadText(spreadOf(kept), 0) + u" B"_s,
                      u"cell text "_s + QString::number(memory.textBytesPerRow, 'f', 0) + u" B"_s,
                      ratioText(spreadOf(keptRatio)), u"-"_s});
    printFigure(
        out,
        {u"Heap blocks to read one reply (into the reply read before, as the window does; Chinese names)"_s,
         QString::number(memory.replyAllocations, 'f', 1), u"-"_s, u"-"_s, u"≤ 10"_s,
         memory.replyAllocations <= 10});
    return 0;
}
