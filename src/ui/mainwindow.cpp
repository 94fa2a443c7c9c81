#include "ui/mainwindow.h"

#include "devicelink/deviceframe.h"
#include "devicelink/messages.h"
#include "devicelink/receivequeuewarning.h"
#include "devicelist/devicerow.h"
#include "devicelist/devicewarnings.h"
#include "devicelist/devicewebpage.h"
#include "export/saveworkbook.h"
#include "programversion.h"
#include "ui/accessibledescriptions.h"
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
#include "ui/windowplacement.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace quenvo {

namespace {

QString tableFullNotice(int maxRowCount)
{
    return MainWindow::tr("设备列表已满：最多列出 %1 台设备（一张 Excel 工作表的行数），之后的回复未列出。")
        .arg(maxRowCount);
}

QPushButton *makeButton(QWidget *parent, const char *name, const QRect &geometry, int fontPixels)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFont(songTiFont(fontPixels));
    return button;
}

} // namespace

MainWindow::MainWindow(std::unique_ptr<UdpEndpoint> endpoint, QWidget *parent)
    : QMainWindow(parent), m_endpoint(endpoint ? std::move(endpoint) : std::make_unique<UdpEndpoint>()),
      m_networkSettingsDialog(new NetworkSettingsDialog(this))
{
    setObjectName(QStringLiteral("mainWindow"));
    buildControls();
    retranslateTexts();
    addMainWindowShortcuts(*this, *m_deviceTableView);
    connect(m_endpoint.get(), &UdpEndpoint::datagramReceived, this, &MainWindow::collectReply);
    connect(m_endpoint.get(), &UdpEndpoint::deliveryFinished, this, &MainWindow::showCollectedReplies);
    connect(m_networkSettingsDialog, &NetworkSettingsDialog::modifyRequested, this,
            &MainWindow::modifyDevice);
    openEndpoint();
    wireHelpMenu(*this);
}

MainWindow::~MainWindow()
{
    // Stops the endpoint while the table still exists: a reply that was on its way is
    // listed before the window goes, and none reaches a window being taken apart.
    m_endpoint->close();
}

