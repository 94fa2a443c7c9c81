// What the device table and the commands warn about, without a window: addresses read from
// cells, displays that share an address or answer twice, and new settings that would break a
// display.
#include "devicelink/codepage936.h"
#include "devicelist/devicetablemodel.h"
#include "devicelist/devicewarnings.h"
#include "ipaddress/addresschecks.h"
#include "ipaddress/dottedaddress.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(quenvo::NetworkSettings)

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

QByteArray macOf(int display)
{
    return QByteArray::fromHex("00A0B0C0D0") + char(display);
}

SearchReply display(int number, const QByteArray &ip)
{
    SearchReply reply;
    reply.name = Cp936::encode(u"%1号梯"_s.arg(number));
    reply.ip = ip;
    reply.mac = macOf(number);
    reply.mask = "255.255.255.0";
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

NetworkSettings settings(const QString &ip, const QString &mask = u"255.255.255.0"_s,
                         const QString &gateway = u"192.168.1.1"_s)
{
    return {u"1号梯"_s, ip, mask, gateway, false};
}

} // namespace

class TestDeviceWarnings final : public QObject
{
    Q_OBJECT

private slots:
    void addressInCell_data()
    {
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<QString>("address"); // empty: no address
        QTest::newRow("plain") << QByteArray("192.168.1.80") << u"192.168.1.80"_s;
        QTest::newRow("leading zeros") << QByteArray("192.168.001.080") << u"192.168.1.80"_s;
        QTest::newRow("zeros and 255") << QByteArray("0.0.0.255") << u"0.0.0.255"_s;
        QTest::newRow("empty: the reply had no DevIP") << QByteArray() << QString();
        QTest::newRow("three parts") << QByteArray("192.168.1") << QString();
        QTest::newRow("five parts") << QByteArray("1.2.3.4.5") << QString();
        QTest::newRow("octet over 255") << QByteArray("1.2.3.256") << QString();
        QTest::newRow("four digits") << QByteArray("1.2.3.0004") << QString();
        QTest::newRow("empty part") << QByteArray("1..3.4") << QString();
        QTest::newRow("trailing dot") << QByteArray("1.2.3.4.") << QString();
        QTest::newRow("blank") << QByteArray("1.2.3.4 ") << QString();
        QTest::newRow("sign") << QByteArray("1.2.+3.4") << QString();
        QTest::newRow("a name") << QByteArray("display-1") << QString();
        QTest::newRow("zero byte") << QByteArray("1.2.3.4\0", 8) << QString();
    }

    void addressInCell()
    {
        QFETCH(QByteArray, cell);
        QFETCH(QString, address);
        const std::optional<Octets> octets = quenvo::dottedAddress(cell);
        QCOMPARE(octets ? formatIpString(*octets) : QString(), address);
    }

    void conflictMarking_data()
    {
        QTest::addColumn<QByteArrayList>("ips");  // display n reports ips[n - 1]
        QTest::addColumn<QList<int>>("repeated"); // displays that answer a second time
        QTest::addColumn<QList<bool>>("marks");   // per row
        QTest::newRow("all different") << QByteArrayList{"10.0.0.1", "10.0.0.2", "10.0.0.3"} << QList<int>{}
                                       << QList<bool>{false, false, false};
        QTest::newRow("two with one address") << QByteArrayList{"10.0.0.1", "10.0.0.2", "10.0.0.1"}
                                              << QList<int>{} << QList<bool>{true, false, true};
        QTest::newRow("the same address written two ways")
            << QByteArrayList{"10.0.0.1", "010.000.000.001"} << QList<int>{} << QList<bool>{true, true};
        QTest::newRow("no address is no conflict")
            << QByteArrayList{"", "", "not an address", "not an address"} << QList<int>{}
            << QList<bool>{false, false, false, false};
        QTest::newRow("a display that answered twice")
            << QByteArrayList{"10.0.0.1", "10.0.0.2"} << QList<int>{1} << QList<bool>{true, false, true};
    }

