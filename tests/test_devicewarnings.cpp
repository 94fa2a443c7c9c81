// What the device table warns about, without a window: displays that share an address or
// answer twice.
#include "devicelink/codepage936.h"
#include "devicelist/devicetablemodel.h"
#include "devicelist/devicewarnings.h"
#include "testdisplays.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

SearchReply display(int number, const QByteArray &ip)
{
    SearchReply reply;
    reply.setName(Cp936::encode(u"%1号梯"_s.arg(number)));
    reply.setIp(ip);
    reply.setMac(mac(number, WindowMacs));
    reply.setMask("255.255.255.0");
    return reply;
}

// Lists and shows one more reply of display `number`.
void listDisplay(DeviceTableModel &table, int number, const QByteArray &ip)
{
    table.listDevice(display(number, ip));
    table.showListedRows();
}

// Lists the displays as a search does: display n reports ips[n - 1].
void listDisplays(DeviceTableModel &table, const QByteArrayList &ips)
{
    for (int i = 0; i < ips.size(); ++i)
        table.listDevice(display(i + 1, ips[i]));
    table.showListedRows();
}

bool marked(const DeviceTableModel &table, int row)
{
    return table.data(table.index(row, IpColumn), DeviceTableModel::WarningRole).toBool();
}

QString tooltip(const DeviceTableModel &table, int row)
{
    return table.data(table.index(row, NumberColumn), Qt::ToolTipRole).toString();
}

} // namespace

class TestDeviceWarnings final : public QObject
{
    Q_OBJECT

private slots:
    // Marks per row, and how many other displays report the row's address.
    void conflictMarking_data()
    {
        QTest::addColumn<QByteArrayList>("ips");  // display n reports ips[n - 1]
        QTest::addColumn<QList<int>>("repeated"); // displays that answer a second time
        QTest::addColumn<QList<bool>>("marks");   // per row
        QTest::addColumn<QList<int>>("others");   // per row
        QTest::newRow("all different") << QByteArrayList{"10.0.0.1", "10.0.0.2", "10.0.0.3"} << QList<int>{}
                                       << QList<bool>{false, false, false} << QList<int>{0, 0, 0};
        QTest::newRow("two with one address")
            << QByteArrayList{"10.0.0.1", "10.0.0.2", "10.0.0.1"} << QList<int>{}
            << QList<bool>{true, false, true} << QList<int>{1, 0, 1};
        QTest::newRow("three with one address")
            << QByteArrayList{"10.0.0.1", "10.0.0.1", "10.0.0.1"} << QList<int>{}
            << QList<bool>{true, true, true} << QList<int>{2, 2, 2};
        QTest::newRow("the same address written two ways")
            << QByteArrayList{"10.0.0.1", "010.000.000.001"} << QList<int>{} << QList<bool>{true, true}
            << QList<int>{1, 1};
        QTest::newRow("no address is no conflict")
            << QByteArrayList{"", "", "not an address", "not an address"} << QList<int>{}
            << QList<bool>{false, false, false, false} << QList<int>{0, 0, 0, 0};
        QTest::newRow("a display that answered twice")
            << QByteArrayList{"10.0.0.1", "10.0.0.2"} << QList<int>{1} << QList<bool>{true, false, true}
            << QList<int>{0, 0, 0};
        QTest::newRow("answered twice, sharing its address")
            << QByteArrayList{"10.0.0.1", "10.0.0.1"} << QList<int>{1, 1}
            << QList<bool>{true, true, true, true} << QList<int>{1, 1, 1, 1};
    }

    void conflictMarking()
    {
        QFETCH(QByteArrayList, ips);
        QFETCH(QList<int>, repeated);
        QFETCH(QList<bool>, marks);
        QFETCH(QList<int>, others);
        DeviceTableModel table;
        QAbstractItemModelTester tester(&table);
        listDisplays(table, ips);
        for (int number : repeated)
            listDisplay(table, number, ips[number - 1]);
        QList<bool> shown;
        QList<int> counted;
        for (int row = 0; row < marks.size(); ++row) {
            shown.append(marked(table, row));
            counted.append(int(table.conflicts().othersWithAddress(table.cell(row, MacBytesColumn),
                                                                   table.address(row, IpColumn))));
        }
        QCOMPARE(shown, marks);
        QCOMPARE(counted, others);
    }

