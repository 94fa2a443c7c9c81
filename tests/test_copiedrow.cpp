// The text Ctrl+C puts on the clipboard for a table row, without a window.
#include "devicelink/codepage936.h"
#include "devicelist/copiedrow.h"
#include "devicelist/devicetablemodel.h"

#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

// The header row of column names, tab-separated and ended by a newline; it appears once at the top
// of any copied text.
const QString Names = u"序号\t设备名称\t设备IP地址\tMAC地址\t网关\tDHCP\t设备型号\t子网掩码\n"_s;

// Every field but the name is fixed. DHCP off shows as 关闭 in the DHCP column and the MAC is
// written with dashes.
SearchReply device(const QString &name)
{
    SearchReply reply;
    reply.setName(Cp936::encode(name));
    reply.setIp("192.168.1.80");
    reply.setGateway("192.168.1.1");
    reply.dhcp = false;
    reply.setModel("KRM-PWX");
    reply.setMac(QByteArray::fromHex("001A2B3C4D5E"));
    reply.setMask("255.255.255.0");
    return reply;
}

} // namespace

class TestCopiedRow final : public QObject
{
    Q_OBJECT

private slots:
    void rowWithNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("copied");
        QTest::newRow("plain")
            << u"一号梯"_s
            << Names + u"1\t一号梯\t192.168.1.80\t00-1A-2B-3C-4D-5E\t192.168.1.1\t关闭\tKRM-PWX\t"
                       u"255.255.255.0\n"_s;
        // A tab or line break from the display would move every following cell.
        QTest::newRow("tab and line breaks in the name")
            << u"一\t号\r\n梯"_s
            << Names +
                   u"1\t一 号  梯\t192.168.1.80\t00-1A-2B-3C-4D-5E\t192.168.1.1\t关闭\tKRM-PWX\t255.255.255.0\n"_s;
        // Pasted into a spreadsheet, the name would run as a formula.
        QTest::newRow("formula as name")
            << u"=1+1"_s
            << Names + u"1\t'=1+1\t192.168.1.80\t00-1A-2B-3C-4D-5E\t192.168.1.1\t关闭\tKRM-PWX\t"
                       u"255.255.255.0\n"_s;
        QTest::newRow("empty name")
            << QString()
            << Names + u"1\t\t192.168.1.80\t00-1A-2B-3C-4D-5E\t192.168.1.1\t关闭\tKRM-PWX\t"
                       u"255.255.255.0\n"_s;
    }

    // startSearch comes before listDevice, which returns the new row's index. The copied row
    // number counts from 1.
    void rowWithNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, copied);
        DeviceTableModel table;
        table.startSearch();
        const std::optional<int> row = table.listDevice(device(name));
        QVERIFY(row);
        QCOMPARE(copiedRowsText(table, {*row}), copied);
    }

    // With one device in row 0, each of these rows holds no device, and the copied text is empty,
    // header included.
    void nothingForRowsWithoutDevice_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("empty row") << 1;
        QTest::newRow("past the last row") << 99;
        QTest::newRow("before the first row") << -1;
    }

    void nothingForRowsWithoutDevice()
    {
        QFETCH(int, row);
        DeviceTableModel table;
        table.startSearch();
        QCOMPARE(table.listDevice(device(u"一号梯"_s)), std::optional<int>(0));
        QCOMPARE(copiedRowsText(table, {row}), QString());
    }

    // Several chosen rows: one header, the rows in the order given, empty ones left out.
    void severalRowsUnderOneHeader()
    {
        // The second device shares the first one's MAC but not its IP, and is listed in its own
        // row.
        DeviceTableModel table;
        table.startSearch();
        table.listDevice(device(u"一号梯"_s));
        SearchReply second = device(u"二号梯"_s);
        second.setIp("192.168.1.81");
        table.listDevice(second);
        // Row 2 is empty and left out; rows 0 and 1 follow one header in the order given.
        QCOMPARE(
            copiedRowsText(table, {0, 2, 1}),
            Names +
                u"1\t一号梯\t192.168.1.80\t00-1A-2B-3C-4D-5E\t192.168.1.1\t关闭\tKRM-PWX\t255.255.255.0\n"
                u"2\t二号梯\t192.168.1.81\t00-1A-2B-3C-4D-5E\t192.168.1.1\t关闭\tKRM-PWX\t255.255.255.0\n"_s);
    }
};

QTEST_GUILESS_MAIN(TestCopiedRow)
#include "test_copiedrow.moc"
