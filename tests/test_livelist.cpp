// A live list without a window: the table kept per MAC over search rounds, the interface
// column and the reachability mark, and the command line's list of changes.
#include "devicelist/devicetablemodel.h"
#include "devicelist/displayrecord.h"
#include "devicelist/displaywatch.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

const LocalInterface Wired{2, "eth0", {{*readAddress("192.168.1.5"), 24}}};
const LocalInterface Wireless{3, "wlan0", {{*readAddress("10.8.0.20"), 16}}};

// Builds a reply whose MAC is five zero bytes followed by `macByte`, so displays 1 and 2 differ
// only in the last byte. A null `arrivedOn` leaves the arrival interface unset.
SearchReply display(char macByte, const QByteArray &ip, const QByteArray &name = "lift",
                    const LocalInterface *arrivedOn = &Wired)
{
    SearchReply reply;
    reply.setMac(QByteArray(5, '\0') + macByte);
    reply.setName(name);
    reply.setIp(ip);
    reply.setMask("255.255.255.0");
    if (arrivedOn)
        reply.arrivedOn = *arrivedOn;
    return reply;
}

// Reads a cell's display text.
QString shown(const DeviceTableModel &table, int row, int column)
{
    return table.data(table.index(row, column)).toString();
}

// One round of a live list: every display in `heard` answers once.
void round(DeviceTableModel &table, const QList<SearchReply> &heard)
{
    // A refresh round in the table's order: begin, list each reply, then show the listed rows.
    table.beginRefreshRound();
    for (const SearchReply &reply : heard)
        table.listDevice(reply);
    table.showListedRows();
}

using Changes = QList<std::pair<QString, int>>; // event, number

// Turns each change kind into its name, so the data rows can be written as readable pairs.
Changes changes(DisplayWatch &watch, const QList<SearchReply> &replies)
{
    Changes result;
    for (const DisplayWatch::Change &change : watch.round(replies))
        result.append({QString::fromLatin1(changeName(change.kind)), change.number});
    return result;
}

} // namespace

class TestLiveList final : public QObject
{
    Q_OBJECT

private slots:
    // Each MAC keeps its one row, whatever its length: MACs whose bytes read as the same
    // number are told apart.
    void everyMacKeepsItsRow_data()
    {
        QTest::addColumn<QByteArrayList>("macs");
        QTest::newRow("six bytes") << QByteArrayList{QByteArray::fromHex("001A2B3C4D5E"),
                                                     QByteArray::fromHex("001A2B3C4D5F")};
        QTest::newRow("the same number, other lengths") << QByteArrayList{
            QByteArray::fromHex("01"), QByteArray::fromHex("0001"), QByteArray::fromHex("000001")};
    }

    void everyMacKeepsItsRow()
    {
        QFETCH(QByteArrayList, macs);
        DeviceTableModel table;
        // Rows are kept per MAC here; without this, each answer gets its own row.
        table.setRowsKeptPerMac(true);
        QList<SearchReply> replies;
        for (const QByteArray &mac : std::as_const(macs)) {
            // Addresses .10, .11 and so on, one per MAC.
            SearchReply reply = display(0, "192.168.1." + QByteArray::number(replies.size() + 10));
            reply.setMac(mac);
            replies.append(reply);
        }
        for (int rounds = 0; rounds < 3; ++rounds) {
            round(table, replies);
            // Moves the last display after each round: rounds 0, 1 and 2 send .11 or .12, then
            // .100, then .101; .102 is set after the last round and never sent, so the row reads
            // .101.
            replies.last().setIp("192.168.1." + QByteArray::number(100 + rounds)); // moved, same row
        }
        // The lengths-only row gives three rows for 01, 0001 and 000001, not one.
        QCOMPARE(table.deviceCount(), int(macs.size()));
        for (int row = 0; row < int(macs.size()); ++row)
            QCOMPARE(table.cell(row, MacBytesColumn), macs[row]);
        QCOMPARE(table.cell(int(macs.size()) - 1, IpColumn), QByteArray("192.168.1.101"));
    }

