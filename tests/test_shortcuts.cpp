// The main window's keys: F5 searches, Ctrl+S saves, Ctrl+C copies the current row,
// Enter on a row opens the network settings dialog.
#include "devicelink/deviceframe.h"
#include "devicelink/messages.h"
#include "devicelist/copiedrow.h"
#include "testdisplays.h"
#include "ui/browser.h"
#include "ui/devicetableview.h"
#include "ui/filedialog.h"
#include "ui/mainwindow.h"
#include "ui/networksettingsdialog.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

QByteArray searchReply(int device)
{
    const QByteArray number = QByteArray::number(device);
    return buildDeviceFrame(mac(device, WindowMacs),
                            R"({"CMD":"ReSearch","DevInfo":{"DevName":"Lift )" + number +
                                R"(","DevIP":"192.168.1.)" + number +
                                R"(","DevMGW":"255.255.255.0","GATE":"192.168.1.254","DHCP":"0",)"
                                R"("DevType":"KRM-PWX"}})");
}

} // namespace

class TestShortcuts final : public QObject
{
    Q_OBJECT

    WindowFixture m_fixture;
    // Rebuilt in init and destroyed in cleanup, so every test starts with an empty list and no
    // dialog open.
    std::unique_ptr<MainWindow> m_window;
    // Counts calls to the file dialog's test answer; both Ctrl+O and Ctrl+S land here, because one
    // answer serves both dialogs.
    int m_saveDialogs = 0;

    DeviceTableView *grid() { return m_window->findChild<DeviceTableView *>(u"deviceTable"_s); }

