// The device table's rules without a window: rows, listing, the row limit, sorting.
#include "devicelink/codepage936.h"
#include "devicelist/devicerow.h"
#include "devicelist/devicetablemodel.h"
#include "devicelist/tablesheet.h"

#include "allocationcount.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <numeric>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

using HeaderClicks = QList<std::pair<int, bool>>; // column, Shift held
using SortList = QList<DeviceTableModel::SortKey>;

SearchReply device(const QByteArray &ip, const QByteArray &mac = {})
{
    SearchReply reply;
    reply.setName("name " + ip);
    reply.setIp(ip);
    reply.setMac(mac.isEmpty() ? QByteArray::fromHex("0000000000") + ip.right(1) : mac);
    reply.setMask("255.255.255.0");
    return reply;
}

SearchReply named(const QByteArray &name)
{
    SearchReply reply;
    reply.setName(name);
    reply.setMac("mac");
    return reply;
}

// Lists `count` devices the way a search does and shows them; their addresses end in
// the number each one gets when the table is listed from a new search.
void listDevices(DeviceTableModel &table, int count, int firstNumber = 1)
{
    for (int i = 0; i < count; ++i)
        table.listDevice(device("10.0.0." + QByteArray::number(firstNumber + i)));
    table.showListedRows();
}

QByteArrayList column(const DeviceTableModel &table, int column)
{
    QByteArrayList cells;
    for (int row = 0; row < table.rowCount(); ++row)
        cells.append(table.cell(row, column));
    return cells;
}

// The numbers of `numbers`' rows in the order the table has always sorted them: stable,
// keys compared as unsigned bytes, empty keys first ascending and last descending.
QByteArrayList referenceOrder(const QByteArrayList &keys, const QByteArrayList &numbers, bool ascending)
{
    QList<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    const auto before = [](const QByteArray &l, const QByteArray &r) {
        const int bytes = std::memcmp(l.data(), r.data(), std::size_t(std::min(l.size(), r.size())));
        return bytes != 0 ? bytes < 0 : l.size() < r.size();
    };
    std::stable_sort(order.begin(), order.end(), [&](qsizetype i, qsizetype j) {
        const QByteArray &a = keys[i];
        const QByteArray &b = keys[j];
        if (a.isEmpty() || b.isEmpty())
            return a.isEmpty() != b.isEmpty() && a.isEmpty() == ascending;
        return ascending ? before(a, b) : before(b, a);
    });
    QByteArrayList sorted;
    for (const qsizetype i : order)
        sorted.append(numbers[i]);
    return sorted;
}

} // namespace

class TestDeviceTable final : public QObject
{
    Q_OBJECT

private slots:
    void startState()
    {
        DeviceTableModel table;
        QAbstractItemModelTester tester(&table);
        QCOMPARE(table.rowCount(), 4);
        QCOMPARE(table.currentRow(), DeviceTableModel::NoRow); // no empty row looks chosen
        QCOMPARE(table.maxRowCount(), 1'048'575);
        QVERIFY(table.sortList().isEmpty());
        QCOMPARE(table.headerData(0, Qt::Horizontal).toString(), u"序号"_s);
        QCOMPARE(table.headerData(2, Qt::Horizontal).toString(), u"设备IP地址"_s);
        QCOMPARE(table.headerData(MacBytesColumn, Qt::Horizontal).toString(), QString());
        QCOMPARE(table.headerData(MaskColumn, Qt::Horizontal).toString(), u"子网掩码"_s);
        QCOMPARE(column(table, IpColumn), QByteArrayList(4));
        QCOMPARE(table.cell(-1, IpColumn), QByteArray());
        QCOMPARE(table.cell(4, IpColumn), QByteArray());
        QCOMPARE(table.cell(0, DeviceColumnCount), QByteArray());
    }

    void cellsGiveBackExactlyWhatWasWritten()
    {
        DeviceTableModel table;
        const QByteArray mac = QByteArray::fromHex("001A2B3C4D5E");
        SearchReply reply = device("10.0.0.1", mac);
        reply.setName("<b>A\r\nB</b>");
        reply.setModel(QByteArray("M\0X", 3));
        QCOMPARE(table.listDevice(reply), 0);
        table.showListedRows();
        QCOMPARE(table.cell(0, MacBytesColumn), mac);
        QVERIFY(table.holdsDevice(0));
        QVERIFY(!table.holdsDevice(1));
        QCOMPARE(table.cell(0, NameColumn), QByteArray("<b>A\r\nB</b>"));
        QCOMPARE(table.cell(0, ModelColumn), QByteArray("M\0X", 3));
        QCOMPARE(table.cell(0, GatewayColumn), QByteArray());
        QCOMPARE(table.cell(0, NumberColumn), QByteArray("1"));
        QCOMPARE(table.data(table.index(0, NameColumn)).toString(), u"<b>A  B</b>"_s);
    }

