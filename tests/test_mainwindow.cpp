// The main window with its device table, driven by clicks, keys and datagrams.
#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "testdisplays.h"
#include "ui/browser.h"
#include "ui/devicerowdelegate.h"
#include "ui/devicetableview.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/networksettingsdialog.h"
#include "windowfixture.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QToolTip>
#include <QUdpSocket>

#include <cmath>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

constexpr Ipv4Address Loopback = Ipv4Address::localHost();

QByteArray searchReply(int device, const QByteArray &ip = {})
{
    const QByteArray address = ip.isEmpty() ? "192.168.1." + QByteArray::number(100 + device) : ip;
    const QByteArray json =
        R"({"CMD":"ReSearch","DevInfo":{"DevName":"Lift )" + QByteArray::number(device) + R"(","DevIP":")" +
        address + R"(","DevMGW":"255.255.255.0","GATE":"192.168.1.1","DHCP":"0","DevType":"KRM-PWX"}})";
    return buildDeviceFrame(mac(device, WindowMacs), json);
}

// Catches what log in hands to the desktop instead of starting a browser, and stands in
// for a browser that opens it.
class UrlCatcher final
{
public:
    UrlCatcher()
    {
        Browser::setTestAnswer([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }
    ~UrlCatcher() { Browser::setTestAnswer({}); }
    Q_DISABLE_COPY_MOVE(UrlCatcher)
    QList<QUrl> opened;
};

} // namespace

class TestMainWindow final : public QObject
{
    Q_OBJECT

    WindowFixture m_fixture;
    std::unique_ptr<MainWindow> m_window;

    QPushButton *button(const char *name) { return m_window->findChild<QPushButton *>(QLatin1String(name)); }
    DeviceTableView *grid() { return m_window->findChild<DeviceTableView *>(u"deviceTable"_s); }
    QString label() { return m_window->findChild<QLabel *>(u"deviceCountLabel"_s)->text(); }
    DeviceTableModel &table() { return m_window->deviceTable(); }

    // The centre of a cell of the table in the grid's viewport.
    QPoint cellCentre(int row, int column = 0)
    {
        return grid()->visualRect(table().index(row, column)).center();
    }

    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers, cellCentre(row));
    }

    void clickHeader(int column, Qt::KeyboardModifiers modifiers = {})
    {
        QHeaderView *header = grid()->horizontalHeader();
        const QPoint point(header->sectionViewportPosition(column) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, point);
    }

    // What the window system delivers for a double click: press, release, double click
    // (in place of the second press), release.
    static void doubleClick(QWidget *widget, const QPoint &point)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, point);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
    }

    void search(int devices)
    {
        m_window->search();
        for (int device = 1; device <= devices; ++device)
            m_window->listReply(searchReply(device));
    }

