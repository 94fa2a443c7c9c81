// The device table's rules without a window: rows, listing, sorting.
#include "devicelink/codepage936.h"
#include "devicelist/devicetablemodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

using HeaderClicks = QList<std::pair<int, bool>>; // column, Shift held
using SortList = QList<DeviceTableModel::SortKey>;

DeviceRowCells device(const QByteArray &ip, const QByteArray &mac = {})
{
    DeviceRowCells cells;
    cells[NameColumn] = "name " + ip;
    cells[IpColumn] = ip;
    cells[MacBytesColumn] = mac.isEmpty() ? QByteArray::fromHex("0000000000") + ip.right(1) : mac;
    cells[MaskColumn] = "255.255.255.0";
    return cells;
}

// Lists `count` devices the way a search does, numbered from 1.
void listDevices(DeviceTableModel &table, int count, int firstNumber = 1)
{
    for (int i = 0; i < count; ++i)
        table.listDevice(firstNumber + i, device("10.0.0." + QByteArray::number(firstNumber + i)));
}

QByteArrayList column(const DeviceTableModel &table, int column)
{
    QByteArrayList cells;
    for (int row = 1; row < table.rowCountWithHeader(); ++row)
        cells.append(table.cell(column, row));
    return cells;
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
        QCOMPARE(table.rowCountWithHeader(), 5);
        QCOMPARE(table.rowCount(), 4);
        QCOMPARE(table.currentRow(), 1);
        QVERIFY(table.sortList().isEmpty());
        QCOMPARE(table.headerData(2, Qt::Horizontal).toString(), u"设备IP地址"_s);
        QCOMPARE(table.cell(0, 0), Cp936::encode(u"序号"));
        QCOMPARE(table.cell(MacBytesColumn, 0), QByteArray());
        QCOMPARE(column(table, IpColumn), QByteArrayList(4));
    }

    // Rows taken away keep their strings; a write past the end waits to be shown.
    void cellsPastTheLastRowAreKept()
    {
        DeviceTableModel table;
        table.setCell(IpColumn, 7, "hidden");
        QCOMPARE(table.cell(IpColumn, 7), QByteArray("hidden"));
        table.setRowCount(8);
        QCOMPARE(table.data(table.index(6, IpColumn)).toString(), u"hidden"_s);
        table.setRowCount(5);
        QCOMPARE(table.cell(IpColumn, 7), QByteArray("hidden"));
        QCOMPARE(table.cell(IpColumn, 1000), QByteArray());
    }

    void cellsGiveBackExactlyWhatWasWritten()
    {
        DeviceTableModel table;
        const QByteArray mac = QByteArray::fromHex("001A2B3C4D5E");
        table.setCell(MacBytesColumn, 1, mac);
        QCOMPARE(table.cell(MacBytesColumn, 1), mac);
        QCOMPARE(table.cell(MacBytesColumn, 1).size(), 6);
        QVERIFY(table.holdsDevice(1));
        table.setCell(NameColumn, 1, "<b>A\r\nB</b>");
        QCOMPARE(table.cell(NameColumn, 1), QByteArray("<b>A\r\nB</b>"));
        QCOMPARE(table.data(table.index(0, NameColumn)).toString(), u"<b>A  B</b>"_s);
    }

    void currentRowFollowsTheLastRowDown()
    {
        DeviceTableModel table;
        table.setRowCount(9);
        table.setCurrentRow(8);
        QSignalSpy spy(&table, &DeviceTableModel::currentRowChanged);
        table.startSearch();
        QCOMPARE(table.currentRow(), 4);
        QCOMPARE(spy.size(), 1);
        table.setCurrentRow(0);
        QCOMPARE(table.currentRow(), 1);
    }

    void clearLeavesHeaderAndHiddenRows()
    {
        DeviceTableModel table;
        listDevices(table, 6);
        table.setRowCount(5);
        table.clearDeviceRows();
        QCOMPARE(column(table, IpColumn), QByteArrayList(4));
        QCOMPARE(table.cell(IpColumn, 5), QByteArray("10.0.0.5"));
        QCOMPARE(table.cell(0, 0), Cp936::encode(u"序号"));
    }

    void tableGrowsFromTheFifthDevice()
    {
        DeviceTableModel table;
        QAbstractItemModelTester tester(&table);
        listDevices(table, 4);
        QCOMPARE(table.rowCountWithHeader(), 5);
        QCOMPARE(table.listDevice(5, device("10.0.0.5")), 5);
        QCOMPARE(table.rowCountWithHeader(), 6);
        QCOMPARE(table.listDevice(6, device("10.0.0.6")), 6);
        QCOMPARE(table.rowCountWithHeader(), 7);
        QCOMPARE(column(table, NumberColumn), (QByteArrayList{"1", "2", "3", "4", "5", "6"}));
    }

    // Old strings below row 4 never come back into view after a new search.
    void searchAfterSevenDevices()
    {
        DeviceTableModel table;
        listDevices(table, 7);
        table.startSearch();
        QCOMPARE(table.rowCountWithHeader(), 5);
        QCOMPARE(column(table, IpColumn), QByteArrayList(4));
        DeviceRowCells partial;
        partial[MacBytesColumn] = "\x01\x02\x03\x04\x05\x06";
        listDevices(table, 4);
        QCOMPARE(table.listDevice(5, partial), 5);
        QCOMPARE(table.cell(IpColumn, 5), QByteArray());
        QCOMPARE(table.cell(NameColumn, 5), QByteArray());
        QCOMPARE(table.cell(NumberColumn, 5), QByteArray("5"));
    }

    void sortOrders_data()
    {
        QTest::addColumn<int>("devices");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QByteArrayList>("numbers");
        QTest::newRow("twelve ascending, bytes not numbers")
            << 12 << 1 << QByteArrayList{"1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"};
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
        for (int row = 1; row < table.rowCountWithHeader(); ++row) {
            const QByteArray number = table.cell(NumberColumn, row);
            QCOMPARE(table.cell(IpColumn, row), number.isEmpty() ? QByteArray() : "10.0.0." + number);
            QCOMPARE(table.holdsDevice(row), !number.isEmpty());
        }
    }

    void keysCompareAsUnsignedBytes()
    {
        DeviceTableModel table;
        for (const QByteArray &name :
             {Cp936::encode(u"二号梯"), QByteArray("B"), QByteArray("a"), QByteArray("AB"), QByteArray("A")})
            table.listDevice(1, {{{}, name, {}, {}, {}, {}, {}, "mac", {}}});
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
            table.listDevice(1, {{{}, *it, {}, {}, {}, {}, {}, "mac", {}}});
        table.sortByHeaderClick(NameColumn, false);
        QCOMPARE(column(table, NameColumn).mid(0, sorted.size()), sorted);
        table.sortByHeaderClick(NameColumn, false);
        QByteArrayList descending(sorted.crbegin(), sorted.crend());
        QCOMPARE(column(table, NameColumn).mid(0, sorted.size()), descending);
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
        table.setCurrentRow(2);
        QSignalSpy spy(&table, &DeviceTableModel::currentRowChanged);
        table.sortByHeaderClick(NumberColumn, false); // -, 1, 2, 3
        QCOMPARE(table.currentRow(), 3);
        QCOMPARE(table.cell(NumberColumn, 3), QByteArray("2"));
        table.sortByHeaderClick(NumberColumn, false); // 3, 2, 1, -
        QCOMPARE(table.currentRow(), 2);
        QCOMPARE(table.cell(NumberColumn, 2), QByteArray("2"));
        QCOMPARE(spy.count(), 2);

        table.setCurrentRow(4); // the empty row goes first again
        table.sortByHeaderClick(NumberColumn, false);
        QCOMPARE(table.currentRow(), 1);
        QVERIFY(!table.holdsDevice(1));
    }

    // Among rows with equal keys the current one is followed, not the first of them.
    void currentRowFollowsItsOwnRowAmongEqualKeys()
    {
        DeviceTableModel table;
        int number = 0;
        for (const char *name : {"B", "A", "A"})
            table.listDevice(++number,
                             {{{}, name, {}, {}, {}, {}, {}, "mac" + QByteArray::number(number), {}}});
        table.setCurrentRow(3);                     // the second A
        table.sortByHeaderClick(NameColumn, false); // -, A 2, A 3, B 1
        QCOMPARE(table.currentRow(), 3);
        QCOMPARE(table.cell(NumberColumn, 3), QByteArray("3"));
    }

    // After a sort has moved the empty rows up, new devices fill them and never
    // overwrite a listed one.
    void repliesAfterASortFillEmptyRows()
    {
        DeviceTableModel table;
        listDevices(table, 2);
        table.sortByHeaderClick(NumberColumn, false); // rows: -, -, 1, 2
        QCOMPARE(table.listDevice(3, device("10.0.0.3")), 1);
        QCOMPARE(table.listDevice(4, device("10.0.0.4")), 2);
        QCOMPARE(table.listDevice(5, device("10.0.0.5")), 5);
        QCOMPARE(column(table, NumberColumn), (QByteArrayList{"3", "4", "1", "2", "5"}));
        QCOMPARE(table.rowCountWithHeader(), 6);
    }

    void exportSnapshotHasEveryShownRow()
    {
        DeviceTableModel table;
        listDevices(table, 6);
        table.startSearch();
        listDevices(table, 1);
        const auto rows = table.rows();
        QCOMPARE(int(rows.size()), 5);
        QCOMPARE(rows[0][0], Cp936::encode(u"序号"));
        QCOMPARE(rows[1][IpColumn], QByteArray("10.0.0.1"));
        QCOMPARE(rows[4][IpColumn], QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestDeviceTable)
#include "test_devicetable.moc"