    // Addresses, the number and the MAC's text are kept as values and written out when
    // read: what comes back is the display's own text however it wrote it, and a row's
    // cells can be held together, as a saved workbook holds them.
    void workedOutCellsGiveBackTheTextAsSent_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("plain") << QByteArray("192.168.1.10");
        QTest::newRow("lowest") << QByteArray("0.0.0.0");
        QTest::newRow("highest") << QByteArray("255.255.255.255");
        QTest::newRow("leading zeros") << QByteArray("192.168.001.010");
        QTest::newRow("a blank before") << QByteArray(" 10.0.0.1");
        QTest::newRow("no address") << QByteArray("10.0.0");
        QTest::newRow("empty") << QByteArray();
    }

    void workedOutCellsGiveBackTheTextAsSent()
    {
        QFETCH(QByteArray, address);
        DeviceTableModel table;
        listDevices(table, 11);
        SearchReply reply = device("10.0.0.1", QByteArray::fromHex("001A2B3C4DFF"));
        reply.setIp(address);
        reply.setGateway(address);
        reply.setMask(address);
        reply.dhcp = true;
        table.listDevice(reply);
        table.showListedRows();
        std::array<QByteArrayView, DeviceColumnCount> held;
        for (int column = 0; column < DeviceColumnCount; ++column)
            held[std::size_t(column)] = table.cellView(11, column);
        const std::array<QByteArray, DeviceColumnCount> expected = {
            "12", reply.name().toByteArray(), address, "00-1A-2B-3C-4D-FF", address, Cp936::encode(u"开启"),
            {},   reply.mac().toByteArray(),  address};
        for (int column = 0; column < DeviceColumnCount; ++column)
            QCOMPARE(held[std::size_t(column)], expected[std::size_t(column)]);
        QCOMPARE(table.record(11).ip, readAddress(address));
        QCOMPARE(table.cell(10, IpColumn), QByteArray("10.0.0.11"));
    }

    // Every cell, stored or worked out, is the one the reply's own row cells hold: what
    // the window shows, Ctrl+C copies and a workbook saves stays byte for byte the same.
    void cellsAreTheReplysRowCells()
    {
        QList<SearchReply> replies;
        for (const QByteArray &address :
             {QByteArray("192.168.1.10"), QByteArray("192.168.001.010"), QByteArray("x"), QByteArray()}) {
            for (const std::optional<bool> dhcp :
                 {std::optional<bool>(), std::optional(true), std::optional(false)}) {
                SearchReply reply = device(address, QByteArray::fromHex("0A1B2C3D4E") + char(replies.size()));
                reply.setGateway("10.0.0.1");
                reply.setMask(address);
                reply.setModel(Cp936::encode(u"FD-300A 楼显"));
                reply.dhcp = dhcp;
                replies.append(reply);
            }
        }
        replies.last().setMac("M");
        DeviceTableModel table;
        for (const SearchReply &reply : std::as_const(replies))
            table.listDevice(reply);
        table.showListedRows();
        for (int row = 0; row < int(replies.size()); ++row) {
            DeviceRowCells expected = deviceRowCells(replies[row]);
            expected[NumberColumn] = QByteArray::number(row + 1);
            for (int column = 0; column < DeviceColumnCount; ++column)
                QCOMPARE(table.cell(row, column), expected[std::size_t(column)]);
        }
    }

    // A row's text is bounded, far beyond any reply: past it the name is cut, while the
    // MAC and the addresses stay whole and the row still holds its device.
    void aRowBeyondItsBoundIsCut()
    {
        DeviceTableModel table;
        SearchReply reply = device("010.0.0.1", QByteArray::fromHex("001A2B3C4D5E"));
        reply.setModel(QByteArray(40'000, 'm'));
        reply.setName(QByteArray(40'000, 'n'));
        table.listDevice(reply);
        table.showListedRows();
        QVERIFY(table.holdsDevice(0));
        QCOMPARE(table.cell(0, MacBytesColumn), reply.mac().toByteArray());
        QCOMPARE(table.cell(0, IpColumn), reply.ip().toByteArray());
        QCOMPARE(table.cell(0, ModelColumn), reply.model().toByteArray());
        const qsizetype kept = 65'535 - reply.mac().size() - reply.ip().size() - reply.model().size();
        QCOMPARE(table.cell(0, NameColumn), reply.name().first(kept).toByteArray());
    }

    // A name the reader had to cut stays marked in the row's record, so that no command
    // sends it back to the display as its name.
    void aCutNameStaysMarked()
    {
        DeviceTableModel table;
        SearchReply cut = device("10.0.0.1", QByteArray::fromHex("001A2B3C4D5E"));
        cut.nameCut = true;
        table.listDevice(cut);
        table.listDevice(device("10.0.0.2", QByteArray::fromHex("001A2B3C4D5F")));
        table.showListedRows();
        QVERIFY(table.record(0).nameCut);
        QVERIFY(!table.record(1).nameCut);
    }

    // A search leaves no row current and no sort marks: the commands cannot act on
    // whatever display comes to sit where the last choice was, and the next header click
    // sorts ascending.
    void searchLeavesNoCurrentRowAndNoSort_data()
    {
        QTest::addColumn<int>("chosenRow");
        QTest::newRow("a row still there after the search") << 1;
        QTest::newRow("a row below the four left") << 8;
    }

    void searchLeavesNoCurrentRowAndNoSort()
    {
        QFETCH(int, chosenRow);
        DeviceTableModel table;
        listDevices(table, 9);
        table.sortByHeaderClick(IpColumn, false);
        table.setCurrentRow(chosenRow);
        QSignalSpy spy(&table, &DeviceTableModel::currentRowChanged);
        QSignalSpy headerSpy(&table, &DeviceTableModel::headerDataChanged);
        table.startSearch();
        QCOMPARE(table.currentRow(), DeviceTableModel::NoRow);
        QCOMPARE(spy.size(), 1);
        QVERIFY(table.sortList().isEmpty());
        QCOMPARE(headerSpy.size(), 1);
        listDevices(table, 2);
        QCOMPARE(table.currentRow(), DeviceTableModel::NoRow); // replies choose nothing
        table.sortByHeaderClick(IpColumn, false);
        QCOMPARE(table.sortList(), (QList<DeviceTableModel::SortKey>{{IpColumn, true}}));
        QCOMPARE(table.currentRow(), DeviceTableModel::NoRow);

        table.setCurrentRow(-5);
        QCOMPARE(table.currentRow(), 0);
        table.setCurrentRow(4);
        QCOMPARE(table.currentRow(), 3);
        table.setCurrentRow(DeviceTableModel::NoRow);
        QCOMPARE(table.currentRow(), DeviceTableModel::NoRow);
    }

    // Old texts never come back into view after a new search, and numbering starts over.
    void searchAfterSevenDevices()
    {
        DeviceTableModel table;
        listDevices(table, 7);
        table.startSearch();
        QCOMPARE(table.rowCount(), 4);
        QCOMPARE(table.deviceCount(), 0);
        QCOMPARE(column(table, IpColumn), QByteArrayList(4));
        QCOMPARE(table.cell(4, IpColumn), QByteArray());
        listDevices(table, 4);
        SearchReply partial;
        partial.setMac("\x01\x02\x03\x04\x05\x06");
        QCOMPARE(table.listDevice(partial), 4);
        table.showListedRows();
        QCOMPARE(table.cell(4, IpColumn), QByteArray());
        QCOMPARE(table.cell(4, NameColumn), QByteArray());
        QCOMPARE(table.cell(4, NumberColumn), QByteArray("5"));
    }

    // A reply goes into the first row without a device in the order shown, the table
    // growing when there is none; the numbers follow the order of arrival.
    void listing_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<HeaderClicks>("clicks");
        QTest::addColumn<int>("after");
        QTest::addColumn<QByteArrayList>("numbers");
        QTest::newRow("four fill the empty rows")
            << 4 << HeaderClicks{} << 0 << QByteArrayList{"1", "2", "3", "4"};
        QTest::newRow("the fifth grows the table")
            << 6 << HeaderClicks{} << 0 << QByteArrayList{"1", "2", "3", "4", "5", "6"};
        QTest::newRow("a sort moved the empty rows up: they fill first")
            << 2 << HeaderClicks{{NumberColumn, false}} << 3 << QByteArrayList{"3", "4", "1", "2", "5"};
        QTest::newRow("descending: the empty rows at the end fill first")
            << 2 << HeaderClicks{{NumberColumn, false}, {NumberColumn, false}} << 3
            << QByteArrayList{"2", "1", "3", "4", "5"};
        QTest::newRow("a sorted full table grows")
            << 5 << HeaderClicks{{NumberColumn, false}} << 1 << QByteArrayList{"1", "2", "3", "4", "5", "6"};
    }

    void listing()
    {
        QFETCH(int, before);
        QFETCH(HeaderClicks, clicks);
        QFETCH(int, after);
        QFETCH(QByteArrayList, numbers);
        DeviceTableModel table;
        QAbstractItemModelTester tester(&table);
        listDevices(table, before);
        for (const auto &[column, shift] : clicks)
            table.sortByHeaderClick(column, shift);
        listDevices(table, after, before + 1);
        QCOMPARE(column(table, NumberColumn), numbers);
        QCOMPARE(table.deviceCount(), before + after);
        // Whole rows: every number still stands beside its own address.
        for (int row = 0; row < table.rowCount(); ++row) {
            const QByteArray number = table.cell(row, NumberColumn);
            QCOMPARE(table.cell(row, IpColumn), number.isEmpty() ? QByteArray() : "10.0.0." + number);
        }
    }

    // A burst of replies is one insertion and one change for the view, whatever its length.
    void aBurstIsOneInsertion()
    {
        DeviceTableModel table;
        QAbstractItemModelTester tester(&table);
        QSignalSpy inserted(&table, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
        for (int i = 1; i <= 1000; ++i)
            table.listDevice(device("10.0.0." + QByteArray::number(i)));
        QCOMPARE(table.rowCount(), 4);
        QVERIFY(inserted.isEmpty() && changed.isEmpty());
        QCOMPARE(table.cell(999, IpColumn), QByteArray("10.0.0.1000")); // listed, not shown yet
        table.showListedRows();
        QCOMPARE(table.rowCount(), 1000);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), 4);
        QCOMPARE(inserted.at(0).at(2).toInt(), 999);
        QCOMPARE(changed.size(), 1);
        table.showListedRows();
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(changed.size(), 1);
        // A sort shows what was listed before it moves rows.
        table.listDevice(device("10.0.0.0"));
        table.sortByHeaderClick(IpColumn, false);
        QCOMPARE(table.rowCount(), 1001);
        QCOMPARE(table.cell(0, IpColumn), QByteArray("10.0.0.0"));
    }

    // Past the limit replies are counted and dropped; rows a sort freed still fill.
    void rowLimit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<int>("after");
        QTest::addColumn<QByteArrayList>("numbers");
        QTest::addColumn<int>("dropped");
        QTest::newRow("up to the limit")
            << 6 << 6 << false << 0 << QByteArrayList{"1", "2", "3", "4", "5", "6"} << 0;
        QTest::newRow("past the limit")
            << 6 << 9 << false << 0 << QByteArrayList{"1", "2", "3", "4", "5", "6"} << 3;
        QTest::newRow("freed rows fill, then the table grows to the limit")
            << 6 << 2 << true << 6 << QByteArrayList{"3", "4", "1", "2", "5", "6"} << 2;
        QTest::newRow("never fewer than the four empty rows")
            << 1 << 5 << false << 0 << QByteArrayList{"1", "2", "3", "4"} << 1;
    }

    void rowLimit()
    {
        QFETCH(int, limit);
        QFETCH(int, before);
        QFETCH(bool, sorted);
        QFETCH(int, after);
        QFETCH(QByteArrayList, numbers);
        QFETCH(int, dropped);
        DeviceTableModel table(limit);
        QAbstractItemModelTester tester(&table);
        listDevices(table, before);
        if (sorted)
            table.sortByHeaderClick(NumberColumn, false);
        listDevices(table, after, before + 1);
        QCOMPARE(column(table, NumberColumn), numbers);
        QCOMPARE(table.droppedCount(), dropped);
        QCOMPARE(table.deviceCount(), before + after - dropped);
        QVERIFY(table.rowCount() <= table.maxRowCount());

        table.startSearch();
        QCOMPARE(table.droppedCount(), 0);
        QCOMPARE(table.listDevice(device("10.0.0.1")), 0);
    }

    void sortOrders_data()
    {
        QTest::addColumn<int>("devices");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QByteArrayList>("numbers");
        QTest::newRow("twelve ascending, as numbers")
            << 12 << 1 << QByteArrayList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
        QTest::newRow("two devices: empty rows first") << 2 << 1 << QByteArrayList{"", "", "1", "2"};
        QTest::newRow("second click: descending, empty rows last")
            << 2 << 2 << QByteArrayList{"2", "1", "", ""};
        QTest::newRow("third click: ascending again") << 2 << 3 << QByteArrayList{"", "", "1", "2"};
    }

    void sortOrders()
    {
        QFETCH(int, devices);
        QFETCH(int, clicks);
        QFETCH(QByteArrayList, numbers);
        DeviceTableModel table;
        listDevices(table, devices);
        for (int i = 0; i < clicks; ++i)
            table.sortByHeaderClick(NumberColumn, false);
        QCOMPARE(column(table, NumberColumn), numbers);
        // Whole rows move: every row still carries its own MAC and name.
        for (int row = 0; row < table.rowCount(); ++row) {
            const QByteArray number = table.cell(row, NumberColumn);
            QCOMPARE(table.cell(row, IpColumn), number.isEmpty() ? QByteArray() : "10.0.0." + number);
            QCOMPARE(table.cell(row, NameColumn), number.isEmpty() ? QByteArray() : "name 10.0.0." + number);
            QCOMPARE(table.holdsDevice(row), !number.isEmpty());
        }
    }

    void keysCompareAsUnsignedBytes()
    {
        DeviceTableModel table;
        for (const QByteArray &name :
             {Cp936::encode(u"二号梯"), QByteArray("B"), QByteArray("a"), QByteArray("AB"), QByteArray("A")})
            table.listDevice(named(name));
        table.showListedRows();
        table.sortByHeaderClick(NameColumn, false);
        QCOMPARE(column(table, NameColumn), (QByteArrayList{"A", "AB", "B", "a", Cp936::encode(u"二号梯")}));
    }

    // Keys alike in their first eight bytes, or telling apart only by zero bytes and
    // length, still sort byte by byte, shorter first where one begins the other.
    void longKeysSortByteByByte_data()
    {
        QTest::addColumn<QByteArrayList>("sorted");
        QTest::newRow("differing after byte eight")
            << QByteArrayList{"10.0.0.1", "10.0.0.10", "10.0.0.100", "10.0.0.11", "10.0.0.2"};
        QTest::newRow("zero bytes and lengths")
            << QByteArrayList{QByteArray("a", 1), QByteArray("a\0", 2), QByteArray("a\0\0\0\0\0\0\0\0", 9),
                              QByteArray("a\0\0\0\0\0\0\0\x01", 9), QByteArray("a\x01", 2)};
        QTest::newRow("high bytes at the eighth and ninth place")
            << QByteArrayList{"12345678", "1234567\x7f\xff", "1234567\x80", "1234567\x80\x01"};
    }

    void longKeysSortByteByByte()
    {
        QFETCH(QByteArrayList, sorted);
        DeviceTableModel table;
        for (auto it = sorted.crbegin(); it != sorted.crend(); ++it)
            table.listDevice(named(*it));
        table.showListedRows();
        table.sortByHeaderClick(NameColumn, false);
        QCOMPARE(column(table, NameColumn).mid(0, sorted.size()), sorted);
        table.sortByHeaderClick(NameColumn, false);
        QByteArrayList descending(sorted.crbegin(), sorted.crend());
        QCOMPARE(column(table, NameColumn).mid(0, sorted.size()), descending);
    }

    // Addresses sort by their value, not their text: what reads as no address comes last
    // in either direction, and equal values keep their order.
    void addressColumnsSortAsNumbers_data()
    {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QByteArrayList>("cells"); // in order of arrival
        QTest::addColumn<QByteArrayList>("sorted");
        const QByteArrayList addresses = {"10.99.2.30",    "10.99.2.3",      "bad", "10.99.2.29", "",
                                          "9.255.255.255", "010.099.002.003"};
        const QByteArrayList ascending = {
            "9.255.255.255", "10.99.2.3", "010.099.002.003", "10.99.2.29", "10.99.2.30", "bad", ""};
        const QByteArrayList descending = {"10.99.2.30",    "10.99.2.29", "10.99.2.3", "010.099.002.003",
                                           "9.255.255.255", "bad",        ""};
        QTest::newRow("IP address") << int(IpColumn) << false << addresses << ascending;
        QTest::newRow("IP address, second click") << int(IpColumn) << true << addresses << descending;
        QTest::newRow("gateway") << int(GatewayColumn) << false << addresses << ascending;
        QTest::newRow("gateway, second click") << int(GatewayColumn) << true << addresses << descending;
        const QByteArrayList masks = {"255.255.255.128", "x", "255.255.0.0", "0.0.0.0", "255.255.255.0"};
        QTest::newRow("mask, the high bit set")
            << int(MaskColumn) << false << masks
            << QByteArrayList{"0.0.0.0", "255.255.0.0", "255.255.255.0", "255.255.255.128", "x"};
        QTest::newRow("four devices: the empty rows last")
            << int(IpColumn) << false << QByteArrayList{"10.0.0.2", "10.0.0.1"}
            << QByteArrayList{"10.0.0.1", "10.0.0.2", "", ""};
        QTest::newRow("four devices, second click: the empty rows still last")
            << int(IpColumn) << true << QByteArrayList{"10.0.0.1", "10.0.0.2"}
            << QByteArrayList{"10.0.0.2", "10.0.0.1", "", ""};
    }

    void addressColumnsSortAsNumbers()
    {
        QFETCH(int, sortColumn);
        QFETCH(bool, descending);
        QFETCH(QByteArrayList, cells);
        QFETCH(QByteArrayList, sorted);
        DeviceTableModel table;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            SearchReply reply = device("10.0.0.1", QByteArray::fromHex("0000000000") + char(i + 1));
            reply.setIp(cells[i]);
            reply.setGateway(cells[i]);
            reply.setMask(cells[i]);
            table.listDevice(reply);
        }
        table.showListedRows();
        table.sortByHeaderClick(sortColumn, false);
        if (descending)
            table.sortByHeaderClick(sortColumn, false);
        QCOMPARE(column(table, sortColumn), sorted);
    }

    // Rows with equal keys keep the order they stood in, in either direction.
    void equalKeysKeepTheirOrder()
    {
        DeviceTableModel table;
        // 关闭 sorts before 开启.
        for (const bool dhcp : {true, false, true, false, true}) {
            SearchReply reply = named("x");
            reply.dhcp = dhcp;
            table.listDevice(reply);
        }
        table.showListedRows();
        table.sortByHeaderClick(DhcpColumn, false);
        QCOMPARE(column(table, NumberColumn), (QByteArrayList{"2", "4", "1", "3", "5"}));
        table.sortByHeaderClick(DhcpColumn, false);
        QCOMPARE(column(table, NumberColumn), (QByteArrayList{"1", "3", "5", "2", "4"}));
        table.sortByHeaderClick(NameColumn, false);
        QCOMPARE(column(table, NumberColumn), (QByteArrayList{"1", "3", "5", "2", "4"}));
    }

    // Many random keys, with empty ones, shared beginnings, zero and high bytes, land
    // exactly where a stable sort of the keys alone puts them, through a run of clicks.
    void sortMatchesAStableSortOfTheKeys_data()
    {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<QByteArray>("beginning"); // of most keys
        QTest::addColumn<int>("longestRest");      // random bytes after it
        QTest::newRow("names, short") << int(NameColumn) << QByteArray("10.0.0.") << 6;
        // Alike for two and more stretches of sixteen bytes, ending in and across them.
        QTest::newRow("names alike for 36 bytes")
            << int(NameColumn) << Cp936::encode(u"东侧乘客电梯楼层显示器（主控制柜旁）") << 40;
        // The MAC's text sorts as its raw bytes, of any length up to a frame's six.
        QTest::newRow("MACs") << int(MacTextColumn) << QByteArray::fromHex("001A2B") << 4;
    }

    void sortMatchesAStableSortOfTheKeys()
    {
        QFETCH(int, sortColumn);
        QFETCH(QByteArray, beginning);
        QFETCH(int, longestRest);
        QRandomGenerator random(1913);
        constexpr char Alphabet[] = {'\0', '\x01', '1', '9', 'A', 'a', '\x7f', '\x80', '\xff'};
        const bool byMac = sortColumn == MacTextColumn;
        DeviceTableModel table;
        for (int i = 0; i < 3000; ++i) {
            QByteArray key = random.bounded(8) == 0 ? QByteArray() : beginning;
            for (int length = random.bounded(key.isEmpty() ? 4 : longestRest); length > 0; --length)
                key += Alphabet[random.bounded(int(sizeof Alphabet))];
            if (byMac && key.isEmpty())
                key = "\x01"; // a row without a MAC holds no device
            table.listDevice(byMac ? device("10.0.0.1", key) : named(key));
        }
        table.showListedRows();
        for (const int clicked : {sortColumn, sortColumn, int(NumberColumn), sortColumn}) {
            const QByteArrayList keys = column(table, sortColumn);
            const QByteArrayList numbers = column(table, NumberColumn);
            table.sortByHeaderClick(clicked, false);
            if (clicked == sortColumn)
                QCOMPARE(column(table, NumberColumn),
                         referenceOrder(keys, numbers, table.sortList().first().ascending));
        }
    }

    // Thousands of addresses that differ in every octet, many repeated, some no address:
    // rows land where a stable sort of the values puts them, in either direction.
    void addressSortMatchesAStableSortOfTheValues()
    {
        QRandomGenerator random(2026);
        QByteArrayList addresses;
        for (int i = 0; i < 200; ++i)
            addresses.append(QByteArray::number(random.bounded(256)) + '.' +
                             QByteArray::number(random.bounded(256)) + '.' +
                             QByteArray::number(random.bounded(256)) + '.' +
                             QByteArray::number(random.bounded(256)));
        addresses.append("bad");
        DeviceTableModel table;
        for (int i = 0; i < 5000; ++i) {
            SearchReply reply = device("10.0.0.1", QByteArray::fromHex("00") + char(i >> 8) + char(i));
            reply.setIp(addresses[random.bounded(int(addresses.size()))]);
            table.listDevice(reply);
        }
        table.showListedRows();
        for (const bool ascending : {true, false}) {
            QList<std::pair<quint64, QByteArray>> before; // place and value, number
            for (int row = 0; row < table.rowCount(); ++row) {
                const std::optional<Ipv4Address> ip = table.address(row, IpColumn);
                const quint64 place = ip ? 1 : (ascending ? 2 : 0);
                before.append({place << 32 | (ip ? ip->value : 0), table.cell(row, NumberColumn)});
            }
            std::stable_sort(before.begin(), before.end(), [ascending](const auto &a, const auto &b) {
                return ascending ? a.first < b.first : b.first < a.first;
            });
            QByteArrayList expected;
            for (const auto &entry : std::as_const(before))
                expected.append(entry.second);
            table.sortByHeaderClick(IpColumn, false);
            QCOMPARE(table.sortList().first().ascending, ascending);
            QCOMPARE(column(table, NumberColumn), expected);
        }
    }

    void sortList_data()
    {
        QTest::addColumn<HeaderClicks>("clicks");
        QTest::addColumn<SortList>("list");
        QTest::newRow("one click") << HeaderClicks{{2, false}} << SortList{{2, true}};
        QTest::newRow("another column replaces")
            << HeaderClicks{{2, false}, {4, false}} << SortList{{4, true}};
        QTest::newRow("shift appends")
            << HeaderClicks{{2, false}, {4, true}} << SortList{{2, true}, {4, true}};
        QTest::newRow("shift reverses a listed column")
            << HeaderClicks{{2, false}, {4, true}, {2, true}} << SortList{{2, false}, {4, true}};
        QTest::newRow("plain click on a column of several starts over")
            << HeaderClicks{{2, false}, {4, true}, {2, false}} << SortList{{2, true}};
    }

    void sortList()
    {
        QFETCH(HeaderClicks, clicks);
        QFETCH(SortList, list);
        DeviceTableModel table;
        for (const auto &[column, shift] : clicks)
            table.sortByHeaderClick(column, shift);
        QCOMPARE(table.sortList(), list);
    }

    // The current row moves with its row, so the highlight and the commands that act on
    // it stay on the display the user chose.
    void currentRowFollowsItsDeviceInASort()
    {
        DeviceTableModel table;
        listDevices(table, 3);
        table.setCurrentRow(1);
        QSignalSpy spy(&table, &DeviceTableModel::currentRowChanged);
        table.sortByHeaderClick(NumberColumn, false); // -, 1, 2, 3
        QCOMPARE(table.currentRow(), 2);
        QCOMPARE(table.cell(2, NumberColumn), QByteArray("2"));
        table.sortByHeaderClick(NumberColumn, false); // 3, 2, 1, -
        QCOMPARE(table.currentRow(), 1);
        QCOMPARE(table.cell(1, NumberColumn), QByteArray("2"));
        QCOMPARE(spy.count(), 2);

        table.setCurrentRow(3); // the empty row goes first again
        table.sortByHeaderClick(NumberColumn, false);
        QCOMPARE(table.currentRow(), 0);
        QVERIFY(!table.holdsDevice(0));
    }

    // Among rows with equal keys the current one is followed, not the first of them.
    void currentRowFollowsItsOwnRowAmongEqualKeys()
    {
        DeviceTableModel table;
        for (const char *name : {"B", "A", "A"})
            table.listDevice(named(name));
        table.showListedRows();
        table.setCurrentRow(2);                     // the second A
        table.sortByHeaderClick(NameColumn, false); // -, A 2, A 3, B 1
        QCOMPARE(table.currentRow(), 2);
        QCOMPARE(table.cell(2, NumberColumn), QByteArray("3"));
    }

    // A click on a table that has not grown since the last one takes no new memory.
    void repeatedClickAllocatesNothing()
    {
        if (!allocationCountingActive())
            QSKIP("AddressSanitizer brings its own allocator, which the count cannot see");
        DeviceTableModel table;
        listDevices(table, 2000);
        table.sortByHeaderClick(IpColumn, false);
        const std::int64_t before = allocationCounts().allocations;
        table.sortByHeaderClick(IpColumn, false);
        table.sortByHeaderClick(IpColumn, false);
        QCOMPARE(allocationCounts().allocations - before, 0);
        QCOMPARE(table.cell(0, IpColumn), QByteArray("10.0.0.1"));
    }

    // The model stays what Qt expects of it through searches, bursts and sorts.
    void searchListSortCycles()
    {
        DeviceTableModel table(40);
        QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
        for (int cycle = 0; cycle < 3; ++cycle) {
            table.startSearch();
            listDevices(table, 3 + cycle * 20);
            table.sortByHeaderClick(cycle % 2 ? IpColumn : NumberColumn, cycle == 2);
            listDevices(table, 7);
            table.setCurrentRow(table.rowCount() - 1);
        }
        QCOMPARE(table.rowCount(), 40);
        QCOMPARE(table.droppedCount(), 43 + 7 - 40);
    }

    // What a saved workbook holds: the header row, then the rows as shown.
    void workbookRowsAreTheTableAsShown()
    {
        DeviceTableModel table;
        listDevices(table, 6);
        table.startSearch();
        listDevices(table, 2);
        table.sortByHeaderClick(NumberColumn, false);
        const SheetRows rows = tableSheet(table);
        QCOMPARE(rows.rowCount, 5);
        QCOMPARE(rows.columnCount, 9);
        const SheetRowReader reader = rows.makeReader();
        const auto rowAt = [&reader](qsizetype row) {
            std::array<QString, 9> texts;
            std::array<QAnyStringView, 9> cells;
            reader(row, cells);
            std::transform(cells.begin(), cells.end(), texts.begin(),
                           [](QAnyStringView cell) { return cell.toString(); });
            return texts;
        };
        const std::array<QString, 9> header = rowAt(0);
        QCOMPARE(header[NumberColumn], u"序号"_s);
        QCOMPARE(header[ModelColumn], u"设备型号"_s);
        QVERIFY(header[MacBytesColumn].isEmpty() && header[MaskColumn].isEmpty());
        QVERIFY(rowAt(1)[IpColumn].isEmpty());
        QCOMPARE(rowAt(3)[IpColumn], u"10.0.0.1"_s);
        QCOMPARE(rowAt(4)[NumberColumn], u"2"_s);
        QCOMPARE(rowAt(4)[MacBytesColumn], u"000000000032"_s);
    }

    // The 状态 column reads its text by MAC, so a sort moves each state with its display;
    // it is shown, never saved: a workbook keeps its nine columns.
    void statusColumnFollowsItsDisplay()
    {
        DeviceTableModel table;
        QAbstractItemModelTester tester(&table);
        listDevices(table, 3);
        const QByteArray second = table.cell(1, MacBytesColumn);
        table.setStatusText([second](QByteArrayView mac) { return mac == second ? u"已确认"_s : QString(); });
        table.showStates();
        const auto status = [&](int row) {
            return table.data(table.index(row, DeviceTableModel::StatusColumn)).toString();
        };
        QCOMPARE(table.headerData(DeviceTableModel::StatusColumn, Qt::Horizontal).toString(), u"状态"_s);
        QCOMPARE(status(1), u"已确认"_s);
        table.sortByHeaderClick(NumberColumn, false);
        table.sortByHeaderClick(NumberColumn, false); // descending: rows 3, 2, 1
        QCOMPARE(table.cell(1, MacBytesColumn), second);
        QCOMPARE(status(1), u"已确认"_s);
        QCOMPARE(table.data(table.index(1, DeviceTableModel::StatusColumn), Qt::ToolTipRole).toString(),
                 u"已确认"_s);
        QCOMPARE(status(0), QString());
        const SheetRows rows = tableSheet(table);
        QCOMPARE(rows.columnCount, 9);
        const SheetRowReader reader = rows.makeReader(); // the texts are the reader's
        std::array<QAnyStringView, 9> cells;
        reader(0, cells);
        QCOMPARE(cells[ModelColumn].toString(), u"设备型号"_s);
    }

    // A display's new values replace its row in place: its number, the count, the other
    // rows and the row count stay; conflicts are worked out from the new address.
    void updateReplacesTheRowInPlace()
    {
        DeviceTableModel table;
        QAbstractItemModelTester tester(&table);
        listDevices(table, 5);
        table.listDevice(device("10.0.0.3", QByteArray::fromHex("0A0000000009")));
        table.showListedRows();
        QVERIFY(table.data(table.index(2, IpColumn), DeviceTableModel::WarningRole).toBool());
        table.sortByHeaderClick(IpColumn, false);
        const int row = int(column(table, MacBytesColumn).indexOf(QByteArray::fromHex("0A0000000009")));
        const QByteArrayList numbersBefore = column(table, NumberColumn);

        DisplayRecord moved = displayRecord(device("10.0.0.99", QByteArray::fromHex("0A0000000009")));
        QVERIFY(table.updateDevice(moved));
        table.showListedRows();
        QCOMPARE(table.cell(row, IpColumn), QByteArray("10.0.0.99"));
        QCOMPARE(column(table, NumberColumn), numbersBefore);
        QCOMPARE(table.deviceCount(), 6);
        QCOMPARE(table.rowCount(), 6);
        for (int r = 0; r < table.rowCount(); ++r)
            QVERIFY(!table.data(table.index(r, IpColumn), DeviceTableModel::WarningRole).toBool());
        QCOMPARE(table.record(row), moved);
        QCOMPARE(table.address(row, IpColumn), readAddress("10.0.0.99"));

        QVERIFY(!table.updateDevice(displayRecord(device("10.0.0.98", QByteArray::fromHex("0B0000000001")))));
        QCOMPARE(table.rowCount(), 6);
    }
};

QTEST_GUILESS_MAIN(TestDeviceTable)
#include "test_devicetable.moc"