private slots:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }

    void init()
    {
        m_fixture.boxes.clear();
        m_window = m_fixture.makeWindow();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_fixture.forgetRequests();
    }

    void cleanup()
    {
        m_window.reset();
        MessageBox::setTestQuestionAnswer(false);
        MessageBox::setTestOptOut(false);
        WindowFixture::clearSettings();
    }

    void startState()
    {
        QCOMPARE(m_window->windowTitle(), u"Quenvo V3.66"_s);
        QCOMPARE(label(), u"设备数量："_s);
        const auto panel = m_window->statusBar()->findChild<QLabel *>(u"endpointStatusPanel"_s);
        QCOMPARE(panel->text(), u"服务已开启！监听端口：%1"_s.arg(m_window->endpoint().localPort()));
        QCOMPARE(panel->width(), 200);
        for (const char *name :
             {"searchButton", "networkSettingsButton", "restartButton", "openPageButton", "saveButton"})
            QVERIFY2(button(name)->isEnabled(), name);
        QCOMPARE(button("networkSettingsButton")->text(), u"修改网络参数"_s);
        QCOMPARE(button("networkSettingsButton")->geometry(), QRect(280, 16, 113, 33));
        QCOMPARE(grid()->geometry(), QRect(23, 62, 714, 315));
        QCOMPARE(table().rowCount(), 4);
        QCOMPARE(grid()->horizontalHeader()->sectionSize(2), 129);
        QCOMPARE(grid()->rowHeight(0), 28);
        QVERIFY(m_window->selectedMac().isEmpty());
        // The menu bar sits above the controls, which keep their client area.
        const int menuHeight = m_window->menuBar()->height();
        QVERIFY(menuHeight > 0);
        QCOMPARE(m_window->centralWidget()->geometry(), QRect(0, menuHeight, 752, 414));
        QCOMPARE(m_window->size(), QSize(752, 433 + menuHeight));
        QCOMPARE(m_window->minimumSize(), m_window->size());
        // No empty row looks chosen.
        QCOMPARE(table().currentRow(), DeviceTableModel::NoRow);
        QVERIFY(!grid()->selectionModel()->hasSelection());
    }

    void tabOrder()
    {
        QStringList order;
        QWidget *widget = button("searchButton");
        for (int i = 0; i < 7; ++i) {
            order.append(widget->objectName());
            widget = widget->nextInFocusChain();
            while (widget->focusPolicy() == Qt::NoFocus || !widget->isVisible())
                widget = widget->nextInFocusChain();
        }
        QCOMPARE(order,
                 (QStringList{u"searchButton"_s, u"networkSettingsButton"_s, u"restartButton"_s,
                              u"openPageButton"_s, u"deviceTable"_s, u"filterEdit"_s, u"saveButton"_s}));
    }

    // The table takes the room a larger window gains; the buttons above it keep their
    // places, the count and the save button stay at the bottom corners. No smaller than
    // the controls were placed for.
    void resizeKeepsTheTableFillingTheWindow_data()
    {
        QTest::addColumn<QSize>("grown");
        QTest::newRow("wider and taller") << QSize(248, 266);
        QTest::newRow("taller only") << QSize(0, 180);
        QTest::newRow("asked smaller") << QSize(-300, -200);
    }

    void resizeKeepsTheTableFillingTheWindow()
    {
        QFETCH(QSize, grown);
        const QSize start = m_window->size();
        m_window->resize(start + grown);
        QTRY_COMPARE(m_window->centralWidget()->width(), std::max(752, 752 + grown.width()));
        const QSize added = m_window->size() - start;
        QVERIFY(added.width() >= 0 && added.height() >= 0);
        QCOMPARE(grid()->geometry(), QRect(23, 62, 714 + added.width(), 315 + added.height()));
        QCOMPARE(button("networkSettingsButton")->geometry(), QRect(280, 16, 113, 33));
        QCOMPARE(button("saveButton")->geometry(), QRect(640 + added.width(), 384 + added.height(), 99, 25));
        QCOMPARE(m_window->findChild<QLabel *>(u"deviceCountLabel"_s)->pos(),
                 QPoint(24, 392 + added.height()));
        // The grid's columns reach its right edge, the status and interface columns beyond
        // it until the window is wide enough: no grey strip beside them.
        const QHeaderView *header = grid()->horizontalHeader();
        QTRY_VERIFY(header->length() >= grid()->viewport()->width());
    }

    void searchSendsTheSearchFrameAndDisablesTheDeviceButtons()
    {
        m_window->search();
        QCOMPARE(m_fixture.nextRequest().size(), 35);
        QVERIFY(!button("networkSettingsButton")->isEnabled());
        QVERIFY(!button("restartButton")->isEnabled());
        QVERIFY(!button("openPageButton")->isEnabled());
        QVERIFY(button("searchButton")->isEnabled());
        // The count starts over at once, also for a search nobody answers.
        QCOMPARE(label(), u"设备数量：0"_s);
    }

    void selectionRule()
    {
        clickRow(1); // nothing listed yet
        QVERIFY(m_window->selectedMac().isEmpty());
        QVERIFY(button("restartButton")->isEnabled());

        search(3);
        clickRow(1);
        QCOMPARE(m_window->selectedMac(), mac(2, WindowMacs));
        QVERIFY(button("networkSettingsButton")->isEnabled() && button("restartButton")->isEnabled() &&
                button("openPageButton")->isEnabled());

        QTest::keyClick(grid(), Qt::Key_Down);
        QCOMPARE(table().currentRow(), 2);
        QCOMPARE(m_window->selectedMac(), mac(3, WindowMacs));

        QTest::keyClick(grid(), Qt::Key_Down); // onto the empty fourth row
        QVERIFY(m_window->selectedMac().isEmpty());
        QVERIFY(button("restartButton")->isEnabled()); // the buttons keep their state

        QTest::keyClick(grid(), Qt::Key_PageUp);
        QCOMPARE(table().currentRow(), 0);
        QCOMPARE(m_window->selectedMac(), mac(1, WindowMacs));
    }

    // Keys that cannot move the current row fire no click.
    void noClickAtTheEnds()
    {
        search(2);
        clickRow(3);
        QVERIFY(m_window->selectedMac().isEmpty());
        // Devices fill the rows below without a click: a click now would select one.
        m_window->listReply(searchReply(3));
        m_window->listReply(searchReply(4));
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key_PageDown);
        QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier);
        QVERIFY(m_window->selectedMac().isEmpty());
        QCOMPARE(table().currentRow(), 3);
    }

    // The wheel scrolls the list and leaves the current row and the choice alone, so that
    // a click, a few notches and a Shift+click choose every row between.
    void wheelScrollsAndKeepsTheChoice()
    {
        search(60);
        clickRow(2);
        clickRow(4, Qt::ControlModifier);
        const QPoint middle = grid()->viewport()->rect().center();
        for (int notch = 0; notch < 8; ++notch) {
            QWheelEvent wheelDown(middle, grid()->viewport()->mapToGlobal(middle), {}, {0, -120},
                                  Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid()->viewport(), &wheelDown);
        }
        QVERIFY(grid()->verticalScrollBar()->value() > 10);
        QCOMPARE(table().currentRow(), 4);
        QCOMPARE(m_window->chosenDeviceRows(), (QList<int>{2, 4}));
        QCOMPARE(m_window->selectedMac(), mac(5, WindowMacs));

        clickRow(2);
        for (int notch = 0; notch < 8; ++notch) {
            QWheelEvent wheelDown(middle, grid()->viewport()->mapToGlobal(middle), {}, {0, -120},
                                  Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid()->viewport(), &wheelDown);
        }
        const int shown = grid()->indexAt(middle).row();
        QVERIFY(shown > 20);
        clickRow(shown, Qt::ShiftModifier);
        const QList<int> chosen = m_window->chosenDeviceRows();
        QCOMPARE(chosen.size(), shown - 1);
        QCOMPARE(chosen.first(), 2);
        QCOMPARE(chosen.last(), shown);
    }

    // Home and End move along the row; with Ctrl they go to the first and the last row.
    void homeAndEnd_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("Home") << QKeyCombination(Qt::Key_Home) << 5 << 0;
        QTest::newRow("End") << QKeyCombination(Qt::Key_End) << 5 << int(ShownColumnCount - 1);
        QTest::newRow("Ctrl+Home") << QKeyCombination(Qt::ControlModifier, Qt::Key_Home) << 0
                                   << int(IpColumn);
        QTest::newRow("Ctrl+End") << QKeyCombination(Qt::ControlModifier, Qt::Key_End) << 39 << int(IpColumn);
    }

    void homeAndEnd()
    {
        QFETCH(QKeyCombination, key);
        QFETCH(int, row);
        QFETCH(int, column);
        search(40);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCentre(5, IpColumn));
        QTest::keyClick(grid(), key.key(), key.keyboardModifiers());
        QCOMPARE(table().currentRow(), row);
        QCOMPARE(grid()->currentIndex().column(), column);
        QCOMPARE(m_window->selectedMac(), mac(row + 1, WindowMacs));
        QCOMPARE(m_window->chosenDeviceRows(), QList<int>{row});
        QVERIFY(grid()->viewport()->rect().intersects(grid()->visualRect(table().index(row, column))));
    }

    // Among 300 displays, Ctrl+F and a few keys find one: the filter lists the rows whose
    // name, address, MAC or model holds the text, the count says how many of all, and the
    // device commands act on the rows listed alone.
    void filterFindsADisplayAmongMany()
    {
        m_window->search();
        for (int n = 1; n <= 300; ++n) {
            const QByteArray json = Cp936::encode(
                uR"({"CMD":"ReSearch","DevInfo":{"DevName":"%1号梯","DevIP":"10.1.%2.%3","DevMGW":"255.255.0.0",)"
                uR"("GATE":"10.1.0.1","DHCP":"0","DevType":"KRM-PWX"}})"_s.arg(n)
                    .arg(n / 200)
                    .arg(n % 200 + 10));
            m_window->listReply(
                buildDeviceFrame(QByteArray::fromHex("00A0B0C0") + char(n >> 8) + char(n), json));
        }
        QTRY_COMPARE(label(), u"设备数量：300"_s);
        auto *filter = m_window->findChild<QLineEdit *>(u"filterEdit"_s);
        clickRow(0);
        QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(m_window->chosenDeviceRows().size(), 300);

        QTest::keyClick(grid(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), filter);
        filter->insert(u"10号梯"_s); // as an input method gives it
        QCOMPARE(label(), u"设备数量：3 / 300"_s);
        // Chosen before, hidden now: out of the commands' reach.
        QCOMPARE(m_window->chosenDeviceRows().size(), 3);
        QTest::mouseClick(button("restartButton"), Qt::LeftButton);
        QCOMPARE(m_fixture.boxes.size(), 1);
        QVERIFY2(m_fixture.boxes[0].startsWith(u"question: 重启以下 3 台设备吗？"_s),
                 qPrintable(m_fixture.boxes[0]));
        QVERIFY(m_fixture.boxes[0].contains(u"110号梯"_s) && !m_fixture.boxes[0].contains(u"100号梯"_s));

        // Enter goes to the first row listed; the keys step over the hidden rows.
        filter->setFocus();
        QTest::keyClick(filter, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), grid());
        QCOMPARE(table().cell(table().currentRow(), NameColumn), Cp936::encode(u"10号梯"_s));
        QCOMPARE(m_window->selectedMac(), QByteArray::fromHex("00A0B0C0000A"));
        QTest::keyClick(grid(), Qt::Key_Down);
        QCOMPARE(table().cell(table().currentRow(), NameColumn), Cp936::encode(u"110号梯"_s));
        QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(grid(), Qt::Key_Down);
        QCOMPARE(table().cell(table().currentRow(), NameColumn), Cp936::encode(u"210号梯"_s));

        // A MAC typed without its separators; a filter that hides the current row leaves
        // no row current, so no command reaches a display not listed.
        filter->setFocus();
        filter->selectAll();
        QTest::keyClicks(filter, u"b0c0012c"_s);
        QCOMPARE(label(), u"设备数量：1 / 300"_s);
        QCOMPARE(table().currentRow(), int(DeviceTableModel::NoRow));
        QVERIFY(m_window->selectedMac().isEmpty());
        QVERIFY(m_window->chosenDeviceRows().isEmpty());

        QTest::keyClick(filter, Qt::Key_Escape);
        QVERIFY(filter->text().isEmpty());
        QCOMPARE(label(), u"设备数量：300"_s);
        for (int row = 0; row < 300; ++row)
            QVERIFY(!grid()->isRowHidden(row));
    }

    void macWithALeadingZeroByte()
    {
        m_window->search();
        m_window->listReply(buildDeviceFrame(QByteArray::fromHex("001A2B3C4D5E"), R"({"CMD":"ReSearch"})"));
        clickRow(0);
        QCOMPARE(m_window->selectedMac(), QByteArray::fromHex("001A2B3C4D5E"));
        QCOMPARE(table().cell(0, MacTextColumn), QByteArray("00-1A-2B-3C-4D-5E"));
    }

    void rowsGrowFromTheFifthReply()
    {
        search(4);
        QCOMPARE(table().rowCount(), 4);
        m_window->listReply(searchReply(5));
        QCOMPARE(table().rowCount(), 5);
        QCOMPARE(label(), u"设备数量：5"_s);
        QCOMPARE(table().cell(4, IpColumn), QByteArray("192.168.1.105"));
    }

    // What the table keeps and numbers after a search is test_devicetable's
    // searchAfterSevenDevices, the choice searchLeavesNothingChosen; here the count starts over.
    void searchAfterSevenDevices()
    {
        search(7);
        clickRow(6);
        search(0);
        QCOMPARE(label(), u"设备数量：0"_s);
        QCOMPARE(m_window->foundCount(), 0);
    }

    void notRepliesChangeNothing()
    {
        search(1);
        m_window->listReply(QByteArray(10, '\0'));
        m_window->listReply(buildDeviceFrame({}, R"({"CMD":" **Searchnode"})"
                                                 "\r\n"));
        QCOMPARE(m_window->foundCount(), 1);
        QCOMPARE(label(), u"设备数量：1"_s);
    }

    // The orders a click gives are test_devicetable's sortOrders and sortList; here a click
    // and a Shift+click on the header reach the table.
    void headerClickSorts()
    {
        search(12);
        clickHeader(NumberColumn);
        QCOMPARE(table().sortList(), (QList<DeviceTableModel::SortKey>{{NumberColumn, true}}));
        QCOMPARE(table().cell(0, NumberColumn), QByteArray("1"));
        clickHeader(IpColumn, Qt::ShiftModifier);
        QCOMPARE(table().sortList(),
                 (QList<DeviceTableModel::SortKey>{{NumberColumn, true}, {IpColumn, true}}));
    }

    // After a sort the highlight is on the device that was chosen, and the commands act on
    // that same display: restart and log in reach the device the user sees highlighted.
    void selectionFollowsItsDeviceInASort()
    {
        UrlCatcher catcher;
        search(3);
        m_fixture.forgetRequests();
        clickRow(1);
        clickHeader(NumberColumn); // rows: -, 1, 2, 3
        QCOMPARE(table().currentRow(), 2);
        QVERIFY(grid()->selectionModel()->isRowSelected(2));
        QCOMPARE(grid()->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(m_window->selectedMac(), mac(2, WindowMacs));

        clickHeader(NumberColumn); // rows: 3, 2, 1, -
        QCOMPARE(table().cell(table().currentRow(), MacBytesColumn), mac(2, WindowMacs));
        QVERIFY(grid()->selectionModel()->isRowSelected(table().currentRow()));
        MessageBox::setTestQuestionAnswer(true);
        QTest::mouseClick(button("restartButton"), Qt::LeftButton);
        QCOMPARE(m_fixture.nextRequest().mid(2, 6), mac(2, WindowMacs));
        QTest::mouseClick(button("openPageButton"), Qt::LeftButton);
        QCOMPARE(catcher.opened, (QList<QUrl>{QUrl(u"http://192.168.1.102"_s)}));
    }

    // Two displays with one address, and a display that answers twice, are tinted, the
    // current row too, and say why in their tooltips; the other rows look as always.
    void conflictTint()
    {
        m_window->search();
        m_window->listReply(searchReply(1, "192.168.1.50"));
        m_window->listReply(searchReply(2));
        m_window->listReply(searchReply(3, "192.168.1.50"));
        m_window->listReply(searchReply(4));
        m_window->listReply(searchReply(4));
        clickRow(2);
        // A pixel of each row, right of the number column's text.
        const QImage shown = grid()->viewport()->grab().toImage();
        const auto colourOf = [&](int row) {
            const QRect cell = grid()->visualRect(table().index(row, NumberColumn));
            return shown.pixelColor(QPoint(cell.right() - 3, cell.center().y()) * shown.devicePixelRatio());
        };
        QCOMPARE(colourOf(0), DeviceRowDelegate::WarningBackground);
        QCOMPARE(colourOf(2), DeviceRowDelegate::SelectedWarningBackground);
        QCOMPARE(colourOf(3), DeviceRowDelegate::WarningBackground);
        QCOMPARE(colourOf(4), DeviceRowDelegate::WarningBackground);
        QCOMPARE(colourOf(1), grid()->palette().color(QPalette::Base));
        clickRow(1); // a row in no conflict is selected as always
        const QColor plainSelected = grid()->viewport()->grab().toImage().pixelColor(
            QPoint(grid()->visualRect(table().index(1, NumberColumn)).right() - 3,
                   grid()->visualRect(table().index(1, NumberColumn)).center().y()) *
            shown.devicePixelRatio());
        QVERIFY(plainSelected != DeviceRowDelegate::SelectedWarningBackground &&
                plainSelected != DeviceRowDelegate::WarningBackground);

        const auto tooltip = [&](int row) {
            return grid()->model()->index(row, IpColumn).data(Qt::ToolTipRole);
        };
        QCOMPARE(tooltip(0).toString(), u"IP地址冲突：Lift 3（00-A0-B0-C0-D0-03）"_s);
        QCOMPARE(tooltip(3).toString(), u"重复应答"_s);
        QVERIFY(tooltip(1).isNull());
        QCOMPARE(label(), u"设备数量：5"_s); // the rows and the count stay as listed
    }

    // The tooltip names displays by what they sent; markup in a name shows as its characters.
    void conflictTooltipShowsMarkupAsText()
    {
        m_window->search();
        m_window->listReply(buildDeviceFrame(mac(1, WindowMacs),
                                             R"({"CMD":"ReSearch","DevInfo":{"DevName":"<b>A</b>",)"
                                             R"("DevIP":"192.168.1.50"}})"));
        m_window->listReply(searchReply(2, "192.168.1.50"));
        const QPoint point = cellCentre(1);
        QHelpEvent help(QEvent::ToolTip, point, grid()->viewport()->mapToGlobal(point));
        QApplication::sendEvent(grid()->viewport(), &help);
        QVERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().contains(u"&lt;b&gt;A&lt;/b&gt;（00-A0-B0-C0-D0-01）"_s),
                 qPrintable(QToolTip::text()));
        QToolTip::hideText();
    }

    // The warning colours keep text readable: a contrast of at least 4.5 to 1, selected or not.
    void conflictTintIsReadable()
    {
        const auto luminance = [](const QColor &colour) {
            const auto linear = [](double channel) {
                return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
                   0.0722 * linear(colour.blueF());
        };
        const auto contrast = [&](const QColor &a, const QColor &b) {
            return (std::max(luminance(a), luminance(b)) + 0.05) /
                   (std::min(luminance(a), luminance(b)) + 0.05);
        };
        QVERIFY(contrast(DeviceRowDelegate::WarningBackground, DeviceRowDelegate::WarningText) >= 4.5);
        QVERIFY(contrast(DeviceRowDelegate::SelectedWarningBackground,
                         DeviceRowDelegate::SelectedWarningText) >= 4.5);
    }

    // On a screen narrower than the windows' places (the offscreen screen is 800 pixels
    // wide), each window is moved just enough to lie inside it.
    void windowsStayOnTheScreen()
    {
        const QRect available = m_window->screen()->availableGeometry();
        QVERIFY(available.contains(m_window->frameGeometry()));
        QCOMPARE(m_window->frameGeometry().right(), available.right());
        search(1);
        clickRow(0);
        QTest::mouseClick(button("networkSettingsButton"), Qt::LeftButton);
        QWidget &dialog = m_window->networkSettingsDialog();
        QVERIFY(dialog.isVisible());
        QVERIFY(available.contains(dialog.frameGeometry()));
        QCOMPARE(dialog.frameGeometry().right(), available.right());
    }

    // Release, double click, release: sorted, logged in between, sorted back.
    void headerDoubleClickSortsTwice()
    {
        search(4);
        UrlCatcher catcher;
        clickRow(0);
        QHeaderView *header = grid()->horizontalHeader();
        const QPoint point(header->sectionViewportPosition(0) + 10, header->height() / 2);
        doubleClick(header->viewport(), point);
        QCOMPARE(table().sortList(), (QList<DeviceTableModel::SortKey>{{NumberColumn, false}}));
        QCOMPARE(catcher.opened, (QList<QUrl>{QUrl(u"http://192.168.1.101"_s)}));
        QCOMPARE(table().cell(0, NumberColumn), QByteArray("4"));
    }

    void logIn_data()
    {
        QTest::addColumn<QByteArray>("ip");
        QTest::addColumn<QString>("url");
        QTest::newRow("address") << QByteArray("192.168.1.80") << u"http://192.168.1.80"_s;
        QTest::newRow("leading zeros") << QByteArray("192.168.001.010") << u"http://192.168.1.10"_s;
        QTest::newRow("a host name") << QByteArray("example.com") << QString();
        QTest::newRow("a path smuggled in") << QByteArray("1.2.3.4/evil") << QString();
        QTest::newRow("a port smuggled in") << QByteArray("1.2.3.4:8080") << QString();
        QTest::newRow("octet over 255") << QByteArray("1.2.3.256") << QString();
        QTest::newRow("three parts") << QByteArray("1.2.3") << QString();
        QTest::newRow("loopback") << QByteArray("127.0.0.1") << QString();
        QTest::newRow("this network") << QByteArray("0.0.0.0") << QString();
    }

    void logIn()
    {
        QFETCH(QByteArray, ip);
        QFETCH(QString, url);
        UrlCatcher catcher;
        m_window->search();
        m_window->listReply(searchReply(1, ip));
        clickRow(0);
        QTest::mouseClick(button("openPageButton"), Qt::LeftButton);
        QCOMPARE(catcher.opened, url.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(url)});
        // An address that opens nothing says why (the reasons: test_devicewebpage).
        QCOMPARE(m_fixture.boxes.size(), url.isEmpty() ? 1 : 0);
        if (url.isEmpty())
            QVERIFY2(m_fixture.boxes[0].startsWith(u"critical: 无法登录设备："_s),
                     qPrintable(m_fixture.boxes[0]));
    }

    void logInOnAnEmptyRowDoesNothing()
    {
        UrlCatcher catcher;
        QTest::mouseClick(button("openPageButton"), Qt::LeftButton);
        QVERIFY(catcher.opened.isEmpty());
        QVERIFY(m_fixture.boxes.isEmpty());
    }

    // After a search nothing is chosen, nothing looks chosen and no command acts on the
    // row that was chosen before, whichever way it is started; the sort marks go, and
    // the next header click sorts ascending.
    void searchLeavesNothingChosen()
    {
        UrlCatcher catcher;
        search(3);
        clickRow(1);
        clickHeader(IpColumn);
        clickHeader(IpColumn); // descending
        search(3);
        m_fixture.forgetRequests();
        QVERIFY(m_window->selectedMac().isEmpty());
        QCOMPARE(table().currentRow(), DeviceTableModel::NoRow);
        QVERIFY(!grid()->selectionModel()->hasSelection());
        QVERIFY(table().sortList().isEmpty());
        for (const char *name : {"networkSettingsAction", "restartAction", "openPageAction"})
            QVERIFY2(!m_window->findChild<QAction *>(QLatin1String(name))->isEnabled(), name);

        MessageBox::setTestQuestionAnswer(true);
        for (const char *name : {"networkSettingsAction", "restartAction", "openPageAction"})
            m_window->findChild<QAction *>(QLatin1String(name))->trigger();
        m_window->editSelectedDevice();
        m_window->restartSelectedDevice();
        m_window->openSelectedDevicePage();
        QHeaderView *header = grid()->horizontalHeader();
        doubleClick(header->viewport(), QPoint(header->sectionViewportPosition(IpColumn) + 10, 10));
        QVERIFY(!m_window->networkSettingsDialog().isVisible());
        QVERIFY(catcher.opened.isEmpty());
        QVERIFY(m_fixture.boxes.isEmpty());
        QVERIFY(m_fixture.nothingSent());

        // The double click sorted twice; a search later, one click sorts ascending.
        search(3);
        clickHeader(IpColumn);
        QCOMPARE(table().sortList(), (QList<DeviceTableModel::SortKey>{{IpColumn, true}}));
    }

    // A right press on a row chooses it as a click does; its menu holds the device commands,
    // which follow the buttons' state.
    void rightClickOffersTheDeviceCommands()
    {
        QStringList texts;
        for (const QAction *action : grid()->actions())
            texts.append(action->text());
        QCOMPARE(texts, (QStringList{u"修改网络参数"_s, u"批量修改…"_s, u"重启设备"_s, u"登录设备"_s}));
        QCOMPARE(grid()->contextMenuPolicy(), Qt::ActionsContextMenu);

        search(3);
        QVERIFY(!grid()->actions().at(0)->isEnabled());
        // Sent to the view alone: through the window system the press would also open the
        // menu, which waits for a user.
        const QPoint point = cellCentre(2);
        QMouseEvent press(QEvent::MouseButtonPress, point, grid()->viewport()->mapToGlobal(point),
                          Qt::RightButton, Qt::RightButton, {});
        QApplication::sendEvent(grid()->viewport(), &press);
        QCOMPARE(m_window->selectedMac(), mac(3, WindowMacs));
        QVERIFY(grid()->actions().at(0)->isEnabled());
        QVERIFY(grid()->actions().at(1)->isEnabled()); // 批量修改…
    }

    // A right press inside the choice keeps it, for a menu that acts on every chosen row;
    // on a row outside it, that row alone is chosen.
    void rightClickKeepsTheChoiceItFallsIn()
    {
        search(8);
        clickRow(1);
        clickRow(4, Qt::ShiftModifier);
        const auto rightPress = [this](int row) {
            const QPoint point = cellCentre(row);
            QMouseEvent press(QEvent::MouseButtonPress, point, grid()->viewport()->mapToGlobal(point),
                              Qt::RightButton, Qt::RightButton, {});
            QApplication::sendEvent(grid()->viewport(), &press);
        };
        rightPress(3);
        QCOMPARE(m_window->chosenDeviceRows(), (QList<int>{1, 2, 3, 4}));
        QCOMPARE(table().currentRow(), 3);
        QCOMPARE(m_window->selectedMac(), mac(4, WindowMacs));
        rightPress(6);
        QCOMPARE(m_window->chosenDeviceRows(), QList<int>{6});
        QCOMPARE(m_window->selectedMac(), mac(7, WindowMacs));
    }

    // 重启设备 names the display and asks first, No being the default; "不再询问" with Yes
    // turns the question off for good, with No it changes nothing.
    void restartAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("optOut");
        QTest::addColumn<bool>("askedAgain");
        QTest::newRow("no") << false << false << true;
        QTest::newRow("yes") << true << false << true;
        QTest::newRow("yes, not again") << true << true << false;
        QTest::newRow("no, not again") << false << true << true;
    }

    void restartAsksFirst()
    {
        QFETCH(bool, yes);
        QFETCH(bool, optOut);
        QFETCH(bool, askedAgain);
        search(2);
        m_fixture.forgetRequests();
        clickRow(1);
        MessageBox::setTestQuestionAnswer(yes);
        MessageBox::setTestOptOut(optOut);
        QTest::mouseClick(button("restartButton"), Qt::LeftButton);
        const QString device = u"Lift 2（00-A0-B0-C0-D0-02）"_s;
        QCOMPARE(m_fixture.boxes, QStringList{u"question: 要重启 %1 吗？"_s.arg(device)});
        const auto panel = m_window->statusBar()->findChild<QLabel *>(u"lastCommandPanel"_s);
        if (yes) {
            QCOMPARE(m_fixture.nextRequest().mid(2, 6), mac(2, WindowMacs));
            QCOMPARE(panel->text(), u"已向 %1 发送重启"_s.arg(device));
        } else {
            QVERIFY(m_fixture.nothingSent());
            QCOMPARE(panel->text(), QString());
        }

        // Asked again, in this window and the next.
        m_window = m_fixture.makeWindow();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        search(2);
        clickRow(1);
        m_fixture.boxes.clear();
        m_fixture.forgetRequests();
        MessageBox::setTestQuestionAnswer(true);
        QTest::mouseClick(button("restartButton"), Qt::LeftButton);
        QCOMPARE(m_fixture.boxes.size(), askedAgain ? 1 : 0);
        QCOMPARE(m_fixture.nextRequest().mid(2, 6), mac(2, WindowMacs));
    }

    // The name and mask columns start hidden; the header's menu shows them, the window's
    // size and the columns' widths and visibility come back in the next window.
    void columnsAndSizeAreRemembered()
    {
        QHeaderView *header = grid()->horizontalHeader();
        QVERIFY(header->isSectionHidden(NameColumn) && header->isSectionHidden(MaskColumn));
        QVERIFY(header->isSectionHidden(MacBytesColumn));
        QStringList offered;
        for (const QAction *action : header->actions())
            offered.append(action->text());
        QCOMPARE(offered, (QStringList{u"序号"_s, u"设备名称"_s, u"设备IP地址"_s, u"MAC地址"_s, u"网关"_s,
                                       u"DHCP"_s, u"设备型号"_s, u"子网掩码"_s, u"状态"_s, u"本机网卡"_s}));
        const auto columnAction = [&header](int column) {
            return header->findChild<QAction *>(u"showColumn%1"_s.arg(column));
        };
        QVERIFY(!columnAction(NameColumn)->isChecked());
        columnAction(NameColumn)->trigger();
        columnAction(MaskColumn)->trigger();
        columnAction(DhcpColumn)->trigger();
        QVERIFY(!header->isSectionHidden(NameColumn) && !header->isSectionHidden(MaskColumn));
        QVERIFY(header->isSectionHidden(DhcpColumn));
        search(1);
        QCOMPARE(table().data(table().index(0, NameColumn)).toString(), u"Lift 1"_s);
        QVERIFY(grid()->visualRect(table().index(0, MaskColumn)).width() > 100);

        header->resizeSection(IpColumn, 200);
        m_window->resize(900, 640);
        m_window->close();
        m_window = m_fixture.makeWindow();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        header = grid()->horizontalHeader();
        QVERIFY(!header->isSectionHidden(NameColumn) && !header->isSectionHidden(MaskColumn));
        QVERIFY(header->isSectionHidden(DhcpColumn) && header->isSectionHidden(MacBytesColumn));
        QVERIFY(!columnAction(DhcpColumn)->isChecked() && columnAction(NameColumn)->isChecked());
        QCOMPARE(header->sectionSize(IpColumn), 200);
        QCOMPARE(m_window->size(), QSize(900, 640));
    }

    // Dragging a column's right edge widens it and sorts nothing; a click inside still sorts.
    void headerEdgeResizesWithoutSorting()
    {
        search(2);
        QHeaderView *header = grid()->horizontalHeader();
        const int edge = header->sectionViewportPosition(IpColumn) + header->sectionSize(IpColumn) - 1;
        const int before = header->sectionSize(IpColumn);
        const auto send = [header](QEvent::Type type, int x, Qt::MouseButtons buttons) {
            const QPoint point(x, header->height() / 2);
            QMouseEvent event(type, point, header->viewport()->mapToGlobal(point),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
            QApplication::sendEvent(header->viewport(), &event);
        };
        send(QEvent::MouseMove, edge, Qt::NoButton);
        send(QEvent::MouseButtonPress, edge, Qt::LeftButton);
        send(QEvent::MouseMove, edge + 40, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, edge + 40, Qt::NoButton);
        QCOMPARE(header->sectionSize(IpColumn), before + 40);
        QVERIFY(table().sortList().isEmpty());
        clickHeader(IpColumn);
        QCOMPARE(table().sortList(), (QList<DeviceTableModel::SortKey>{{IpColumn, true}}));
    }

    // The last column shown cannot be hidden: the table never becomes a blank box.
    void lastShownColumnStays()
    {
        QHeaderView *header = grid()->horizontalHeader();
        const QList<QAction *> actions = header->actions();
        for (QAction *action : actions) {
            if (action->isChecked() && action->isEnabled())
                action->trigger();
        }
        QCOMPARE(header->count() - header->hiddenSectionCount(), 1);
        const auto shown =
            std::find_if(actions.begin(), actions.end(), [](QAction *a) { return a->isChecked(); });
        QVERIFY(shown != actions.end());
        QVERIFY(!(*shown)->isEnabled());
    }

    // A saved size larger than the screen comes back inside it.
    void rememberedPlaceStaysOnTheScreen()
    {
        m_window->resize(3000, 2000);
        m_window->move(5000, 4000);
        m_window->close();
        m_window = m_fixture.makeWindow();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        const QRect available = m_window->screen()->availableGeometry();
        QTRY_VERIFY(available.intersects(m_window->frameGeometry()));
        QVERIFY(available.contains(m_window->frameGeometry().topLeft()));
    }

    // Closing a window in which nothing changed leaves the settings file as it was (no
    // write, no wait for the disk); a changed width is still written.
    void unchangedSettingsAreNotRewritten()
    {
        m_window->close();
        const QString settingsFile = QSettings().fileName();
        const auto fileText = [&settingsFile] {
            QFile file(settingsFile);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        QFile file(settingsFile);
        QVERIFY(file.open(QIODevice::Append));
        // A rewrite of the file drops comments.
        file.write("; left alone\n");
        file.close();
        for (int reopen = 0; reopen < 2; ++reopen) {
            m_window = m_fixture.makeWindow();
            m_window->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
            m_window->close();
            const QString text = fileText();
            QVERIFY2(text.endsWith(u"; left alone\n"_s), qPrintable(text));
        }
        m_window = m_fixture.makeWindow();
        grid()->horizontalHeader()->resizeSection(IpColumn, 211);
        m_window->close();
        QVERIFY(!fileText().contains(u"; left alone"_s));
        m_window = m_fixture.makeWindow();
        QCOMPARE(grid()->horizontalHeader()->sectionSize(IpColumn), 211);
    }

    void aboutShowsTheVersion()
    {
        m_window->findChild<QAction *>(u"aboutAction"_s)->trigger();
        QCOMPARE(m_fixture.boxes.size(), 1);
        QVERIFY2(m_fixture.boxes[0].startsWith(u"plain: Quenvo 3.66\n"_s), qPrintable(m_fixture.boxes[0]));
    }

    // Right after a search the buttons are disabled; a double click on a row chooses it
    // with its first press and logs in.
    void doubleClickChoosesTheRowAndLogsIn()
    {
        UrlCatcher catcher;
        search(3);
        QVERIFY(!button("openPageButton")->isEnabled());
        doubleClick(grid()->viewport(), cellCentre(2));
        QCOMPARE(catcher.opened, (QList<QUrl>{QUrl(u"http://192.168.1.103"_s)}));
        QCOMPARE(m_window->selectedMac(), mac(3, WindowMacs));
    }

    // A reply that came over the network names the interface it came in on; one on
    // loopback comes from this computer and is never marked as out of reach.
    void repliesNameTheirInterface()
    {
        m_window->search();
        QUdpSocket display;
        display.writeDatagram(searchReply(1, "10.99.0.7"), QHostAddress::LocalHost,
                              m_window->endpoint().localPort());
        QTRY_COMPARE(m_window->foundCount(), 1);
        QCOMPARE(table().data(table().index(0, InterfaceColumn)).toString(), u"lo 127.0.0.1/8"_s);
        QCOMPARE(table().headerData(InterfaceColumn, Qt::Horizontal).toString(), u"本机网卡"_s);
        QVERIFY(!table().outsideLocalSubnets(0));
        QVERIFY(!grid()->isColumnHidden(InterfaceColumn));
    }

    // 自动刷新: off at first; on, each display keeps one row over the rounds, one not heard
    // for three rounds is marked 离线 and counted apart, and the sort and the current row
    // stay through a round.
    void autoRefreshKeepsOneRowPerDisplay()
    {
        QAction *autoRefresh = m_window->autoRefreshAction();
        QCOMPARE(autoRefresh->objectName(), u"autoRefreshAction"_s);
        QVERIFY(autoRefresh->isCheckable() && !autoRefresh->isChecked());
        search(2);
        m_window->listReply(searchReply(1));
        QCOMPARE(m_window->foundCount(), 3); // without it, a second answer is a second row

        m_fixture.forgetRequests();
        autoRefresh->setChecked(true);
        QVERIFY(!m_fixture.nextRequest().isEmpty()); // a round goes out at once
        m_window->search();
        for (int device : {3, 1, 2, 1})
            m_window->listReply(searchReply(device));
        QCOMPARE(m_window->foundCount(), 3);
        QCOMPARE(label(), u"设备数量：3（在线 3）"_s);

        clickHeader(IpColumn);
        table().setCurrentRow(table().rowCount() - 1);
        const QByteArray chosen = table().cell(table().currentRow(), MacBytesColumn);
        const auto sortList = table().sortList();
        for (int round = 0; round <= DisplayWatch::OfflineAfterRounds; ++round) {
            m_window->refreshRound();
            m_window->listReply(searchReply(1));
            m_window->listReply(searchReply(2, "192.168.1.50"));
        }
        QCOMPARE(label(), u"设备数量：3（在线 2）"_s);
        QCOMPARE(table().sortList(), sortList);
        QCOMPARE(table().cell(table().currentRow(), MacBytesColumn), chosen);
        int offline = -1, moved = -1;
        for (int row = 0; row < table().rowCount(); ++row) {
            if (table().cell(row, MacBytesColumn) == mac(3, WindowMacs))
                offline = row;
            if (table().cell(row, MacBytesColumn) == mac(2, WindowMacs))
                moved = row;
        }
        QCOMPARE(table().data(table().index(offline, StatusColumn)).toString(), u"离线"_s);
        QCOMPARE(table().cell(moved, IpColumn), QByteArray("192.168.1.50"));

        // Off again: a search lists every answer as it did.
        autoRefresh->setChecked(false);
        search(1);
        m_window->listReply(searchReply(1));
        QCOMPARE(m_window->foundCount(), 2);
        QCOMPARE(label(), u"设备数量：2"_s);
    }

    void restart()
    {
        QTest::mouseClick(button("restartButton"), Qt::LeftButton);
        QCOMPARE(m_fixture.boxes, QStringList{u"plain: 请选择设备"_s});
        QVERIFY(m_fixture.nothingSent());

        search(2);
        m_fixture.forgetRequests();
        clickRow(1);
        MessageBox::setTestQuestionAnswer(true);
        QTest::mouseClick(button("restartButton"), Qt::LeftButton);
        const QByteArray frame = m_fixture.nextRequest();
        QCOMPARE(frame.size(), 30);
        QCOMPARE(frame.mid(2, 6), mac(2, WindowMacs));
        QCOMPARE(frame.sliced(10), QByteArray("{\"CMD\":\" ReStart\"}\r\n"));

        clickRow(3); // no device: the selection is gone
        m_fixture.boxes.clear();
        QTest::mouseClick(button("restartButton"), Qt::LeftButton);
        QCOMPARE(m_fixture.boxes, QStringList{u"plain: 请选择设备"_s});
    }

    // Replies that came before a search, still waiting to be listed, are not its answers.
    void searchListsNothingFromBefore()
    {
        QUdpSocket display;
        QVERIFY(display.bind(QHostAddress::LocalHost, 0));
        for (int device = 1; device <= 3; ++device)
            display.writeDatagram(searchReply(device), QHostAddress::LocalHost,
                                  m_window->endpoint().localPort());
        QThread::msleep(100); // received, not yet listed: the main thread is busy
        m_window->search();
        display.writeDatagram(searchReply(9), QHostAddress::LocalHost, m_window->endpoint().localPort());
        QTRY_COMPARE(m_window->foundCount(), 1);
        QTest::qWait(100);
        QCOMPARE(m_window->foundCount(), 1);
        QCOMPARE(table().cell(0, IpColumn), QByteArray("192.168.1.109"));
    }

    // A receive queue smaller than asked for shows a warning sign with the fix as tooltip.
    void receiveQueueNotice_data()
    {
        QTest::addColumn<int>("request");
        QTest::addColumn<bool>("warned");
        QFile maximumFile(u"/proc/sys/net/core/rmem_max"_s);
        const int maximum =
            maximumFile.open(QIODevice::ReadOnly) ? maximumFile.readAll().trimmed().toInt() : 0;
        QTest::newRow("the system's default") << 0 << false;
        if (maximum > 0 && maximum < 512 * 1024 * 1024)
            QTest::newRow("more than the system allows") << maximum * 2 << true;
    }

    void receiveQueueNotice()
    {
        QFETCH(int, request);
        QFETCH(bool, warned);
        auto endpoint = std::make_unique<UdpEndpoint>(Loopback, 0, Loopback, m_fixture.displaysPort());
        endpoint->setReceiveBufferRequest(request);
        MainWindow window(std::move(endpoint));
        const auto panel = window.statusBar()->findChild<QLabel *>(u"noticePanel"_s);
        QVERIFY(panel);
        QCOMPARE(panel->text() == u"⚠"_s, warned);
        QCOMPARE(panel->toolTip().contains(u"sysctl -w net.core.rmem_max=%1"_s.arg(request)), warned);
    }

    // A second copy of the program cannot have the port: its panel says so and each
    // search shows the failure box; once the port is free, the next search goes out.
    void secondCopyOfTheProgram()
    {
        const quint16 port = m_window->endpoint().localPort();
        MainWindow second(std::make_unique<UdpEndpoint>(Loopback, port, Loopback, m_fixture.displaysPort()));
        const auto panel = second.statusBar()->findChild<QLabel *>(u"endpointStatusPanel"_s);
        QCOMPARE(panel->text(), u"服务开启失败！"_s);
        second.search();
        QCOMPARE(m_fixture.boxes,
                 QStringList{u"critical: Could not bind socket. Address and port are already in use."_s});
        QCOMPARE(second.deviceTable().rowCount(), 4);

        m_window.reset();
        m_fixture.boxes.clear();
        second.search();
        QVERIFY(m_fixture.boxes.isEmpty());
        QCOMPARE(m_fixture.nextRequest().size(), 35);
        QCOMPARE(panel->text(), u"服务开启失败！"_s);
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
