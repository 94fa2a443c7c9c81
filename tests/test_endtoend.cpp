// The program's windows against simulated displays on loopback: search, modify, search
// again, restart, just as a technician does it.
#include "devsimprocess.h"

#include "devicelink/codepage936.h"
#include "ui/ipaddressedit.h"
#include "ui/ipoctetedit.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/networksettingsdialog.h"

#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

class TestEndToEnd final : public QObject
{
    Q_OBJECT

    DevsimProcess m_displays;
    std::unique_ptr<MainWindow> m_window;

    // findChild matches the object name and gives null when no push button has it.
    QPushButton *button(QWidget *window, const char *name)
    {
        return window->findChild<QPushButton *>(QLatin1String(name));
    }

    // Searches and waits for `expected` listed displays.
    bool search(int expected)
    {
        QTest::mouseClick(button(m_window.get(), "searchButton"), Qt::LeftButton);
        // The wait ends as soon as at least `expected` displays are listed. Callers that need an
        // exact count wait a little longer and compare afterwards.
        return QTest::qWaitFor([&] { return m_window->foundCount() >= expected; }, 10000);
    }

    // The table row listing the display with this MAC text.
    int rowOf(const QByteArray &macText)
    {
        for (int row = 0; row < m_window->deviceTable().rowCount(); ++row) {
            // The scan compares the raw cell bytes of the MAC column, and -1 means no row lists
            // that display.
            if (m_window->deviceTable().cell(row, MacTextColumn) == macText)
                return row;
        }
        return -1;
    }

    void select(int row)
    {
        m_window->deviceTable().setCurrentRow(row);
        // selectCurrentDevice comes after setCurrentRow, so the window takes the row just made
        // current as its selected display.
        m_window->selectCurrentDevice();
    }

private slots:
    void initTestCase()
    {
        // The user's own settings (a restart question turned off) neither count nor change.
        QStandardPaths::setTestModeEnabled(true);
        // Any message box shown while no test has installed its own answer fails the test and
        // reports the box's text.
        MessageBox::setTestAnswer([](MessageBox::Kind, const QString &text) { QFAIL(qPrintable(text)); });
        // One fixed display plus six generated ones make seven. Port 0 lets the system pick a free
        // port, and the 60000 ms restart silence outlasts the 3000 ms confirm timeout the last
        // test sets.
        QVERIFY2(m_displays.start(QStringLiteral(QUENVO_DEVSIM),
                                  {u"--address"_s, u"127.0.0.1"_s, u"--port"_s, u"0"_s,
                                   u"--reply-to-sender"_s, u"--device"_s,
                                   u"name=一号梯,mac=00-1A-2B-3C-4D-5E,ip=192.168.1.80,mask=255.255.255.0,"
                                   u"gw=192.168.1.1,dhcp=0,model=KRM-PWX"_s,
                                   u"--generate"_s, u"6"_s, u"--restart-silence"_s, u"60000"_s}),
                 qPrintable(m_displays.log()));
        // Both ends are on localhost: the window's own port is system-chosen, and it sends to the
        // simulator's port.
        m_window = std::make_unique<MainWindow>(std::make_unique<UdpEndpoint>(
            Ipv4Address::localHost(), 0, Ipv4Address::localHost(), m_displays.port()));
        m_window->show();
    }

    void cleanupTestCase()
    {
        m_window.reset();
        m_displays.stop();
    }

