#include "ui/mainwindow.h"

#include "devicelink/deviceframe.h"
#include "devicelink/messages.h"
#include "devicelink/receivequeuewarning.h"
#include "devicelist/devicerow.h"
#include "devicelist/devicewebpage.h"
#include "export/saveworkbook.h"
#include "ui/devicetableview.h"
#include "ui/filedialog.h"
#include "ui/messagebox.h"
#include "ui/networksettingsdialog.h"
#include "ui/noticepanel.h"
#include "ui/uifonts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace quenvo {

namespace {

const QString DeviceCountCaption = QStringLiteral("设备数量：");

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry,
                        int fontPixels)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFont(songTiFont(fontPixels));
    return button;
}

} // namespace

MainWindow::MainWindow(std::unique_ptr<UdpEndpoint> endpoint, QWidget *parent)
    : QMainWindow(parent), m_endpoint(endpoint ? std::move(endpoint) : std::make_unique<UdpEndpoint>()),
      m_networkSettingsDialog(std::make_unique<NetworkSettingsDialog>())
{
    setObjectName(QStringLiteral("mainWindow"));
    buildControls();
    connect(m_endpoint.get(), &UdpEndpoint::datagramReceived, this, &MainWindow::listReply);
    connect(m_networkSettingsDialog.get(), &NetworkSettingsDialog::modifyRequested, this,
            &MainWindow::modifySelectedDevice);
    openEndpoint();
}

MainWindow::~MainWindow()
{
    // Stops the endpoint while the table still exists: a reply that was on its way is
    // listed before the window goes, and none reaches a window being taken apart.
    m_endpoint->close();
}

void MainWindow::buildControls()
{
    setWindowTitle(QStringLiteral("Quenvo V3.66"));
    setFont(sansSerifFont(11));
    // The client area that a 768 × 471 window keeps inside a standard frame; the controls
    // were placed for it and keep their places when the window is resized.
    resize(752, 433);
    move(590, 268);

    auto *client = new QWidget(this);
    setCentralWidget(client);
    m_searchButton = makeButton(client, "searchButton", QStringLiteral("搜索设备"), {32, 16, 89, 33}, 14);
    m_openPageButton =
        makeButton(client, "openPageButton", QStringLiteral("登录设备"), {152, 16, 89, 33}, 14);
    m_networkSettingsButton =
        makeButton(client, "networkSettingsButton", QStringLiteral("修改网络参数"), {280, 16, 113, 33}, 14);
    m_restartButton = makeButton(client, "restartButton", QStringLiteral("重启设备"), {416, 16, 89, 33}, 14);
    m_saveButton = makeButton(client, "saveButton", QStringLiteral("保存为Excel"), {640, 384, 99, 25}, 13);

    m_deviceTableView = new DeviceTableView(client);
    m_deviceTableView->setObjectName(QStringLiteral("deviceTable"));
    m_deviceTableView->setGeometry(23, 62, 714, 315);
    m_deviceTableView->setDeviceModel(&m_table);

    m_deviceCountLabel = new QLabel(DeviceCountCaption, client);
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
    m_noticePanel = new NoticePanel(status);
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

void MainWindow::openEndpoint()
{
    // A failed start-up is only reported here; every send tries to open again.
    const bool opened = succeeded(m_endpoint->open());
    m_endpointStatusPanel->setText(
        opened ? QStringLiteral("服务已开启！监听端口：%1").arg(m_endpoint->localPort())
               : QStringLiteral("服务开启失败！"));
    if (!opened)
        return;
    // A small receive queue loses replies in a burst; the technician is told how to fix it.
    if (const auto warning =
            receiveQueueWarning(m_endpoint->receiveBufferRequest(), m_endpoint->receiveBufferBytes()))
        m_noticePanel->setNotice(NoticePanel::Notice::ReceiveQueue, *warning);
    else
        m_noticePanel->clearNotice(NoticePanel::Notice::ReceiveQueue);
}

bool MainWindow::sendRequest(const QByteArray &frame, QWidget *boxParent)
{
    if (const auto failure = m_endpoint->sendDatagram(frame)) {
        MessageBox::critical(boxParent, failure->text);
        return false;
    }
    return true;
}

void MainWindow::search()
{
    m_foundCount = 0;
    m_table.startSearch();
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
    std::optional<DeviceRowCells> cells = readDeviceRow(datagram);
    if (!cells)
        return;
    ++m_foundCount;
    // Sizing the label lays its text out; that is done only when the count gains a digit,
    // which keeps a burst of thousands of replies fast.
    const qsizetype shownLength = m_deviceCountLabel->text().size();
    m_deviceCountLabel->setText(DeviceCountCaption + QString::number(m_foundCount));
    if (m_deviceCountLabel->text().size() > shownLength)
        m_deviceCountLabel->adjustSize();
    m_table.listDevice(m_foundCount, std::move(*cells));
}

void MainWindow::selectCurrentDevice()
{
    m_selectedMac = m_table.cell(MacBytesColumn, m_table.currentRow());
    if (m_selectedMac.isEmpty())
        return;
    m_networkSettingsButton->setEnabled(true);
    m_restartButton->setEnabled(true);
    m_openPageButton->setEnabled(true);
}

void MainWindow::openSelectedDevicePage()
{
    if (const auto url = deviceWebPageUrl(m_table.cell(IpColumn, m_table.currentRow())))
        QDesktopServices::openUrl(*url);
}

void MainWindow::restartSelectedDevice()
{
    if (m_selectedMac.isEmpty()) {
        MessageBox::information(this, QStringLiteral("请选择设备"));
        return;
    }
    sendRequest(buildDeviceFrame(m_selectedMac, restartRequestText()), this);
}

void MainWindow::editSelectedDevice()
{
    const int row = m_table.currentRow();
    const QByteArray mac = m_table.cell(MacBytesColumn, row);
    if (mac.isEmpty())
        return;
    m_selectedMac = mac;
    DeviceRowCells cells;
    for (int column = 0; column < DeviceColumnCount; ++column)
        cells[column] = m_table.cell(column, row);
    m_networkSettingsDialog->showDevice(cells);
}

void MainWindow::modifySelectedDevice(const NetworkSettings &settings)
{
    QWidget *dialog = m_networkSettingsDialog.get();
    // A click on a row without a device empties the selection while the dialog is open;
    // the request would then name no display.
    if (m_selectedMac.isEmpty()) {
        MessageBox::information(dialog, QStringLiteral("请选择设备"));
        return;
    }
    if (sendRequest(buildDeviceFrame(m_selectedMac, setParametersText(settings)), dialog))
        dialog->close();
}

void MainWindow::saveTable()
{
    const QString fileName = FileDialog::getSaveFileName(this, QStringLiteral("网络电梯楼显IP列表.xls"),
                                                         QStringLiteral("xls (*.xls *.xlsx)"));
    if (fileName.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<QString> failure = saveTableAsWorkbook(fileName, m_table.rows());
    QApplication::restoreOverrideCursor();
    // Saving shows nothing when it works; a list that was not saved must not look saved.
    if (failure)
        MessageBox::critical(
            this, QStringLiteral("保存失败：%1\n%2").arg(QDir::toNativeSeparators(fileName), *failure));
}

} // namespace quenvo