void MainWindow::buildControls()
{
    setWindowTitle(QStringLiteral("Quenvo V%1").arg(QLatin1String(ProgramVersion)));
    setFont(sansSerifFont(11));
    // The client area that a 768 × 471 window keeps inside a standard frame; the controls
    // were placed for it and keep their places when the window is resized.
    resize(752, 433);
    move(590, 268);

    auto *client = new QWidget(this);
    setCentralWidget(client);
    m_searchButton = makeButton(client, "searchButton", {32, 16, 89, 33}, 14);
    m_openPageButton = makeButton(client, "openPageButton", {152, 16, 89, 33}, 14);
    m_networkSettingsButton = makeButton(client, "networkSettingsButton", {280, 16, 113, 33}, 14);
    m_restartButton = makeButton(client, "restartButton", {416, 16, 89, 33}, 14);
    m_saveButton = makeButton(client, "saveButton", {640, 384, 99, 25}, 13);

    m_deviceTableView = new DeviceTableView(client);
    m_deviceTableView->setObjectName(QStringLiteral("deviceTable"));
    m_deviceTableView->setGeometry(23, 62, 714, 315);
    m_deviceTableView->setDeviceModel(&m_table);
    m_deviceTableView->setItemDelegate(new DeviceRowDelegate(m_deviceTableView));

    m_deviceCountLabel = new QLabel(client);
    m_deviceCountLabel->setObjectName(QStringLiteral("deviceCountLabel"));
    m_deviceCountLabel->setFont(songTiFont(13));
    m_deviceCountLabel->move(24, 392);
    m_deviceCountLabel->adjustSize();

    QStatusBar *status = statusBar();
    status->setObjectName(QStringLiteral("statusBar"));
    status->setFixedHeight(19);
    status->setSizeGripEnabled(false);
    m_endpointStatusPanel = new QLabel(status);
    m_endpointStatusPanel->setObjectName(QStringLiteral("endpointStatusPanel"));
    m_endpointStatusPanel->setFixedWidth(200);
    m_noticePanel = new QLabel(status);
    m_noticePanel->setObjectName(QStringLiteral("noticePanel"));
    m_noticePanel->setFixedWidth(50);
    status->addWidget(m_endpointStatusPanel);
    status->addWidget(m_noticePanel);

    setTabOrder(m_searchButton, m_networkSettingsButton);
    setTabOrder(m_networkSettingsButton, m_restartButton);
    setTabOrder(m_restartButton, m_openPageButton);
    setTabOrder(m_openPageButton, m_deviceTableView);
    setTabOrder(m_deviceTableView, m_saveButton);

    connect(m_searchButton, &QPushButton::clicked, this, &MainWindow::search);
    connect(m_networkSettingsButton, &QPushButton::clicked, this, &MainWindow::editSelectedDevice);
    connect(m_restartButton, &QPushButton::clicked, this, &MainWindow::restartSelectedDevice);
    connect(m_openPageButton, &QPushButton::clicked, this, &MainWindow::openSelectedDevicePage);
    connect(m_saveButton, &QPushButton::clicked, this, &MainWindow::saveTable);
    connect(m_deviceTableView, &DeviceTableView::click, this, &MainWindow::selectCurrentDevice);
    connect(m_deviceTableView, &DeviceTableView::doubleClick, this, &MainWindow::openSelectedDevicePage);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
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
    m_searchButton->setText(tr("搜索设备"));
    m_openPageButton->setText(tr("登录设备"));
    m_networkSettingsButton->setText(tr("修改网络参数"));
    m_restartButton->setText(tr("重启设备"));
    m_saveButton->setText(tr("保存为Excel"));
    showDeviceCount();
    showEndpointStatus();
    describeMainWindowControls(*this);
    // The notices are said again in the new language.
    const bool tableFull = m_table.droppedCount() > 0;
    m_notices.clear();
    m_noticePanel->clear();
    m_noticePanel->setToolTip(QString());
    if (m_endpointOpened) {
        if (const auto warning =
                receiveQueueWarning(m_endpoint->receiveBufferRequest(), m_endpoint->receiveBufferBytes()))
            addNotice(*warning);
    }
    if (tableFull)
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
    // Until the first reply the label keeps the count of the last search.
    const QString text =
        tr("设备数量：") + (m_shownDeviceCount > 0 ? QString::number(m_shownDeviceCount) : QString());
    if (text == m_deviceCountLabel->text())
        return;
    // Sizing the label lays its text out; that is done only when the text grows.
    const bool longer = text.size() > m_deviceCountLabel->text().size();
    m_deviceCountLabel->setText(text);
    if (longer)
        m_deviceCountLabel->adjustSize();
}

void MainWindow::openEndpoint()
{
    // A failed start-up is only reported here; every send tries to open again.
    m_endpointOpened = succeeded(m_endpoint->open());
    showEndpointStatus();
    if (!m_endpointOpened)
        return;
    // A small receive queue loses replies in a burst; the technician is told how to fix it.
    if (const auto warning =
            receiveQueueWarning(m_endpoint->receiveBufferRequest(), m_endpoint->receiveBufferBytes()))
        addNotice(*warning);
}

bool MainWindow::sendRequest(const QByteArray &frame, QWidget *boxParent)
{
    if (const auto failure = m_endpoint->sendDatagram(frame)) {
        MessageBox::critical(boxParent, failure->text);
        return false;
    }
    return true;
}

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
    if (!m_notices.removeOne(text))
        return;
    m_noticePanel->setText(m_notices.isEmpty() ? QString() : QStringLiteral("⚠"));
    m_noticePanel->setToolTip(m_notices.join(u'\n'));
}