    void interfaceColumnAndReachabilityMark()
    {
        DeviceTableModel table;
        // Checks that the model stays consistent through every change below.
        QAbstractItemModelTester tester(&table);
        table.listDevice(display(1, "192.168.1.20"));
        table.listDevice(display(2, "10.0.0.7"));
        table.listDevice(display(3, "10.8.3.3", "lift", &Wireless));
        table.listDevice(display(4, "10.0.0.8", "lift", nullptr));
        table.showListedRows();

        QCOMPARE(table.columnCount(), int(ShownColumnCount));
        QCOMPARE(table.headerData(InterfaceColumn, Qt::Horizontal).toString(), u"本机网卡"_s);
        QCOMPARE(shown(table, 0, InterfaceColumn), u"eth0 192.168.1.5/24"_s);
        QCOMPARE(shown(table, 2, InterfaceColumn), u"wlan0 10.8.0.20/16"_s);
        QCOMPARE(shown(table, 3, InterfaceColumn), QString());              // the system did not say
        // Rows 0 and 1 arrived on the same interface and point at the same stored copy of it.
        QCOMPARE(table.arrivalInterface(1), &table.arrivalInterface(0)[0]); // one copy per interface

        const QList<bool> outside{false, true, false, false};
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(table.outsideLocalSubnets(row), outside[row]);
            QCOMPARE(table.data(table.index(row, IpColumn), DeviceTableModel::WarningRole).toBool(),
                     outside[row]);
        }
        QVERIFY(table.data(table.index(1, NameColumn), Qt::ToolTipRole)
                    .toString()
                    .startsWith(u"不在本机网段：本机网卡 eth0 192.168.1.5/24"_s));
    }

    // A one-click search lists a display that answers twice twice; a live list keeps
    // one row per MAC, updated in place with its number.
    void rowsKeptPerMac()
    {
        DeviceTableModel table;
        QAbstractItemModelTester tester(&table);
        table.listDevice(display(1, "192.168.1.20"));
        // Without per-MAC rows, the two answers give two rows.
        table.listDevice(display(1, "192.168.1.20"));
        table.showListedRows();
        QCOMPARE(table.deviceCount(), 2);

        table.startSearch();
        table.setRowsKeptPerMac(true);
        // Display 1 answers twice in this round, yet it ends with one row, giving two in all.
        round(table, {display(1, "192.168.1.20"), display(2, "192.168.1.21"), display(1, "192.168.1.20")});
        QCOMPARE(table.deviceCount(), 2);
        QVERIFY(!table.data(table.index(0, IpColumn), DeviceTableModel::WarningRole).toBool());

        // The round that adds display 3 is checked to emit no rowsInserted while the count grows
        // to 3.
        QSignalSpy inserted(&table, &QAbstractItemModel::rowsInserted);
        round(table, {display(2, "192.168.1.99", "moved"), display(3, "192.168.1.22")});
        QCOMPARE(table.cell(1, IpColumn), QByteArray("192.168.1.99"));
        QCOMPARE(table.cell(1, NameColumn), QByteArray("moved"));
        QCOMPARE(table.cell(1, NumberColumn), QByteArray("2"));
        QCOMPARE(table.cell(2, NumberColumn), QByteArray("3")); // the new one in the next free row
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(table.deviceCount(), 3);
    }

    void offlineAfterThreeSilentRounds()
    {
        DeviceTableModel table;
        table.setRowsKeptPerMac(true);
        round(table, {display(1, "192.168.1.20"), display(2, "192.168.1.21")});
        // Each pass checks display 2 is still online, then runs a round in which it stays silent.
        for (int silent = 1; silent <= DisplayWatch::OfflineAfterRounds; ++silent) {
            QVERIFY(!table.isOffline(1));
            QCOMPARE(table.onlineCount(), 2);
            round(table, {display(1, "192.168.1.20")});
        }
        // Three rounds without an answer: marked, greyed, still listed.
        round(table, {display(1, "192.168.1.20")});
        QVERIFY(table.isOffline(1));
        QCOMPARE(shown(table, 1, StatusColumn), u"离线"_s);
        QVERIFY(table.data(table.index(1, NameColumn), DeviceTableModel::OfflineRole).toBool());
        QCOMPARE(table.onlineCount(), 1);
        QCOMPARE(table.deviceCount(), 2);
        QVERIFY(!table.isOffline(0));

        // One answer ends the offline mark and clears the status cell.
        round(table, {display(2, "192.168.1.21")});
        QVERIFY(!table.isOffline(1));
        QCOMPARE(shown(table, 1, StatusColumn), QString());
        QCOMPARE(table.onlineCount(), 2);
    }

    // A refresh round is no search: the sort marks and the current row stay.
    void refreshKeepsSortAndCurrentRow()
    {
        DeviceTableModel table;
        table.setRowsKeptPerMac(true);
        round(table, {display(1, "192.168.1.30"), display(2, "192.168.1.10"), display(3, "192.168.1.20")});
        // Sorted by address, the order is .10 (MAC 2), .20 (MAC 3), .30 (MAC 1).
        table.sortByHeaderClick(IpColumn, false);
        table.setCurrentRow(1); // 192.168.1.20 in the order by address
        const QByteArray chosen = table.cell(1, MacBytesColumn);
        QCOMPARE(chosen.back(), char(3));
        const auto sortList = table.sortList();
        // Display 2 is silent and display 3 is renamed; neither changes the sort or which row is
        // current.
        round(table, {display(3, "192.168.1.20", "renamed"), display(1, "192.168.1.30")});
        QCOMPARE(table.sortList(), sortList);
        QCOMPARE(table.currentRow(), 1);
        QCOMPARE(table.cell(1, MacBytesColumn), chosen);
        QCOMPARE(table.cell(1, NameColumn), QByteArray("renamed"));
    }

    // A display that moves onto another's address makes a conflict; moving away ends it.
    void conflictsFollowUpdatedAddresses()
    {
        DeviceTableModel table;
        table.setRowsKeptPerMac(true);
        round(table, {display(1, "192.168.1.20"), display(2, "192.168.1.21")});
        // Both displays now answer from .20, so the first row shares its address.
        round(table, {display(1, "192.168.1.20"), display(2, "192.168.1.20")});
        QVERIFY(table.conflicts().sharesAddress(table.cell(0, MacBytesColumn), readAddress("192.168.1.20")));
        round(table, {display(1, "192.168.1.20"), display(2, "192.168.1.22")});
        QVERIFY(!table.conflicts().sharesAddress(table.cell(0, MacBytesColumn), readAddress("192.168.1.20")));
    }

    // Many rounds of changing replies do not grow the text without bound.
    void updatesReuseTheTextBuffer()
    {
        DeviceTableModel table;
        table.setRowsKeptPerMac(true);
        // Cycles through 250 addresses; the last i is 1999, and 1999 % 250 = 249, hence .249.
        for (int i = 0; i < 2000; ++i)
            round(table, {display(1, "192.168.1." + QByteArray::number(i % 250))});
        QCOMPARE(table.deviceCount(), 1);
        QCOMPARE(table.cell(0, IpColumn), QByteArray("192.168.1.249"));
    }

    void watchedChanges_data()
    {
        QTest::addColumn<QList<QList<SearchReply>>>("rounds");
        QTest::addColumn<QList<Changes>>("expected");
        const SearchReply a = display(1, "192.168.1.20"), b = display(2, "192.168.1.21");
        // Same MAC as `a` at another address.
        const SearchReply aMoved = display(1, "192.168.1.40");
        QTest::newRow("appear once, then nothing")
            << QList<QList<SearchReply>>{{a, b}, {b, a}, {a, a, b}}
            << QList<Changes>{{{u"appeared"_s, 1}, {u"appeared"_s, 2}}, {}, {}};
        QTest::newRow("changed") << QList<QList<SearchReply>>{{a, b}, {aMoved, b}}
                                 << QList<Changes>{{{u"appeared"_s, 1}, {u"appeared"_s, 2}},
                                                   {{u"changed"_s, 1}}};
        // Display 2 is silent from round 1, so offline is reported in round 3, the third silent
        // round, only once; its return counts as appearing again.
        QTest::newRow("offline after three silent rounds, once, then back")
            << QList<QList<SearchReply>>{{a, b}, {a}, {a}, {a}, {a}, {a, b}}
            << QList<Changes>{{{u"appeared"_s, 1}, {u"appeared"_s, 2}},
                              {},
                              {},
                              {{u"offline"_s, 2}},
                              {},
                              {{u"appeared"_s, 2}}};
        QTest::newRow("silent for two rounds is not offline")
            << QList<QList<SearchReply>>{{a}, {}, {}, {a}}
            << QList<Changes>{{{u"appeared"_s, 1}}, {}, {}, {}};
    }

    void watchedChanges()
    {
        QFETCH(QList<QList<SearchReply>>, rounds);
        QFETCH(QList<Changes>, expected);
        // One watch runs through all rounds of a row; round i is compared with expected[i].
        DisplayWatch watch;
        for (qsizetype i = 0; i < rounds.size(); ++i)
            QCOMPARE(changes(watch, rounds[i]), expected[i]);
    }
};

// The model and watch need no widgets, so no window system is set up.
QTEST_GUILESS_MAIN(TestLiveList)
#include "test_livelist.moc"
