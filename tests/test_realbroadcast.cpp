// Real broadcast between network namespaces: a laptop on a display segment without a
// gateway and on an office segment with the default route, simulated displays on both,
// everyone on port 9192 as in the field; the command line and the window commission it.
// Needs root; elsewhere it reports SKIPPED. The window runs on the offscreen platform.
#include "devsimprocess.h"
#include "networklab.h"

#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "devicelink/messages.h"
#include "devicelink/udpendpoint.h"
#include "devicelist/devicerow.h"
#include "devicelist/displayrecord.h"
#include "ui/changerundialog.h"
#include "ui/ipaddressedit.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/networksettingsdialog.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

#include <unistd.h>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

// Every namespace of a run starts with this, followed by the test's process id.
const QString NamePrefix = u"qvbcast-"_s;

constexpr int ReplyTimeoutMs = 10000;
constexpr int RestartSilenceMs = 3000;

// The first two lifts are in the laptop's subnet on the display segment; the third is on
// the same segment outside it, which is why the program broadcasts; the lobby display is
// on the office segment.
const QString LiftOne =
    u"name=一号梯,mac=00-1A-2B-3C-4D-01,ip=10.91.1.20,mask=255.255.255.0,gw=10.91.1.1,dhcp=0"_s;
const QString LiftTwo =
    u"name=二号梯,mac=00-1A-2B-3C-4D-02,ip=10.91.1.21,mask=255.255.255.0,gw=10.91.1.1,dhcp=1"_s;
const QString LiftThree =
    u"name=三号梯,mac=00-1A-2B-3C-4D-03,ip=172.31.9.20,mask=255.255.255.0,gw=172.31.9.1,dhcp=0"_s;
const QString Lobby =
    u"name=大堂屏,mac=00-1A-2B-3C-4D-04,ip=10.92.1.30,mask=255.255.255.0,gw=10.92.1.1,dhcp=1"_s;
const QByteArray LiftThreeMac = QByteArray::fromHex("001A2B3C4D03");
const QByteArray LobbyMac = QByteArray::fromHex("001A2B3C4D04");
// A burst behind the third lift, so that "every reply arrives" means something.
constexpr int GeneratedDisplays = 200;
constexpr int AllDisplays = 4 + GeneratedDisplays;

QByteArray gbk(QStringView text)
{
    return Cp936::encode(text);
}

const QByteArray &searchFrame()
{
    static const QByteArray frame = searchRequestFrame();
    return frame;
}

// Searches and collects the replies, by MAC text, each with how often it came. Waits for
// `expected` replies and a moment longer for any surplus; the endpoint's own broadcasts,
// which come back to it, are no replies.
QMap<QByteArray, QList<DeviceRowCells>> search(UdpEndpoint &endpoint, int expected)
{
    QMap<QByteArray, QList<DeviceRowCells>> replies;
    int count = 0;
    QObject context;
    QObject::connect(&endpoint, &UdpEndpoint::datagramsReceived, &context, [&](DatagramBatch batch) {
        for (const ReceivedDatagram &datagram : batch) {
            if (const auto cells = readDeviceRow(datagram.data)) {
                replies[(*cells)[MacTextColumn]].append(*cells);
                ++count;
            }
        }
    });
    if (const SocketOutcome sent = endpoint.sendDatagram(searchFrame()); !sent) {
        qWarning() << "search not sent:" << socketFailureText(sent.failure());
        return {};
    }
    if (!QTest::qWaitFor([&] { return count >= expected; }, ReplyTimeoutMs))
        qWarning("%d of %d replies came", count, expected);
    QTest::qWait(300);
    return replies;
}

// Every display answered exactly once.
bool eachOnce(const QMap<QByteArray, QList<DeviceRowCells>> &replies)
{
    return std::all_of(replies.cbegin(), replies.cend(), [](const auto &rows) { return rows.size() == 1; });
}

} // namespace