    // Starts a search and feeds replies for devices 1 to count in that order, so row r holds
    // device r+1. Forgetting the requests afterwards leaves nextRequest with only what the test's
    // own keys send.
    void listDevices(int count)
    {
        m_window->search();
        for (int device = 1; device <= count; ++device)
            m_window->listReply(searchReply(device));
        m_fixture.forgetRequests();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_fixture.setUp());
        // The answer returns an empty name, which the tests treat as a cancelled dialog, so
        // nothing gets written or opened.
        FileDialog::setTestAnswer([this](const QString &, const QString &) {
            ++m_saveDialogs;
            return QString();
        });
    }

    void init()
    {
        // Two shortcuts on one key make Qt call it ambiguous and fire neither.
        QTest::failOnWarning(QRegularExpression(u"[Aa]mbiguous"_s));
        m_fixture.boxes.clear();
        m_saveDialogs = 0;
        // makeWindow is called after the boxes and counter are cleared, so anything the new window
        // shows is counted for this test.
        m_window = m_fixture.makeWindow();
        m_window->show();
        m_window->activateWindow();
        // Key clicks must reach an active window; otherwise its window-wide shortcuts would not
        // fire and the tests would fail for the wrong reason.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_fixture.forgetRequests();
    }

    void cleanup() { m_window.reset(); }

    void f5Searches()
    {
        listDevices(2);
        // The list already holds two displays, so a found count of 0 shows that F5 clears the list
        // as well as sending a fresh search request.
        QTest::keyClick(m_window.get(), Qt::Key_F5);
        QCOMPARE(m_fixture.nextRequest(), searchRequestFrame());
        QCOMPARE(m_window->foundCount(), 0);
    }

    // Ctrl+O asks for a plan file; cancelled, nothing more happens.
    void ctrlOAsksForAPlan()
    {
        QTest::keyClick(m_window.get(), Qt::Key_O, Qt::ControlModifier);
        // One dialog opened and no message box shown: the cancelled answer ends the command
        // quietly.
        QCOMPARE(m_saveDialogs, 1);
        QVERIFY(m_fixture.boxes.isEmpty());
    }

    void ctrlSOpensTheSaveDialog()
    {
        QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_saveDialogs, 1);
    }

    // The menu entries own their keys.
    void menuEntriesAndTheirKeys_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("open plan") << u"openPlanAction"_s << u"打开计划…"_s << QKeySequence(u"Ctrl+O"_s)
                                   << true;
        QTest::newRow("save") << u"saveAction"_s << u"保存为Excel"_s << QKeySequence(u"Ctrl+S"_s) << true;
        QTest::newRow("quit") << u"quitAction"_s << u"退出"_s << QKeySequence(u"Ctrl+Q"_s) << true;
        QTest::newRow("search") << u"searchAction"_s << u"搜索设备"_s << QKeySequence(u"F5"_s) << true;
        QTest::newRow("batch") << u"batchChangeAction"_s << u"批量修改…"_s << QKeySequence() << true;
        QTest::newRow("choose unconfirmed")
            << u"chooseUnconfirmedAction"_s << u"选择未确认的"_s << QKeySequence() << true;
        QTest::newRow("help") << u"helpAction"_s << u"使用说明"_s << QKeySequence(u"F1"_s) << true;
        QTest::newRow("about") << u"aboutAction"_s << u"关于"_s << QKeySequence() << true;
    }

    // Checks the action's caption, key and enabled state against the table above.
    void menuEntriesAndTheirKeys()
    {
        QFETCH(QString, action);
        QFETCH(QString, text);
        QFETCH(QKeySequence, keys);
        QFETCH(bool, enabled);
        const auto *entry = m_window->findChild<QAction *>(action);
        QVERIFY(entry);
        QCOMPARE(entry->text(), text);
        QCOMPARE(entry->shortcut(), keys);
        QCOMPARE(entry->isEnabled(), enabled);
        // An action with no associated widget has no live shortcut, so this check makes sure the
        // key above is really reachable from the window.
        QVERIFY(!entry->associatedObjects().isEmpty());
    }

    // Each button stands for its menu entry: the entry's caption, enabled with it, and a
    // click is the entry's command.
    void buttonsStandForTheirEntries_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("action");
        QTest::newRow("search") << u"searchButton"_s << u"searchAction"_s;
        QTest::newRow("network settings") << u"networkSettingsButton"_s << u"networkSettingsAction"_s;
        QTest::newRow("restart") << u"restartButton"_s << u"restartAction"_s;
        QTest::newRow("open page") << u"openPageButton"_s << u"openPageAction"_s;
        QTest::newRow("save") << u"saveButton"_s << u"saveAction"_s;
    }

    void buttonsStandForTheirEntries()
    {
        QFETCH(QString, button);
        QFETCH(QString, action);
        auto *pushButton = m_window->findChild<QPushButton *>(button);
        auto *entry = m_window->findChild<QAction *>(action);
        QVERIFY(pushButton && entry);
        QVERIFY(!pushButton->text().isEmpty());
        QCOMPARE(pushButton->text(), entry->text());
        // Disabling and re-enabling the entry must carry over to the button at once, without the
        // test touching the button.
        entry->setEnabled(false);
        QVERIFY(!pushButton->isEnabled());
        entry->setEnabled(true);
        QVERIFY(pushButton->isEnabled());
        QSignalSpy triggered(entry, &QAction::triggered);
        QTest::mouseClick(pushButton, Qt::LeftButton);
        QCOMPARE(triggered.size(), 1);
        // The caption must follow later renames too, not only be copied from the entry once.
        entry->setText(u"renamed"_s);
        QCOMPARE(pushButton->text(), u"renamed"_s);
    }

    // F1 opens the user guide: in the browser where it is installed, else a box says where
    // it was looked for.
    void f1OpensTheGuide()
    {
        QList<QUrl> opened;
        // Records the URL instead of starting a browser; returning true reports the open as
        // successful.
        Browser::setTestAnswer([&opened](const QUrl &url) {
            opened.append(url);
            return true;
        });
        QSignalSpy help(m_window->findChild<QAction *>(u"helpAction"_s), &QAction::triggered);
        QTest::keyClick(m_window.get(), Qt::Key_F1);
        // Cleared before the checks, because a failing QCOMPARE returns early and would leave the
        // answer holding a reference to the local list.
        Browser::setTestAnswer({});
        QCOMPARE(help.size(), 1);
        // Exactly one outcome: either the browser got the guide, or a box said where it was looked
        // for.
        QCOMPARE(opened.size() + m_fixture.boxes.size(), 1);
        if (!opened.isEmpty())
            QVERIFY(opened.first().toLocalFile().endsWith(u"/manual/zh_CN/index.html"_s));
    }

    void ctrlQCloses()
    {
        QTest::keyClick(m_window.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!m_window->isVisible());
    }

    // Enter after a search does nothing, also where a display now sits in the row that
    // was chosen before the search (the display chosen then may have been restarted and
    // answer later, in another row).
    void enterAfterASearchDoesNothing()
    {
        listDevices(3);
        grid()->setFocus();
        // The first Down lands on row 0, because no row is current after a search; the second
        // moves to row 1, which holds device 2.
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key_Down);
        QCOMPARE(m_window->selectedMac(), QByteArray::fromHex("00A0B0C0D002"));
        QTest::keyClick(m_window.get(), Qt::Key_F5);
        // Answers come back in the order 3, 1, 2, so row 1 now holds device 1 rather than the
        // device 2 chosen before the search.
        for (const int device : {3, 1, 2})
            m_window->listReply(searchReply(device));
        QVERIFY(grid()->hasFocus());
        QTest::keyClick(grid(), Qt::Key_Return);
        QVERIFY(!m_window->networkSettingsDialog().isVisible());
        // Once the user picks a row, Enter opens it.
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key_Return);
        QVERIFY(m_window->networkSettingsDialog().isVisible());
        QCOMPARE(m_window->networkSettingsDialog().findChild<QLabel *>(u"macLabel"_s)->text(),
                 u"00-A0-B0-C0-D0-03"_s);
    }

    void ctrlCCopiesTheCurrentRow()
    {
        listDevices(3);
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Down); // onto the first row: none is current after a search
        QTest::keyClick(grid(), Qt::Key_Down);
        QCOMPARE(m_window->deviceTable().currentRow(), 1);
        QTest::keyClick(m_window.get(), Qt::Key_C, Qt::ControlModifier);
        const QString copied = QGuiApplication::clipboard()->text();
        // copiedRowsText gives the exact text expected for row 1. The contains check additionally
        // pins the tab-separated name and address of device 2.
        QCOMPARE(copied, copiedRowsText(m_window->deviceTable(), {1}));
        QVERIFY2(copied.contains(u"\tLift 2\t192.168.1.2\t"_s), qPrintable(copied));
    }

    // A row without a device leaves the clipboard as it was.
    void ctrlCOnAnEmptyRowCopiesNothing()
    {
        QGuiApplication::clipboard()->setText(u"before"_s);
        QTest::keyClick(m_window.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_s);
    }

    void enterOnARowOpensTheSettings_data()
    {
        QTest::addColumn<int>("key");
        // Keys are stored as int, since the test data column is declared as int.
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }

    void enterOnARowOpensTheSettings()
    {
        QFETCH(int, key);
        listDevices(2);
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Down);
        // Row 1 holds device 2, which the dialog's MAC label and the window's selected MAC must
        // both show.
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key(key));
        NetworkSettingsDialog &dialog = m_window->networkSettingsDialog();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.findChild<QLabel *>(u"macLabel"_s)->text(), u"00-A0-B0-C0-D0-02"_s);
        QCOMPARE(m_window->selectedMac(), QByteArray::fromHex("00A0B0C0D002"));
        dialog.close();
    }

    // Enter belongs to the table: on a button it is the button's own.
    void enterElsewhereOpensNothing()
    {
        listDevices(1);
        auto *search = m_window->findChild<QPushButton *>(u"searchButton"_s);
        search->setFocus();
        // Return goes to the focused button, which handles it itself; the settings dialog stays
        // closed.
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(!m_window->networkSettingsDialog().isVisible());
    }
};

QTEST_MAIN(TestShortcuts)
#include "test_shortcuts.moc"
