// What the table's filter finds, without a window.
#include "devicelink/codepage936.h"
#include "devicelist/devicefilter.h"
#include "devicelist/devicetablemodel.h"

#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

class TestDeviceFilter final : public QObject
{
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
};

void TestDeviceFilter::matches_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<int>>("rows"); // of the three displays listed, then one empty row

    QTest::newRow("empty: every row, the empty one too") << u""_s << QList<int>{0, 1, 2, 3};
    QTest::newRow("blanks only") << u"  "_s << QList<int>{0, 1, 2, 3};
    // "号梯" occurs in both "1号梯" and "10号梯", so it finds rows 0 and 1 although the names are stored
    // as code page 936 bytes.
    QTest::newRow("Chinese name") << u"号梯"_s << QList<int>{0, 1};
    QTest::newRow("name, other case") << u"LOBBY"_s << QList<int>{2};
    QTest::newRow("part of an address") << u"1.10"_s << QList<int>{0, 1};
    QTest::newRow("whole address") << u"192.168.1.108"_s << QList<int>{1};
    QTest::newRow("blanks around") << u" 192.168.1.108 "_s << QList<int>{1};
    QTest::newRow("MAC as listed") << u"4D-5E"_s << QList<int>{0};
    QTest::newRow("MAC, lower case") << u"4d-5e"_s << QList<int>{0};
    // The MAC is shown with dashes, as in "00-1A-2B-3C-4D-5E". The same hex digits typed without
    // separators still find row 0.
    QTest::newRow("MAC without separators") << u"3c4d5e"_s << QList<int>{0};
    QTest::newRow("MAC with colons") << u"3C:4D:5F"_s << QList<int>{1};
    QTest::newRow("whole MAC with colons") << u"02:00:00:00:00:07"_s << QList<int>{2};
    // The dot is no MAC separator: "0.0" must not find every MAC by its "00".
    QTest::newRow("address digits are no MAC") << u"0.0"_s << QList<int>{2};
    // The model is stored as "XK-9", so the model match ignores case just as the name match does.
    QTest::newRow("model") << u"xk-9"_s << QList<int>{2};
    QTest::newRow("nothing") << u"大堂"_s << QList<int>{};
}

void TestDeviceFilter::matches()
{
    QFETCH(QString, filter);
    QFETCH(QList<int>, rows);

    DeviceTableModel table;
    // A new table starts with four empty rows. The three displays take rows 0 to 2, which leaves
    // row 3 empty and the count at 4.
    table.startSearch();
    const struct
    {
        const char16_t *name;
        QByteArray ip;
        QByteArray mac;
        QByteArray model;
    } displays[] = {
        {u"1号梯", "192.168.1.101", QByteArray::fromHex("001A2B3C4D5E"), "KRM-PWX"},
        {u"10号梯", "192.168.1.108", QByteArray::fromHex("001A2B3C4D5F"), "KRM-PWX"},
        {u"Lobby", "10.0.0.7", QByteArray::fromHex("020000000007"), "XK-9"},
    };
    for (const auto &display : displays) {
        SearchReply reply;
        // The name is stored as code page 936 bytes, so the filter has to find Chinese text in the
        // encoded form.
        reply.setName(Cp936::encode(QString::fromUtf16(display.name)));
        reply.setIp(display.ip);
        reply.setMac(display.mac);
        reply.setModel(display.model);
        reply.setMask("255.255.255.0");
        table.listDevice(reply);
    }
    // listDevice only lists a row. The listed rows enter rowCount after showListedRows.
    table.showListedRows();
    QCOMPARE(table.rowCount(), 4);

    const DeviceFilter deviceFilter(filter);
    QList<int> found;
    for (int row = 0; row < table.rowCount(); ++row) {
        if (deviceFilter.matches(table, row))
            found.append(row);
    }
    QCOMPARE(found, rows);
    QCOMPARE(deviceFilter.isEmpty(), filter.trimmed().isEmpty());
}

QTEST_MAIN(TestDeviceFilter)
#include "test_devicefilter.moc"