class TestRealBroadcast final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (::geteuid() != 0)
            QSKIP("SKIPPED: creating network namespaces needs root");
        NetworkLab::removeLeftovers(NamePrefix);
        if (auto failure = m_lab.addNamespace(u"laptop"_s))
            QSKIP(qPrintable(u"SKIPPED: cannot create network namespaces: "_s + *failure));
        const std::optional<QString> networkFailure = buildNetworks();
        QVERIFY2(!networkFailure, qPrintable(networkFailure.value_or(QString())));

        const QStringList common{u"--restart-silence"_s, QString::number(RestartSilenceMs)};
        m_liftsNearby = m_lab.startSimulator(
            u"dispa"_s, common + QStringList{u"--device"_s, LiftOne, u"--device"_s, LiftTwo});
        m_liftsFar = m_lab.startSimulator(
            u"dispb"_s, common + QStringList{u"--device"_s, LiftThree, u"--generate"_s,
                                             QString::number(GeneratedDisplays), u"--first-mac"_s,
                                             u"02-00-00-00-10-00"_s, u"--first-ip"_s, u"172.31.10.0"_s});
        m_office = m_lab.startSimulator(u"office"_s, common + QStringList{u"--device"_s, Lobby});
        QVERIFY(m_liftsNearby && m_liftsFar && m_office);

        QVERIFY(m_lab.enter(u"laptop"_s));
        m_endpoint = std::make_unique<UdpEndpoint>();
        QCOMPARE(m_endpoint->open(), SocketOutcome());
    }

    void cleanupTestCase() { m_lab.tearDown(); }

    void searchReachesBothSegments()
    {
        const auto replies = search(*m_endpoint, AllDisplays);
        QCOMPARE(replies.size(), AllDisplays);
        QVERIFY(eachOnce(replies));
        QCOMPARE(replies["00-1A-2B-3C-4D-01"].first()[NameColumn], gbk(u"一号梯"));
        QCOMPARE(replies["00-1A-2B-3C-4D-03"].first()[IpColumn], QByteArray("172.31.9.20"));
        QCOMPARE(replies["00-1A-2B-3C-4D-04"].first()[NameColumn], gbk(u"大堂屏"));

        // Each segment got the search from the laptop's address on it.
        const QString search = u" 35 bytes mac=00-00-00-00-00-00 cmd=\" **Searchnode\" -> answered "_s;
        QVERIFY(!m_liftsNearby->takeLine(u"recv 10.91.1.10:9192"_s + search + u"2 devices"_s).isEmpty());
        QVERIFY(!m_liftsFar->takeLine(u"recv 10.91.1.10:9192"_s + search + u"201 devices"_s).isEmpty());
        QVERIFY(!m_office->takeLine(u"recv 10.92.1.10:9192"_s + search + u"1 device"_s).isEmpty());
    }

    // The window on the laptop: each display's row names the interface it answered on; a
    // display outside the laptop's subnets is marked, and 登录设备 on it explains and
    // offers a free address in the laptop's subnet or the command for the laptop.
    void windowShowsWhereEachDisplayIs()
    {
        m_endpoint.reset(); // the window needs the port
        QStringList boxes;
        MessageBox::setTestAnswer([&boxes](MessageBox::Kind, const QString &text) { boxes.append(text); });
        {
            MainWindow window;
            window.search();
            QVERIFY(QTest::qWaitFor([&] { return window.foundCount() >= AllDisplays; }, ReplyTimeoutMs));
            DeviceTableModel &table = window.deviceTable();
            QHash<QByteArray, int> rowOfMac;
            QList<Ipv4Address> listed;
            for (int row = 0; row < table.rowCount(); ++row) {
                rowOfMac.insert(table.cell(row, MacTextColumn), row);
                if (const auto ip = readAddress(table.cellView(row, IpColumn)))
                    listed.append(*ip);
            }
            const auto interfaceOf = [&](const QByteArray &mac) {
                return table.data(table.index(rowOfMac.value(mac), InterfaceColumn)).toString();
            };
            QCOMPARE(interfaceOf("00-1A-2B-3C-4D-01"), u"display0 10.91.1.10/24"_s);
            QCOMPARE(interfaceOf("00-1A-2B-3C-4D-03"), u"display0 10.91.1.10/24"_s);
            QCOMPARE(interfaceOf("00-1A-2B-3C-4D-04"), u"office0 10.92.1.10/24"_s);
            QCOMPARE(interfaceOf("02-00-00-00-10-05"), u"display0 10.91.1.10/24"_s);

            const int foreign = rowOfMac.value("00-1A-2B-3C-4D-03");
            QVERIFY(!table.outsideLocalSubnets(rowOfMac.value("00-1A-2B-3C-4D-01")));
            QVERIFY(!table.outsideLocalSubnets(rowOfMac.value("00-1A-2B-3C-4D-04")));
            QVERIFY(table.outsideLocalSubnets(rowOfMac.value("02-00-00-00-10-05")));
            QVERIFY(table.outsideLocalSubnets(foreign));
            QVERIFY(table.data(table.index(foreign, IpColumn), DeviceTableModel::WarningRole).toBool());
            QVERIFY(table.data(table.index(foreign, IpColumn), Qt::ToolTipRole)
                        .toString()
                        .contains(u"不在本机网段"_s));

            // 登录设备 on the foreign display, the free address taken.
            table.setCurrentRow(foreign);
            window.selectCurrentDevice();
            MessageBox::setTestChoice(0);
            window.openSelectedDevicePage();
            QCOMPARE(boxes.size(), 1);
            const QString explanation = boxes.takeFirst();
            QVERIFY2(explanation.contains(u"172.31.9.20"_s), qPrintable(explanation));
            const auto proposed =
                QRegularExpression(u"空闲地址 (10\\.91\\.1\\.\\d+)（子网掩码 255\\.255\\.255\\.0）"_s)
                    .match(explanation);
            QVERIFY2(proposed.hasMatch(), qPrintable(explanation));
            const Ipv4Address free = *readAddress(proposed.captured(1).toLatin1());
            QVERIFY(!listed.contains(free));
            QVERIFY(free != *readAddress("10.91.1.10") && free != *readAddress("10.91.1.0") &&
                    free != *readAddress("10.91.1.255"));
            NetworkSettingsDialog &dialog = window.networkSettingsDialog();
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.findChild<IpAddressEdit *>(u"ipAddressEdit"_s)->ipString(), free.toString());
            QCOMPARE(dialog.findChild<IpAddressEdit *>(u"subnetMaskEdit"_s)->ipString(), u"255.255.255.0"_s);
            dialog.close();

            // The command for the laptop instead: an address in the display's subnet that no
            // listed display has, on the interface it answered on.
            const auto command =
                QRegularExpression(u"ip addr add (172\\.31\\.9\\.\\d+)/24 dev display0"_s).match(explanation);
            QVERIFY2(command.hasMatch(), qPrintable(explanation));
            QVERIFY(!listed.contains(*readAddress(command.captured(1).toLatin1())));
            MessageBox::setTestChoice(1);
            window.openSelectedDevicePage();
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(QGuiApplication::clipboard()->text(), command.captured(0));
            QVERIFY(!dialog.isVisible());

            // The command run: the interfaces are read again at the next search, and the
            // display is within reach.
            const QString laptopAddress = command.captured(1) + u"/24"_s;
            QCOMPARE(m_lab.ip(u"laptop"_s, {u"addr"_s, u"add"_s, laptopAddress, u"dev"_s, u"display0"_s}),
                     std::nullopt);
            window.search();
            QVERIFY(QTest::qWaitFor([&] { return window.foundCount() >= AllDisplays; }, ReplyTimeoutMs));
            int again = -1;
            for (int row = 0; row < table.rowCount(); ++row) {
                if (table.cell(row, MacTextColumn) == "00-1A-2B-3C-4D-03")
                    again = row;
            }
            QVERIFY(again >= 0);
            QVERIFY(!table.outsideLocalSubnets(again));
            QCOMPARE(table.data(table.index(again, InterfaceColumn)).toString(),
                     u"display0 "_s + laptopAddress);
            QCOMPARE(m_lab.ip(u"laptop"_s, {u"addr"_s, u"del"_s, laptopAddress, u"dev"_s, u"display0"_s}),
                     std::nullopt);
        }
        MessageBox::setTestAnswer({});
        MessageBox::setTestChoice(-1);
        m_endpoint = std::make_unique<UdpEndpoint>();
        QCOMPARE(m_endpoint->open(), SocketOutcome());
    }

    void requestsByMacReachTheRightDisplay()
    {
        const NetworkSettings moved{u"三号梯"_s, u"10.91.1.33"_s, u"255.255.255.0"_s, u"10.91.1.1"_s, false};
        QCOMPARE(m_endpoint->sendDatagram(buildDeviceFrame(LiftThreeMac, setParametersText(moved))),
                 SocketOutcome());
        QCOMPARE(m_endpoint->sendDatagram(buildDeviceFrame(LobbyMac, restartRequestText())), SocketOutcome());

        QVERIFY(!m_liftsFar->takeLine(u"cmd=\"SetDevInfo\" -> applied to 00-1A-2B-3C-4D-03"_s).isEmpty());
        QVERIFY(
            !m_office->takeLine(u"cmd=\" ReStart\" -> restarting 00-1A-2B-3C-4D-04 for 3000 ms"_s).isEmpty());
        // The other displays heard both requests and left them alone.
        QVERIFY(!m_liftsNearby->takeLine(u"mac=00-1A-2B-3C-4D-03 cmd=\"SetDevInfo\" -> ignored"_s).isEmpty());
        QVERIFY(!m_liftsNearby->takeLine(u"mac=00-1A-2B-3C-4D-04 cmd=\" ReStart\" -> ignored"_s).isEmpty());
        QVERIFY(!m_office->takeLine(u"mac=00-1A-2B-3C-4D-03 cmd=\"SetDevInfo\" -> ignored"_s).isEmpty());

        const auto whileRestarting = search(*m_endpoint, AllDisplays - 1);
        QCOMPARE(whileRestarting.size(), AllDisplays - 1);
        QVERIFY(!whileRestarting.contains("00-1A-2B-3C-4D-04"));
        QCOMPARE(whileRestarting["00-1A-2B-3C-4D-03"].first()[IpColumn], QByteArray("10.91.1.33"));
        QCOMPARE(whileRestarting["00-1A-2B-3C-4D-01"].first()[IpColumn], QByteArray("10.91.1.20"));

        QTest::qWait(RestartSilenceMs);
        const auto afterRestart = search(*m_endpoint, AllDisplays);
        QCOMPARE(afterRestart.size(), AllDisplays);
        QVERIFY(eachOnce(afterRestart));
    }

    // A second copy of the program cannot have the port; once the first copy is gone,
    // its next send opens the endpoint and its search is answered.
    void secondEndpointWaitsForThePort()
    {
        auto second = std::make_unique<UdpEndpoint>();
        for (const SocketOutcome &inUse : {second->open(), second->sendDatagram(searchFrame())}) {
            QVERIFY(!inUse);
            QCOMPARE(inUse.failure().kind, SocketFailure::Kind::AddressInUse);
            QCOMPARE(socketFailureText(inUse.failure()),
                     u"Could not bind socket. Address and port are already in use."_s);
        }

        m_endpoint = std::move(second);
        const auto replies = search(*m_endpoint, AllDisplays);
        QCOMPARE(replies.size(), AllDisplays);
        QVERIFY(eachOnce(replies));
    }

    // Without any interface that can broadcast, and without a route, the send is the
    // plain routed one, and fails the way the system says.
    void noBroadcastInterfaceMeansUnreachable()
    {
        QVERIFY(!m_lab.addNamespace(u"lonely"_s));
        QVERIFY(m_lab.enter(u"lonely"_s));
        {
            UdpEndpoint endpoint;
            const SocketOutcome sent = endpoint.sendDatagram(searchFrame());
            QVERIFY(!sent);
            QCOMPARE(sent.failure(), SocketFailure::socketError(10051));
            QCOMPARE(socketFailureText(sent.failure()), u"Socket Error # 10051\r\nNetwork is unreachable."_s);
        }
        QVERIFY(m_lab.enter(u"laptop"_s));
    }

    // The command line on the laptop, as a technician commissions the display segment: a
    // search lists every display, and a plan moves 50 of them, most from outside the
    // laptop's subnet, onto the segment's addresses without a gateway, each confirmed.
    void commandLineCommissionsTheSegment()
    {
        // The command line needs the port that the program's endpoint holds.
        m_endpoint.reset();
        const QStringList inLaptop{u"netns"_s, u"exec"_s, m_lab.name(u"laptop"_s),
                                   QStringLiteral(QUENVO_EXECUTABLE)};
        QByteArray listing;
        // Searches wait three seconds: a sanitizer build on a busy machine answers late.
        QCOMPARE(runCommand(u"ip"_s,
                            inLaptop + QStringList{u"search"_s, u"--wait"_s, u"3"_s, u"--format"_s, u"csv"_s},
                            &listing),
                 std::nullopt);
        QCOMPARE(listing.count("\r\n"), 1 + AllDisplays);
        QVERIFY(listing.contains("\"一号梯\",\"10.91.1.20\",\"00-1A-2B-3C-4D-01\""));
        QVERIFY(listing.contains("\"大堂屏\",\"10.92.1.30\",\"00-1A-2B-3C-4D-04\""));
        QVERIFY(listing.contains("\"255.255.255.0\",\"office0 10.92.1.10/24\"\r\n"));
        // The table marks the displays the laptop cannot reach (in Chinese, whatever the locale).
        QByteArray table;
        QCOMPARE(runCommand(u"ip"_s,
                            inLaptop + QStringList{u"search"_s, u"--lang"_s, u"zh"_s, u"--wait"_s, u"3"_s},
                            &table),
                 std::nullopt);
        for (const QByteArray &line : table.split('\n')) {
            if (line.contains("10.91.1.20 ") || line.contains("10.92.1.30 "))
                QVERIFY2(!line.contains("不在本机网段"), line.constData());
            if (line.contains("172.31.10."))
                QVERIFY2(line.contains("display0 10.91.1.10/24") && line.contains("不在本机网段"),
                         line.constData());
        }

        // The first lift, then 49 generated displays with fixed addresses (every other one).
        QStringList macs{u"00-1A-2B-3C-4D-01"_s};
        for (int index = 2; macs.size() < 50; index += 2)
            macs.append(u"02-00-00-00-10-%1"_s.arg(index, 2, 16, QLatin1Char('0')).toUpper());
        QByteArray planText = "mac,ip,mask,gateway,name\n";
        for (qsizetype i = 0; i < macs.size(); ++i)
            planText +=
                u"%1,10.91.1.%2,255.255.255.0,0.0.0.0,%3层\n"_s.arg(macs[i]).arg(100 + i).arg(i + 1).toUtf8();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile plan(dir.filePath(u"segment.csv"_s));
        QVERIFY(plan.open(QIODevice::WriteOnly));
        plan.write(planText);
        plan.close();

        QByteArray applied;
        QCOMPARE(runCommand(u"ip"_s,
                            inLaptop + QStringList{u"apply"_s, plan.fileName(), u"--wait"_s, u"3"_s,
                                                   u"--timeout"_s, u"5"_s, u"--log"_s,
                                                   dir.filePath(u"changes.log"_s)},
                            &applied, 120000),
                 std::nullopt);
        QVERIFY2(applied.contains("applied 50, confirmed 50, failed 0 of 50 planned"),
                 applied.right(2000).constData());
        QVERIFY(!m_liftsNearby->takeLine(u"mac=00-1A-2B-3C-4D-01 cmd=\"SetDevInfo\" -> applied"_s).isEmpty());
        QVERIFY(!m_liftsFar->takeLine(u"mac=%1 cmd=\"SetDevInfo\" -> applied"_s.arg(macs.last())).isEmpty());
    }

    // The window on the laptop: a batch of 50 displays chosen in the list, from the
    // segment's other subnet, given the laptop's subnet from 10.91.1.160 up, each confirmed
    // in its row through broadcast replies, nothing else in the list changed.
    void windowCommissionsTheSegment()
    {
        // The window's settings and change log go to test folders, never the user's own.
        QTemporaryDir settingsFolder;
        QVERIFY(settingsFolder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        QStandardPaths::setTestModeEnabled(true);
        MessageBox::setTestAnswer(
            [this](MessageBox::Kind, const QString &text) { m_windowBoxes.append(text); });
        // The displays answer by broadcast, so replies still on their way to the command
        // line's last search would be listed by the window's search too.
        for (DevsimProcess *simulator : {m_liftsNearby, m_liftsFar, m_office})
            QVERIFY2(simulator->waitUntilQuiet(), qPrintable(simulator->log().right(2000)));
        MainWindow window; // the program's own endpoint: 0.0.0.0:9192, broadcast
        window.show();
        window.search();
        QVERIFY(QTest::qWaitFor([&] { return window.foundCount() >= AllDisplays; }, ReplyTimeoutMs));
        QTest::qWait(300);
        QCOMPARE(window.foundCount(), AllDisplays);

        // The generated displays the command line left alone (every odd one), as Ctrl
        // clicks would choose them.
        DeviceTableModel &table = window.deviceTable();
        auto *grid = window.findChild<QTableView *>(u"deviceTable"_s);
        QItemSelection chosen;
        QList<QByteArray> chosenMacs;
        for (int row = 0; row < table.rowCount() && chosenMacs.size() < 50; ++row) {
            const QByteArray mac = table.cell(row, MacBytesColumn);
            if (mac.startsWith(QByteArray::fromHex("0200000010")) && (quint8(mac.back()) % 2) == 1) {
                chosen.select(table.index(row, 0), table.index(row, 0));
                chosenMacs.append(mac);
            }
        }
        QCOMPARE(chosenMacs.size(), 50);
        grid->selectionModel()->select(chosen,
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        window.batchChangeSelected();
        ChangeRunDialog &dialog = window.changeRunDialog();
        QCOMPARE(dialog.findChild<IpAddressEdit *>(u"batchMaskEdit"_s)->ipString(), u"255.255.255.0"_s);
        dialog.findChild<IpAddressEdit *>(u"batchGatewayEdit"_s)->setIpString(u"0.0.0.0"_s);
        auto *start = dialog.findChild<IpAddressEdit *>(u"startAddressEdit"_s);
        start->setIpString(u"10.91.1.160"_s);
        emit start->addressChanged();
        QCOMPARE(dialog.tickedRows(), QList<bool>(50, true));
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"startButton"_s), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !window.changeService().isRunning(); }, 60000));

        QVERIFY2(m_windowBoxes.isEmpty(), qPrintable(m_windowBoxes.join(u'\n')));
        QCOMPARE(window.foundCount(), AllDisplays);
        QCOMPARE(table.rowCount(), AllDisplays);
        int confirmed = 0;
        for (int row = 0; row < table.rowCount(); ++row) {
            const QByteArray mac = table.cell(row, MacBytesColumn);
            const qsizetype index = chosenMacs.indexOf(mac);
            if (index < 0) {
                QCOMPARE(window.displayStates().text(mac), QString());
                continue;
            }
            QCOMPARE(window.displayStates().text(mac), u"已确认"_s);
            QCOMPARE(table.cell(row, IpColumn), QByteArray("10.91.1.") + QByteArray::number(160 + index));
            ++confirmed;
        }
        QCOMPARE(confirmed, 50);
        QVERIFY(!m_liftsFar->takeLine(u"mac=02-00-00-00-10-01 cmd=\"SetDevInfo\" -> applied"_s).isEmpty());
    }

