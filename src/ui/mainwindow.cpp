/*
 * This is the main window: it searches for devices over UDP, lists their replies, and acts on the
 * selected device. Received datagrams are read one by one into m_replyRead and listed in m_table,
 * and the frame pacer then shows the collected rows at most once per frame. Each search round
 * sends one request; a single-shot timer ends the round and turns the counts of filtered and
 * dropped replies into notices. Auto refresh repeats the rounds on a timer. Notices are kept as a
 * list without repeats and shown as ⚠, with all texts in the tooltip.
 */
#include "ui/mainwindow.h"

#include "devicelink/filteredanswers.h"
#include "devicelink/messages.h"
#include "devicelink/receivequeuewarning.h"
#include "devicelink/routingview.h"
#include "devicelink/searchreply.h"
#include "devicelink/socketerror.h"
#include "devicelist/devicewebpage.h"
#include "devicelist/displayname.h"
#include "devicelist/displayrecord.h"
#include "devicelist/reachability.h"
#include "devicelist/tablesheet.h"
#include "programversion.h"
#include "ui/accessibledescriptions.h"
#include "ui/anchorlayout.h"
#include "ui/browser.h"
#include "ui/devicerowdelegate.h"
#include "ui/devicetableview.h"
#include "ui/filedialog.h"
#include "ui/helpcommands.h"
#include "ui/mainwindowshortcuts.h"
#include "ui/messagebox.h"
#include "ui/networksettingsdialog.h"
#include "ui/savefolder.h"
#include "ui/uifonts.h"
#include "ui/windowfileformats.h"
#include "ui/windowplacement.h"
#include "ui/windowsettings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

namespace quenvo {

namespace {

// addNotice and removeNotice match texts exactly, so the table-full notice must be built here,
// with the same row limit, both to add it and to remove it.
QString tableFullNotice(int maxRowCount)
{
    return MainWindow::tr("设备列表已满：最多列出 %1 台设备（一张 Excel 工作表的行数），之后的回复未列出。")
        .arg(maxRowCount);
}

// The buttons differ only in object name and font size: the save button uses 13 pixels, the others
// 14.
QPushButton *makeButton(QWidget *parent, const char *name, int fontPixels)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(songTiFont(fontPixels));
    return button;
}

// The client area that a 768 × 471 window keeps inside a standard frame, less the status
// bar: the controls were placed for it, and the window is never smaller.
constexpr QSize DesignClientSize(752, 414);
// Used both as the status bar's fixed height and in the window's first height, so the client area
// starts at DesignClientSize.
constexpr int StatusBarHeight = 19;

} // namespace

// With no endpoint given, one is created. m_changeService is built from *m_endpoint, which works
// only because m_endpoint is declared first: members are initialised in declaration order.
MainWindow::MainWindow(std::unique_ptr<UdpEndpoint> endpoint, QWidget *parent)
    : QMainWindow(parent), m_endpoint(endpoint ? std::move(endpoint) : std::make_unique<UdpEndpoint>()),
      m_changeService(*m_endpoint, &m_changeLog)
{
    setObjectName(QStringLiteral("mainWindow"));
    // The actions exist before the controls because buildControls fills the menu bar and the table
    // from them, and connectCommands wires them.
    m_actions = createMainWindowActions(this);
    buildControls();
    buildStatusBar();
    connectChangeService();
    // Runs after the controls and status panels exist, since it writes their texts and notices.
    retranslateTexts();
    connectCommands();
    wireHelpMenu(*this);
    addMainWindowShortcuts(*this, *m_deviceTableView);
    // Replies that arrive between frames are shown together, once per pacer frame at the screen's
    // frame interval.
    m_replyPacer = new FramePacer(
        FramePacer::frameMs(screen()), [this] { showCollectedReplies(); }, this);
    // Connected only after the pacer exists, because collectReplies calls m_replyPacer->request().
    connect(m_endpoint.get(), &UdpEndpoint::datagramsReceived, this, &MainWindow::collectReplies);

    // The menu bar is added above the controls: the window grows by its height.
    resize(DesignClientSize.width(),
           DesignClientSize.height() + StatusBarHeight + menuBar()->sizeHint().height());
    // A fixed starting place, set before restoreWindowSettings so that anything applied there
    // comes after it; showEvent then keeps the window on screen.
    move(590, 268);
    restoreWindowSettings(*this, *m_deviceTableView);
    // Opened last, once the table and the status panels that replies and notices reach are in
    // place.
    openEndpoint();
}