    void searchListsEveryDisplay()
    {
        QVERIFY(search(7));
        // The short pause lets any late extra reply arrive, so a count above seven would show in
        // the exact comparisons that follow.
        QTest::qWait(100);
        QCOMPARE(m_window->foundCount(), 7);
        QCOMPARE(m_window->deviceTable().rowCount(), 7);
        const int row = rowOf("00-1A-2B-3C-4D-5E");
        QVERIFY(row >= 0);
        // Cells hold the bytes as received, so the expected text is encoded to code page 936 the
        // same way.
        QCOMPARE(m_window->deviceTable().cell(row, NameColumn), Cp936::encode(u"一号梯"));
        QCOMPARE(m_window->deviceTable().cell(row, IpColumn), QByteArray("192.168.1.80"));
        // dhcp=0 in the device spec is shown as 关闭.
        QCOMPARE(m_window->deviceTable().cell(row, DhcpColumn), Cp936::encode(u"关闭"));
        QVERIFY(!m_displays.takeLine(u"Searchnode\" -> answered 7 devices"_s).isEmpty());
    }

    // The row shows the change confirmed and the display's new address without a search;
    // the next search lists it there too.
    void newAddressConfirmedInItsRow()
    {
        select(rowOf("00-1A-2B-3C-4D-5E"));
        QTest::mouseClick(button(m_window.get(), "networkSettingsButton"), Qt::LeftButton);
        NetworkSettingsDialog &dialog = m_window->networkSettingsDialog();
        QVERIFY(dialog.isVisible());
        IpOctetEdit *lastOctet = dialog.findChild<IpAddressEdit *>(u"ipAddressEdit"_s)->field(3);
        lastOctet->setFocus();
        lastOctet->selectAll();
        QTest::keyClicks(lastOctet, u"99"_s);
        QTest::mouseClick(button(&dialog, "modifyButton"), Qt::LeftButton);
        // The simulator's log line is the evidence that the request reached this display.
        QVERIFY2(!m_displays.takeLine(u"applied to 00-1A-2B-3C-4D-5E"_s).isEmpty(),
                 qPrintable(m_displays.log()));
        // Closed once the request has left.
        QVERIFY(!dialog.isVisible());
        const QByteArray mac = QByteArray::fromHex("001A2B3C4D5E");
        // Straight after sending, the state is waiting for confirmation, and it must turn
        // confirmed within 10 s without a search.
        QCOMPARE(m_window->displayStates().text(mac), u"等待确认…"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->displayStates().text(mac), u"已确认"_s, 10000);
        const int row = rowOf("00-1A-2B-3C-4D-5E");
        QCOMPARE(m_window->deviceTable().cell(row, IpColumn), QByteArray("192.168.1.99"));
        QCOMPARE(m_window->deviceTable()
                     .data(m_window->deviceTable().index(row, DeviceTableModel::StatusColumn))
                     .toString(),
                 u"已确认"_s);
        // The confirming rounds' answers added no row and changed no other display's.
        QCOMPARE(m_window->foundCount(), 7);
        QCOMPARE(m_window->deviceTable().rowCount(), 7);
        // The next search is only clicked once the search button is enabled again.
        QTRY_VERIFY(m_window->findChild<QPushButton *>(u"searchButton"_s)->isEnabled());

        QVERIFY(search(7));
        QCOMPARE(m_window->deviceTable().cell(rowOf("00-1A-2B-3C-4D-5E"), IpColumn),
                 QByteArray("192.168.1.99"));
    }