private:
    // The display segment is a switch with the laptop and two display hosts, one of
    // them outside the laptop's subnet; the office segment holds the default route.
    std::optional<QString> buildNetworks()
    {
        const QStringList roles{u"switch"_s, u"dispa"_s, u"dispb"_s, u"office"_s};
        for (const QString &role : roles) {
            if (auto failure = m_lab.addNamespace(role))
                return failure;
        }
        const auto veth = [this](const QString &name, const QString &role, const QString &peer,
                                 const QString &peerRole) {
            return runCommand(u"ip"_s,
                              {u"link"_s, u"add"_s, name, u"netns"_s, m_lab.name(role), u"type"_s, u"veth"_s,
                               u"peer"_s, u"name"_s, peer, u"netns"_s, m_lab.name(peerRole)});
        };
        const QList<std::function<std::optional<QString>()>> steps{
            [&] { return veth(u"display0"_s, u"laptop"_s, u"laptop"_s, u"switch"_s); },
            [&] { return veth(u"eth0"_s, u"dispa"_s, u"dispa"_s, u"switch"_s); },
            [&] { return veth(u"eth0"_s, u"dispb"_s, u"dispb"_s, u"switch"_s); },
            [&] { return veth(u"office0"_s, u"laptop"_s, u"eth0"_s, u"office"_s); },
            [&] {
                return m_lab.ip(u"switch"_s, {u"link"_s, u"add"_s, u"segment"_s, u"type"_s, u"bridge"_s});
            },
            [&] {
                return m_lab.ip(u"switch"_s, {u"link"_s, u"set"_s, u"segment"_s, u"up"_s});
            },
            [&] { return attach(u"laptop"_s); },
            [&] { return attach(u"dispa"_s); },
            [&] { return attach(u"dispb"_s); },
            [&] { return address(u"laptop"_s, u"display0"_s, u"10.91.1.10/24"_s); },
            [&] { return address(u"laptop"_s, u"office0"_s, u"10.92.1.10/24"_s); },
            [&] {
                return m_lab.ip(u"laptop"_s, {u"route"_s, u"add"_s, u"default"_s, u"via"_s, u"10.92.1.1"_s});
            },
            // Loose reverse-path filtering, as desktop Linux sets it: a reply from a
            // display outside every subnet passes because the default route exists.
            [&] {
                return runCommand(u"ip"_s, {u"netns"_s, u"exec"_s, m_lab.name(u"laptop"_s), u"sysctl"_s,
                                            u"-qw"_s, u"net.ipv4.conf.all.rp_filter=2"_s});
            },
            [&] { return address(u"dispa"_s, u"eth0"_s, u"10.91.1.20/24"_s); },
            [&] { return address(u"dispb"_s, u"eth0"_s, u"172.31.9.20/24"_s); },
            [&] { return address(u"office"_s, u"eth0"_s, u"10.92.1.30/24"_s); },
        };
        for (const auto &step : steps) {
            if (auto failure = step())
                return failure;
        }
        return std::nullopt;
    }

    std::optional<QString> attach(const QString &port)
    {
        if (auto failure = m_lab.ip(u"switch"_s, {u"link"_s, u"set"_s, port, u"master"_s, u"segment"_s}))
            return failure;
        return m_lab.ip(u"switch"_s, {u"link"_s, u"set"_s, port, u"up"_s});
    }

    std::optional<QString> address(const QString &role, const QString &device, const QString &cidr)
    {
        if (auto failure = m_lab.ip(role, {u"addr"_s, u"add"_s, cidr, u"dev"_s, device}))
            return failure;
        return m_lab.ip(role, {u"link"_s, u"set"_s, device, u"up"_s});
    }

    NetworkLab m_lab{NamePrefix};
    DevsimProcess *m_liftsNearby = nullptr;
    DevsimProcess *m_liftsFar = nullptr;
    DevsimProcess *m_office = nullptr;
    std::unique_ptr<UdpEndpoint> m_endpoint;
    QStringList m_windowBoxes;
};

QTEST_MAIN(TestRealBroadcast)
#include "test_realbroadcast.moc"