    // The tooltip names the other displays, by name and MAC; a repeated answer says so.
    void conflictTooltips()
    {
        DeviceTableModel table;
        listDisplays(table, {"10.0.0.1", "10.0.0.2", "10.0.0.1", "10.0.0.1"});
        listDisplay(table, 2, "10.0.0.2");
        QCOMPARE(tooltip(table, 0), u"IP地址冲突：3号梯（00-A0-B0-C0-D0-03）、4号梯（00-A0-B0-C0-D0-04）"_s);
        QCOMPARE(tooltip(table, 2), u"IP地址冲突：1号梯（00-A0-B0-C0-D0-01）、4号梯（00-A0-B0-C0-D0-04）"_s);
        QCOMPARE(tooltip(table, 1), u"重复应答"_s);
        QCOMPARE(tooltip(table, 4), u"重复应答"_s);

        // A display that answered twice from an address another display has: both said.
        listDisplay(table, 1, "10.0.0.1");
        QCOMPARE(tooltip(table, 5),
                 u"IP地址冲突：3号梯（00-A0-B0-C0-D0-03）、4号梯（00-A0-B0-C0-D0-04）\n重复应答"_s);
    }

    // A new conflict changes the marking of rows listed long before; the view must hear of it.
    // Replies that add no conflict change nothing already shown.
    void aNewConflictRepaintsEarlierRows()
    {
        DeviceTableModel table;
        listDisplays(table, {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5"});
        QSignalSpy changes(&table, &QAbstractItemModel::dataChanged);
        listDisplay(table, 6, "10.0.0.6");
        QVERIFY(changes.isEmpty());
        listDisplay(table, 7, "10.0.0.1");
        QVERIFY(std::any_of(changes.begin(), changes.end(), [](const QList<QVariant> &change) {
            return change[0].toModelIndex().row() == 0 && change[1].toModelIndex().row() >= 4;
        }));
        QVERIFY(marked(table, 0));
    }

    void aSearchForgetsTheConflicts()
    {
        DeviceTableModel table;
        listDisplays(table, {"10.0.0.1", "10.0.0.1"});
        listDisplay(table, 1, "10.0.0.1");
        table.startSearch();
        listDisplays(table, {"10.0.0.1", "10.0.0.2"});
        QVERIFY(!marked(table, 0) && !marked(table, 1));
        QVERIFY(tooltip(table, 0).isEmpty());
    }

    // Sorting moves rows, not their marks' meaning: a mark belongs to the display.
    void marksMoveWithTheirRows()
    {
        DeviceTableModel table;
        listDisplays(table, {"10.0.0.9", "10.0.0.2", "10.0.0.9"});
        table.sortByHeaderClick(IpColumn, false); // .2, .9, .9, - (no address last)
        QVERIFY(!marked(table, 0) && marked(table, 1) && marked(table, 2) && !marked(table, 3));
    }

    // Displays that answered more than once are named and counted once each.
    void repeatedAnswersAmongMany()
    {
        DeviceTableModel table;
        listDisplays(table, QByteArrayList(5, "192.168.1.9"));
        for (int repeat = 0; repeat < 3; ++repeat) {
            listDisplay(table, 1, "192.168.1.9");
            listDisplay(table, 5, "192.168.1.9");
        }
        QCOMPARE(tooltip(table, 1).section(u'\n', 0, 0),
                 u"IP地址冲突：1号梯（00-A0-B0-C0-D0-01）、3号梯（00-A0-B0-C0-D0-03）、"
                 u"4号梯（00-A0-B0-C0-D0-04）等4台设备"_s);
    }

    // Among thousands of displays, each with its own MAC and address, only those that
    // share or repeat are marked: the maps that find them grow without losing one.
    void conflictsAmongThousands()
    {
        constexpr int Displays = 5000;
        DeviceTableModel table;
        for (int n = 0; n < Displays; ++n) {
            SearchReply reply =
                display(n, "10.1." + QByteArray::number(n / 250) + '.' + QByteArray::number(n % 250));
            reply.setMac(QByteArray::fromHex("00A0B0") + char(n >> 16) + char(n >> 8) + char(n));
            if (n == 4321)
                reply.setIp("10.1.0.7"); // the address of display 7
            if (n == 4999)
                reply.setMac(QByteArray::fromHex("00A0B0") + char(0) + char(12 >> 8) +
                             char(12)); // display 12's MAC
            table.listDevice(reply);
        }
        table.showListedRows();
        QList<int> marks;
        for (int row = 0; row < Displays; ++row) {
            if (marked(table, row))
                marks.append(row);
        }
        QCOMPARE(marks, (QList<int>{7, 12, 4321, 4999}));
    }
};

QTEST_GUILESS_MAIN(TestDeviceWarnings)
#include "test_devicewarnings.moc"