    void conflictMarking()
    {
        QFETCH(QByteArrayList, ips);
        QFETCH(QList<int>, repeated);
        QFETCH(QList<bool>, marks);
        DeviceTableModel table;
        QAbstractItemModelTester tester(&table);
        listDisplays(table, ips);
        for (int number : repeated)
            listDisplay(table, number, ips[number - 1]);
        QList<bool> shown;
        for (int row = 0; row < marks.size(); ++row)
            shown.append(marked(table, row));
        QCOMPARE(shown, marks);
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

    void settingsWarnings_data()
    {
        QTest::addColumn<NetworkSettings>("settings");
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("a free address") << settings(u"192.168.1.50"_s) << QStringList();
        QTest::newRow("its own address") << settings(u"192.168.1.101"_s) << QStringList();
        QTest::newRow("another display's address")
            << settings(u"192.168.1.102"_s)
            << QStringList{u"IP地址192.168.1.102已被2号梯（00-A0-B0-C0-D0-02）使用。"_s};
        QTest::newRow("the address a display reports with leading zeros")
            << settings(u"192.168.1.103"_s)
            << QStringList{u"IP地址192.168.1.103已被3号梯（00-A0-B0-C0-D0-03）使用。"_s};
        QTest::newRow("the network address")
            << settings(u"192.168.1.0"_s) << QStringList{addressProblemText(AddressProblem::NotUsableHost)};
        QTest::newRow("the broadcast address")
            << settings(u"192.168.1.255"_s) << QStringList{addressProblemText(AddressProblem::NotUsableHost)};
        QTest::newRow("loopback") << settings(u"127.0.0.1"_s, u"255.0.0.0"_s, u"0.0.0.0"_s)
                                  << QStringList{addressProblemText(AddressProblem::ReservedAddress)};
        QTest::newRow("a mask with a hole")
            << settings(u"192.168.1.50"_s, u"255.0.255.0"_s, u"0.0.0.0"_s)
            << QStringList{addressProblemText(AddressProblem::MaskNotContiguous)};
        QTest::newRow("no gateway") << settings(u"192.168.1.50"_s, u"255.255.255.0"_s, u"0.0.0.0"_s)
                                    << QStringList();
        QTest::newRow("a gateway in another subnet")
            << settings(u"192.168.1.50"_s, u"255.255.255.0"_s, u"192.168.2.1"_s)
            << QStringList{addressProblemText(AddressProblem::GatewayOutsideSubnet)};
        QTest::newRow("the gateway is the address")
            << settings(u"192.168.1.50"_s, u"255.255.255.0"_s, u"192.168.1.50"_s)
            << QStringList{addressProblemText(AddressProblem::GatewayIsAddress)};
        QTest::newRow("taken and the gateway elsewhere")
            << settings(u"192.168.1.102"_s, u"255.255.255.0"_s, u"10.0.0.1"_s)
            << QStringList{u"IP地址192.168.1.102已被2号梯（00-A0-B0-C0-D0-02）使用。"_s,
                           addressProblemText(AddressProblem::GatewayOutsideSubnet)};
    }

    void settingsWarnings()
    {
        QFETCH(NetworkSettings, settings);
        QFETCH(QStringList, warnings);
        DeviceTableModel table;
        listDisplays(table, {"192.168.1.101", "192.168.1.102", "192.168.001.103"});
        QCOMPARE(quenvo::settingsWarnings(table, macOf(1), settings), warnings);
    }

    // Many displays with one address: the sentence names a few and counts the rest.
    void manyDisplaysWithTheAddress()
    {
        DeviceTableModel table;
        listDisplays(table, QByteArrayList(6, "192.168.1.9"));
        QCOMPARE(quenvo::settingsWarnings(table, macOf(9), settings(u"192.168.1.9"_s)),
                 QStringList{u"IP地址192.168.1.9已被1号梯（00-A0-B0-C0-D0-01）、2号梯（00-A0-B0-C0-D0-02）、"
                             u"3号梯（00-A0-B0-C0-D0-03）等6台设备使用。"_s});
    }
};

QTEST_GUILESS_MAIN(TestDeviceWarnings)
#include "test_devicewarnings.moc"