    // The dialog is open for one display while the technician clicks another row: the new
    // address reaches the display the dialog names, and the clicked one keeps its own.
    void modifyWhileAnotherRowIsClicked()
    {
        const QByteArray shown = "02-00-00-00-00-03"; // fixed addresses, as is the clicked one
        const QByteArray clicked = "02-00-00-00-00-05";
        const QByteArray clickedIp = m_window->deviceTable().cell(rowOf(clicked), IpColumn);
        const QByteArray shownIp = m_window->deviceTable().cell(rowOf(shown), IpColumn);
        const QByteArray newIp = shownIp.left(shownIp.lastIndexOf('.') + 1) + "200";

        select(rowOf(shown));
        QTest::mouseClick(button(m_window.get(), "networkSettingsButton"), Qt::LeftButton);
        NetworkSettingsDialog &dialog = m_window->networkSettingsDialog();
        QVERIFY(dialog.isVisible());
        auto *grid = m_window->findChild<QTableView *>(u"deviceTable"_s);
        const QModelIndex clickedCell = grid->model()->index(rowOf(clicked), IpColumn);
        // The click goes through the real view at the cell's centre, moving the current row while
        // the dialog stays open.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(clickedCell).center());
        QCOMPARE(m_window->deviceTable().cell(m_window->deviceTable().currentRow(), MacTextColumn), clicked);
        QVERIFY(dialog.isVisible());

        IpOctetEdit *lastOctet = dialog.findChild<IpAddressEdit *>(u"ipAddressEdit"_s)->field(3);
        lastOctet->setFocus();
        lastOctet->selectAll();
        QTest::keyClicks(lastOctet, u"200"_s);
        QTest::mouseClick(button(&dialog, "modifyButton"), Qt::LeftButton);
        // The applied line must name the dialog's display, not the clicked one.
        QVERIFY2(!m_displays.takeLine(u"applied to "_s + QString::fromLatin1(shown)).isEmpty(),
                 qPrintable(m_displays.log()));
        // The states are keyed by the six raw MAC bytes, so the dashes are removed before hex
        // decoding.
        QTRY_COMPARE_WITH_TIMEOUT(
            m_window->displayStates().text(QByteArray::fromHex(QByteArray(shown).replace('-', ""))),
            u"已确认"_s, 10000);

        QVERIFY(search(7));
        QCOMPARE(m_window->deviceTable().cell(rowOf(shown), IpColumn), newIp);
        QCOMPARE(m_window->deviceTable().cell(rowOf(clicked), IpColumn), clickedIp);
    }

    // A display silent for longer than the wait for its return: the row says so, and the
    // next search no longer lists it.
    void restartSilencesTheDisplay()
    {
        // A 3000 ms confirm timeout lets the no-answer state appear within the 10 s wait, while
        // the display stays silent for 60000 ms.
        ChangeTiming timing = m_window->changeService().timing();
        timing.confirmTimeoutMs = 3000;
        m_window->changeService().setTiming(timing);
        const QByteArray mac = QByteArray::fromHex("001A2B3C4D5E");
        select(rowOf("00-1A-2B-3C-4D-5E"));
        QStringList questions;
        // Question boxes are collected; a box of any other kind still fails the test.
        MessageBox::setTestAnswer([&questions](MessageBox::Kind kind, const QString &text) {
            if (kind == MessageBox::Kind::Question)
                questions.append(text);
            else
                QFAIL(qPrintable(text));
        });
        // The yes answer holds only for this click. Afterwards questions are answered no and any
        // box fails again.
        MessageBox::setTestQuestionAnswer(true);
        QTest::mouseClick(button(m_window.get(), "restartButton"), Qt::LeftButton);
        MessageBox::setTestQuestionAnswer(false);
        MessageBox::setTestAnswer([](MessageBox::Kind, const QString &text) { QFAIL(qPrintable(text)); });
        // The question names the display by its label: the name, then the MAC in full-width
        // brackets.
        QCOMPARE(questions, QStringList{u"要重启 一号梯（00-1A-2B-3C-4D-5E） 吗？"_s});
        QVERIFY2(!m_displays.takeLine(u"restarting 00-1A-2B-3C-4D-5E"_s).isEmpty(),
                 qPrintable(m_displays.log()));
        QCOMPARE(m_window->displayStates().text(mac), u"等待重启…"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->displayStates().text(mac), u"未应答"_s, 10000);
        // Only six displays answer now, and the 200 ms pause makes sure the silent one is not
        // counted late.
        QVERIFY(search(6));
        QTest::qWait(200);
        QCOMPARE(m_window->foundCount(), 6);
        QCOMPARE(rowOf("00-1A-2B-3C-4D-5E"), -1);
    }
};

// QTEST_MAIN rather than the GUI-less form, because the test shows a real window with widgets.
QTEST_MAIN(TestEndToEnd)
#include "test_endtoend.moc"