MainWindow::~MainWindow()
{
    // A plan still being read is waited for: its thread writes into what this window holds.
    if (m_planReader) {
        m_planReader->wait();
        delete m_planReader;
    }
    // Stops the endpoint while the table still exists: a reply that was on its way is
    // listed before the window goes, and none reaches a window being taken apart.
    m_endpoint->close();
}

NetworkSettingsDialog &MainWindow::networkSettingsDialog()
{
    // Created on first use only, so modifyRequested is connected exactly once.
    if (!m_networkSettingsDialog) {
        m_networkSettingsDialog = new NetworkSettingsDialog(this);
        connect(m_networkSettingsDialog, &NetworkSettingsDialog::modifyRequested, this,
                &MainWindow::modifyDevice);
    }
    return *m_networkSettingsDialog;
}

void MainWindow::buildControls()
{
    setWindowTitle(QStringLiteral("Quenvo V%1").arg(QLatin1String(ProgramVersion)));
    setFont(sansSerifFont(11));
    fillMenuBar(*menuBar(), m_actions);
    menuBar()->setObjectName(QStringLiteral("menuBar"));

    auto *client = new QWidget(this);
    setCentralWidget(client);
    m_searchButton = makeButton(client, "searchButton", 14);
    m_openPageButton = makeButton(client, "openPageButton", 14);
    m_networkSettingsButton = makeButton(client, "networkSettingsButton", 14);
    m_restartButton = makeButton(client, "restartButton", 14);
    m_saveButton = makeButton(client, "saveButton", 13);

    m_deviceTableView = new DeviceTableView(client);
    m_deviceTableView->setObjectName(QStringLiteral("deviceTable"));
    m_deviceTableView->setDeviceModel(&m_table);
    m_deviceTableView->setItemDelegate(new DeviceRowDelegate(m_deviceTableView));
    addDeviceActions(*m_deviceTableView, m_actions);

    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setInterval(RefreshIntervalMs);
    m_searchRoundTimer = new QTimer(this);
    // Single-shot: each sent round ends once, SearchRoundMs later, in finishSearchRound.
    m_searchRoundTimer->setSingleShot(true);
    m_searchRoundTimer->setInterval(SearchRoundMs);

    m_deviceCountLabel = new QLabel(client);
    m_deviceCountLabel->setObjectName(QStringLiteral("deviceCountLabel"));
    m_deviceCountLabel->setFont(songTiFont(13));

    // The table takes whatever room the window gains; the buttons above it keep their
    // places, the count and the save button stay below it at the bottom corners.
    using Anchor = AnchorLayout::Anchor;
    auto *layout = new AnchorLayout(client, DesignClientSize);
    layout->addWidget(m_searchButton, {32, 16, 89, 33});
    layout->addWidget(m_openPageButton, {152, 16, 89, 33});
    layout->addWidget(m_networkSettingsButton, {280, 16, 113, 33});
    layout->addWidget(m_restartButton, {416, 16, 89, 33});
    layout->addWidget(m_deviceTableView, {23, 62, 714, 315}, AnchorLayout::AllEdges);
    layout->addWidget(m_deviceCountLabel, {24, 392, 240, m_deviceCountLabel->sizeHint().height()},
                      Anchor::Left | Anchor::Bottom);
    layout->addWidget(m_saveButton, {640, 384, 99, 25}, Anchor::Right | Anchor::Bottom);

    // Tab goes through search, network settings, restart, open page, table, then save, which is
    // not the buttons' left-to-right order.
    setTabOrder(m_searchButton, m_networkSettingsButton);
    setTabOrder(m_networkSettingsButton, m_restartButton);
    setTabOrder(m_restartButton, m_openPageButton);
    setTabOrder(m_openPageButton, m_deviceTableView);
    setTabOrder(m_deviceTableView, m_saveButton);
}

void MainWindow::buildStatusBar()
{
    QStatusBar *status = statusBar();
    status->setObjectName(QStringLiteral("statusBar"));
    // The height is fixed to match the status bar height used when the window is sized.
    status->setFixedHeight(StatusBarHeight);
    m_endpointStatusPanel = new QLabel(status);
    m_endpointStatusPanel->setObjectName(QStringLiteral("endpointStatusPanel"));
    m_endpointStatusPanel->setFixedWidth(200);
    m_noticePanel = new QLabel(status);
    m_noticePanel->setObjectName(QStringLiteral("noticePanel"));
    // Wide enough for the ⚠ sign only; the notice texts themselves are shown in its tooltip.
    m_noticePanel->setFixedWidth(50);
    // A panel of its own: a status bar message would cover the other two.
    m_lastCommandPanel = new QLabel(status);
    m_lastCommandPanel->setObjectName(QStringLiteral("lastCommandPanel"));
    status->addWidget(m_endpointStatusPanel);
    status->addWidget(m_noticePanel);
    // A stretch of 1 gives this panel all the width the first two leave over.
    status->addWidget(m_lastCommandPanel, 1);
}