void MainWindow::search()
{
    m_table.startSearch();
    removeNotice(tableFullNotice(m_table.maxRowCount()));
    m_networkSettingsButton->setEnabled(false);
    m_restartButton->setEnabled(false);
    m_openPageButton->setEnabled(false);
    // Only replies to this search are listed: whatever a flood or an earlier search left
    // waiting goes.
    m_endpoint->discardReceived();
    sendRequest(buildDeviceFrame({}, searchRequestText()), this);
}

void MainWindow::listReply(const QByteArray &datagram)
{
    collectReply(datagram);
    showCollectedReplies();
}

void MainWindow::collectReply(const QByteArray &datagram)
{
    if (const std::optional<DeviceRowCells> cells = readDeviceRow(datagram))
        m_table.listDevice(*cells);
}

void MainWindow::showCollectedReplies()
{
    m_table.showListedRows();
    if (m_table.droppedCount() > 0)
        addNotice(tableFullNotice(m_table.maxRowCount()));
    // Until the first reply the label keeps the count of the last search.
    if (m_table.deviceCount() == 0)
        return;
    m_shownDeviceCount = m_table.deviceCount();
    showDeviceCount();
}

void MainWindow::selectCurrentDevice()
{
    m_selectedMac = m_table.cell(m_table.currentRow(), MacBytesColumn);
    if (m_selectedMac.isEmpty())
        return;
    m_networkSettingsButton->setEnabled(true);
    m_restartButton->setEnabled(true);
    m_openPageButton->setEnabled(true);
}

void MainWindow::openSelectedDevicePage()
{
    const int row = m_table.currentRow();
    if (!m_table.holdsDevice(row))
        return;
    const DeviceWebPage page = deviceWebPageUrl(m_table.cellView(row, IpColumn));
    if (page.url.isValid())
        Browser::openPage(this, page.url);
    else
        MessageBox::critical(this, tr("无法登录设备：%1").arg(page.reason));
}

void MainWindow::restartSelectedDevice()
{
    if (m_selectedMac.isEmpty()) {
        MessageBox::information(this, tr("请选择设备"));
        return;
    }
    sendRequest(buildDeviceFrame(m_selectedMac, restartRequestText()), this);
}

void MainWindow::editSelectedDevice()
{
    const int row = m_table.currentRow();
    const QByteArray mac = m_table.cell(row, MacBytesColumn);
    if (mac.isEmpty())
        return;
    m_selectedMac = mac;
    DeviceRowCells cells;
    for (int column = 0; column < DeviceColumnCount; ++column)
        cells[column] = m_table.cell(row, column);
    m_networkSettingsDialog->showDevice(cells);
}

void MainWindow::modifyDevice(const QByteArray &mac, const NetworkSettings &settings)
{
    // A request without a MAC would be taken by every display.
    if (mac.isEmpty())
        return;
    QWidget *dialog = m_networkSettingsDialog;
    const QStringList warnings = settingsWarnings(m_table, mac, settings);
    if (!warnings.isEmpty() && !MessageBox::question(dialog, warnings.join(u'\n') + tr("\n\n仍要修改吗？")))
        return;
    if (sendRequest(buildDeviceFrame(mac, setParametersText(settings)), dialog))
        dialog->close();
}

void MainWindow::saveTable()
{
    const QString fileName =
        FileDialog::getSaveFileName(this, QDir(saveDialogFolder()).filePath(tr("网络电梯楼显IP列表.xls")),
                                    QStringLiteral("xls (*.xls *.xlsx)"));
    if (fileName.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<QString> failure = saveTableAsWorkbook(fileName, m_table.workbookRows());
    QApplication::restoreOverrideCursor();
    // Saving shows nothing when it works; a list that was not saved must not look saved.
    if (failure)
        MessageBox::critical(this, tr("保存失败：%1\n%2").arg(QDir::toNativeSeparators(fileName), *failure));
    else
        rememberSaveFolder(fileName);
}

} // namespace quenvo