void MainWindow::connectCommands()
{
    // The buttons and the menu entries are two ways to one command.
    const std::pair<QPushButton *, QAction *> twins[] = {
        {m_searchButton, m_actions.search},   {m_networkSettingsButton, m_actions.networkSettings},
        {m_restartButton, m_actions.restart}, {m_openPageButton, m_actions.openPage},
        {m_saveButton, m_actions.save},
    };
    for (const auto &[button, action] : twins)
        standForAction(*button, *action);
    connect(m_actions.search, &QAction::triggered, this, &MainWindow::search);
    connect(m_actions.networkSettings, &QAction::triggered, this, &MainWindow::editSelectedDevice);
    connect(m_actions.restart, &QAction::triggered, this, &MainWindow::restartSelectedDevice);
    connect(m_actions.openPage, &QAction::triggered, this, &MainWindow::openSelectedDevicePage);
    connect(m_actions.save, &QAction::triggered, this, &MainWindow::saveTable);
    connect(m_actions.quit, &QAction::triggered, this, &QWidget::close);
    connect(m_actions.openPlan, &QAction::triggered, this, &MainWindow::openPlan);
    connect(m_actions.batchChange, &QAction::triggered, this, &MainWindow::batchChangeSelected);
    // A single click selects the device and enables its commands; a double click opens its page
    // through the same checks as the menu entry.
    connect(m_deviceTableView, &DeviceTableView::click, this, &MainWindow::selectCurrentDevice);
    connect(m_deviceTableView, &DeviceTableView::doubleClick, this, &MainWindow::openSelectedDevicePage);
    connect(m_actions.autoRefresh, &QAction::toggled, this, &MainWindow::setAutoRefresh);
    connect(m_refreshTimer, &QTimer::timeout, this, &MainWindow::refreshRound);
    connect(m_searchRoundTimer, &QTimer::timeout, this, &MainWindow::finishSearchRound);
    // The hidden columns are saved on every change, not only on close.
    connect(m_deviceTableView, &DeviceTableView::shownColumnsChanged, this,
            [this] { saveHiddenColumns(*m_deviceTableView); });
}

void MainWindow::setDeviceCommandsEnabled(bool enabled)
{
    // Only the three commands that act on one selected device are switched; search, save and the
    // others stay as they are.
    for (QAction *action : {m_actions.networkSettings, m_actions.restart, m_actions.openPage})
        action->setEnabled(enabled);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // While changes are still unconfirmed, declining the question ignores the close and the window
    // stays open. Accepting ends the run now, and then the settings are saved.
    if (m_changeService.isRunning()) {
        if (!MessageBox::question(this, tr("正在修改设备，尚未全部确认。停止并退出吗？"))) {
            event->ignore();
            return;
        }
        m_changeService.finishNow();
    }
    saveWindowSettings(*this, *m_deviceTableView);
    QMainWindow::closeEvent(event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Runs after the base class shows the window, so the geometry checked is the one really shown.
    keepOnScreen(this);
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateTexts();
    QMainWindow::changeEvent(event);
}

void MainWindow::retranslateTexts()
{
    retranslateMainWindowActions(*menuBar(), m_actions);
    showDeviceCount();
    showEndpointStatus();
    // The last command is kept as a function, so its text is built again in the new language.
    if (m_lastCommand)
        reportDone(m_lastCommand);
    describeMainWindowControls(*this);
    // The notices are said again in the new language.
    m_notices.clear();
    m_noticePanel->clear();
    m_noticePanel->setToolTip(QString());
    // Only notices that follow from the current state come back: the receive-queue and table-full
    // ones. A round's dropped or filtered notice returns only when a later round finds losses
    // again.
    if (m_endpointOpened) {
        if (const auto warning =
                receiveQueueWarning(m_endpoint->receiveBufferRequest(), m_endpoint->receiveBufferBytes()))
            addNotice(*warning);
    }
    if (m_table.droppedCount() > 0)
        addNotice(tableFullNotice(m_table.maxRowCount()));
}

void MainWindow::showEndpointStatus()
{
    m_endpointStatusPanel->setText(m_endpointOpened
                                       ? tr("服务已开启！监听端口：%1").arg(m_endpoint->localPort())
                                       : tr("服务开启失败！"));
}

void MainWindow::showDeviceCount()
{
    QString text = tr("设备数量：");
    // Empty before the first search, when the label shows only its prefix. The online count is
    // added only while rows are kept per MAC and at least one device is counted.
    if (m_shownDeviceCount) {
        text += QString::number(*m_shownDeviceCount);
        if (*m_shownDeviceCount > 0 && m_table.rowsKeptPerMac())
            text += tr("（在线 %1）").arg(m_table.onlineCount());
    }
    // The text is set only when it changed, since this runs after every paced frame.
    if (text != m_deviceCountLabel->text())
        m_deviceCountLabel->setText(text);
}

void MainWindow::openEndpoint()
{
    // A failed start-up is only reported here; every send tries to open again.
    m_endpointOpened = m_endpoint->open().hasValue();
    showEndpointStatus();
    // The receive-queue check needs an open endpoint, so a failed open stops here.
    if (!m_endpointOpened)
        return;
    // A small receive queue loses replies in a burst; the technician is told how to fix it.
    if (const auto warning =
            receiveQueueWarning(m_endpoint->receiveBufferRequest(), m_endpoint->receiveBufferBytes()))
        addNotice(*warning);
}

bool MainWindow::sendRequest(const QByteArray &frame, QWidget *boxParent)
{
    // On failure an error box opens, parented on boxParent so a dialog can own it, and false is
    // returned.
    if (const SocketOutcome sent = m_endpoint->sendDatagram(frame); !sent) {
        MessageBox::critical(boxParent, socketFailureText(sent.failure()));
        return false;
    }
    return true;
}

void MainWindow::addLogNotice(const ChangeLogFailure &failure)
{
    addNotice(tr("修改日志无法写入：%1").arg(changeLogFailureText(failure)));
}

// A text already listed is ignored, so calling this after every frame adds each notice once; the
// tooltip lists them one per line.
void MainWindow::addNotice(const QString &text)
{
    if (m_notices.contains(text))
        return;
    m_notices.append(text);
    m_noticePanel->setText(QStringLiteral("⚠"));
    m_noticePanel->setToolTip(m_notices.join(u'\n'));
}

void MainWindow::removeNotice(const QString &text)
{
    // A text not listed, such as a round notice never raised, changes nothing; the ⚠ goes when the
    // last notice is removed.
    if (!m_notices.removeOne(text))
        return;
    m_noticePanel->setText(m_notices.isEmpty() ? QString() : QStringLiteral("⚠"));
    m_noticePanel->setToolTip(m_notices.join(u'\n'));
}

void MainWindow::search()
{
    // The table stays as it is while the displays of a run are being confirmed.
    if (m_changeService.isRunning())
        return;
    m_states.clear();
    // A live list keeps 状态 for its 离线 marks.
    m_deviceTableView->setColumnHidden(DeviceTableModel::StatusColumn, !m_table.rowsKeptPerMac());
    m_quietUntil = QDeadlineTimer();
    m_table.startSearch();
    m_selectedMac.clear();
    // The table-full warning goes together with the old list.
    removeNotice(tableFullNotice(m_table.maxRowCount()));
    setDeviceCommandsEnabled(false);
    // The count starts over with the search, also when no display answers it.
    m_shownDeviceCount = 0;
    showDeviceCount();
    // Ends the reset, and sends the first round.
    sendSearchRound();
}

void MainWindow::refreshRound()
{
    // The table is prepared for the round and the count taken before the request goes out.
    m_table.beginRefreshRound();
    countListedDevices();
    sendSearchRound();
}

void MainWindow::sendSearchRound()
{
    // A new round takes back what the last one lost; what it loses itself is counted anew.
    removeNotice(m_droppedNotice);
    removeNotice(m_filteredNotice);
    // Only replies to this search are listed: whatever a flood or an earlier search left
    // waiting goes.
    m_endpoint->discardReceived();
    m_endpoint->beginSearchRound();
    // The round timer starts only if the request was sent; after a failed send no round ends and
    // no loss is counted.
    if (sendRequest(searchRequestFrame(), this))
        m_searchRoundTimer->start();
}

void MainWindow::finishSearchRound()
{
    m_searchRoundTimer->stop();
    // An empty optional compares below 0, so no count adds nothing; for example, 3 filtered
    // answers add a notice with the suggested fixes.
    if (const std::optional<qint64> filtered = m_endpoint->filteredInSearchRound(); filtered > 0) {
        // The text is kept so the next sendSearchRound can remove exactly this notice.
        m_filteredNotice = filteredAnswersNotice(
            *filtered, filteredAnswersFixes(m_endpoint->localInterfaces(), systemRoutingView(),
                                            tr("<设备网段>/24"), tr("<网卡>")));
        addNotice(m_filteredNotice);
    }
    const qint64 dropped = m_endpoint->droppedInSearchRound();
    if (dropped <= 0)
        return;
    m_droppedNotice = droppedRepliesNotice(dropped, m_endpoint->receiveBufferRequest());
    // Kept, like the filtered notice, so the next round removes it.
    addNotice(m_droppedNotice);
}

void MainWindow::setAutoRefresh(bool on)
{
    m_table.setRowsKeptPerMac(on);
    // Turning it on shows 状态 for the offline marks; turning it off does not hide it, which happens
    // at the next search.
    if (on)
        m_deviceTableView->setColumnHidden(DeviceTableModel::StatusColumn, false);
    countListedDevices();
    if (!on) {
        m_refreshTimer->stop();
        return;
    }
    m_refreshTimer->start();
    // The first round runs at once instead of one interval later.
    refreshRound();
}

// One reply is shown at once, without going through the pacer.
void MainWindow::listReply(const QByteArray &datagram, int interfaceIndex)
{
    collectReply(datagram, interfaceIndex);
    showCollectedReplies();
}

void MainWindow::collectReplies(DatagramBatch batch)
{
    for (const ReceivedDatagram &datagram : batch)
        collectReply(datagram.data, datagram.interfaceIndex);
    // One request for the whole batch; the pacer combines requests into one showing per frame.
    m_replyPacer->request();
}

void MainWindow::collectReply(QByteArrayView datagram, int interfaceIndex)
{
    if (!listsReplies())
        return;
    // A datagram that cannot be read as a search reply is skipped.
    if (!readSearchReply(datagram, m_replyRead))
        return;
    // The arrival interface is filled in only when its index matches a known local interface.
    if (const LocalInterface *interface = findInterface(m_endpoint->localInterfaces(), interfaceIndex))
        m_replyRead.arrivedOn = *interface;
    m_table.listDevice(m_replyRead);
}

void MainWindow::showCollectedReplies()
{
    // Runs after every paced frame; the table-full notice is added again each time, which
    // addNotice ignores once listed.
    m_table.showListedRows();
    if (m_table.droppedCount() > 0)
        addNotice(tableFullNotice(m_table.maxRowCount()));
    countListedDevices();
}

void MainWindow::countListedDevices()
{
    // Until the first reply the label keeps the count of the last search.
    if (m_table.deviceCount() == 0)
        return;
    m_shownDeviceCount = m_table.deviceCount();
    showDeviceCount();
}

void MainWindow::selectCurrentDevice()
{
    // An empty cell leaves the commands as they were; it does not disable them.
    m_selectedMac = m_table.cell(m_table.currentRow(), MacBytesColumn);
    if (m_selectedMac.isEmpty())
        return;
    setDeviceCommandsEnabled(true);
}

void MainWindow::openSelectedDevicePage()
{
    const int row = m_table.currentRow();
    if (!m_actions.openPage->isEnabled() || !m_table.holdsDevice(row))
        return;
    // A device the laptop cannot reach gets fixes offered instead of a page that would not load.
    if (m_table.outsideLocalSubnets(row)) {
        offerReachabilityFixes(row);
        return;
    }
    const DeviceWebPage page = deviceWebPageUrl(m_table.cellView(row, IpColumn));
    // When no URL can be made, the reason from deviceWebPageUrl is shown instead.
    if (page.url.isValid())
        Browser::openPage(this, page.url);
    else
        MessageBox::critical(this, tr("无法登录设备：%1").arg(page.reason));
}

void MainWindow::offerReachabilityFixes(int row)
{
    // Called only when outsideLocalSubnets(row) holds; the arrival interface and IP are
    // dereferenced unchecked, so that case must ensure both exist.
    const LocalInterface &interface = *m_table.arrivalInterface(row);
    const Ipv4Address ip = *m_table.address(row, IpColumn);
    const QList<Ipv4Address> listed = m_table.listedAddresses();
    const std::optional<ProposedAddress> proposal = proposedDisplayAddress(interface, listed);
    const std::optional<QString> command =
        laptopAddressCommand(ip, m_table.address(row, MaskColumn), interface, listed);

    QString text = tr("无法打开设备网页：设备地址 %1 不在本机网卡 %2 的网段内，本机到不了它。")
                       .arg(ip.toString(), interfaceText(interface, std::nullopt));
    // The choices appear in this order: 修改设备地址 only with a proposal, then 复制命令 only with a
    // command.
    QStringList choices;
    const QString copyCommand = tr("复制命令");
    if (proposal) {
        text += tr("\n\n办法一：把设备地址改为本机网段内的空闲地址 %1（子网掩码 %2）。")
                    .arg(proposal->ip.toString(), proposal->mask.toString());
        choices.append(tr("修改设备地址"));
    }
    if (command) {
        text += tr("\n\n办法二：给本机加一个设备网段的地址（需要 root）：\n%1").arg(*command);
        choices.append(copyCommand);
    }
    const int chosen = MessageBox::choose(this, text, choices);
    // A negative index means the box was dismissed without a choice.
    if (chosen < 0)
        return;
    // Any other choice is 修改设备地址, which exists only with a proposal, so proposal is set below. For
    // example, with only a command the choices are [复制命令], and choosing 0 copies it.
    if (choices[chosen] == copyCommand) {
        QGuiApplication::clipboard()->setText(*command);
        return;
    }
    // The settings dialog opens with the free address and the laptop's mask filled in;
    // the user still presses 修改.
    m_selectedMac = m_table.cell(row, MacBytesColumn);
    // All cells are copied from the row, then IP and mask are replaced by the proposed ones.
    DeviceRowCells cells;
    for (int column = 0; column < DeviceColumnCount; ++column)
        cells[column] = m_table.cell(row, column);
    cells[IpColumn] = proposal->ip.toString().toLatin1();
    cells[MaskColumn] = proposal->mask.toString().toLatin1();
    networkSettingsDialog().showDevice(cells);
}

QString MainWindow::deviceLabel(QByteArrayView mac) const
{
    // The first row with this MAC gives the label; with no such row the result is an empty string.
    for (int row = 0; row < m_table.rowCount(); ++row) {
        if (m_table.cellView(row, MacBytesColumn) != mac)
            continue;
        return displayLabel(m_table.cellView(row, NameColumn), mac);
    }
    return {};
}

void MainWindow::reportDone(std::function<QString()> text)
{
    // Stored so retranslateTexts can call it again in a new language.
    m_lastCommand = std::move(text);
    const QString shown = m_lastCommand();
    m_lastCommandPanel->setText(shown);
    m_lastCommandPanel->setToolTip(shown);
}

void MainWindow::editSelectedDevice()
{
    const int row = m_table.currentRow();
    const QByteArray mac = m_table.cell(row, MacBytesColumn);
    // Both the enabled action and a device in the current row are needed.
    if (!m_actions.networkSettings->isEnabled() || mac.isEmpty())
        return;
    m_selectedMac = mac;
    DeviceRowCells cells;
    for (int column = 0; column < DeviceColumnCount; ++column)
        cells[column] = m_table.cell(row, column);
    networkSettingsDialog().showDevice(cells);
}

void MainWindow::saveTable()
{
    const QString fileName =
        FileDialog::getSaveFileName(this, proposedSaveFileName(), QStringLiteral("xls (*.xls *.xlsx)"));
    // An empty name means the dialog was cancelled.
    if (fileName.isEmpty())
        return;
    const auto formats = windowFileFormats();
    // The workbook formats could not be loaded: the box names the file and the reason.
    if (!formats) {
        MessageBox::critical(
            this, tr("保存失败：%1\n%2")
                      .arg(QDir::toNativeSeparators(fileName), moduleFailureText(formats.failure())));
        return;
    }
    // The wait cursor is restored before any message box opens.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SaveOutcome saved = (*formats)->saveTableAsWorkbook(fileName, tableSheet(m_table));
    QApplication::restoreOverrideCursor();
    // A list that was not saved must not look saved.
    if (!saved) {
        MessageBox::critical(
            this, tr("保存失败：%1\n%2")
                      .arg(QDir::toNativeSeparators(fileName), (*formats)->saveFailureText(saved.failure())));
        return;
    }
    // Remembered only after a successful save.
    rememberSavedFile(fileName);
    // The native path is captured by value, and tr runs again whenever the text is shown, so it
    // follows the language.
    reportDone([shown = QDir::toNativeSeparators(fileName)] { return tr("已保存到 %1").arg(shown); });
}

} // namespace quenvo
