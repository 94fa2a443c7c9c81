#include "ui/mainwindow.h"

#include "devicelink/messages.h"
#include "devicelink/replyreader.h"
#include "devicelist/devicewebpage.h"
#include "export/saveworkbook.h"
#include "ui/devicetableview.h"
#include "ui/filedialog.h"
#include "ui/messagebox.h"
#include "ui/networksettingsdialog.h"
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
    button->setFont(SongTiFont(fontPixels));
    return button;
}

} // namespace

TForm1::TForm1(std::unique_ptr<UdpEndpoint> endpoint, QWidget *parent)
    : QMainWindow(parent), m_endpoint(endpoint ? std::move(endpoint) : std::make_unique<UdpEndpoint>())
{
    setObjectName(QStringLiteral("Form1"));
    buildControls();
    connect(m_endpoint.get(), &UdpEndpoint::datagramReceived, this, &TForm1::IdUDPServer1UDPRead);
    FormCreate();
    m_form2 = std::make_unique<TForm2>(m_selectedMac, *m_endpoint);
}

TForm1::~TForm1()
{
    closeEndpoint();
}

void TForm1::buildControls()
{
    setWindowTitle(QStringLiteral("Quenvo V3.66"));
    setFont(SansSerifFont(11));
    // The client area that a 768 × 471 window keeps inside a standard frame; the controls
    // were placed for it and keep their places when the window is resized.
    resize(752, 433);
    move(590, 268);

    auto *client = new QWidget(this);
    setCentralWidget(client);
    Button1 = makeButton(client, "Button1", QStringLiteral("搜索设备"), {32, 16, 89, 33}, 14);
    Button4 = makeButton(client, "Button4", QStringLiteral("登录设备"), {152, 16, 89, 33}, 14);
    Button2 = makeButton(client, "Button2", QStringLiteral("修改网络参数"), {280, 16, 113, 33}, 14);
    Button3 = makeButton(client, "Button3", QStringLiteral("重启设备"), {416, 16, 89, 33}, 14);
    Button6 = makeButton(client, "Button6", QStringLiteral("保存为Excel"), {640, 384, 99, 25}, 13);

    AdvStringGrid_user = new DeviceTableView(client);
    AdvStringGrid_user->setObjectName(QStringLiteral("AdvStringGrid_user"));
    AdvStringGrid_user->setGeometry(23, 62, 714, 315);
    AdvStringGrid_user->setDeviceModel(&m_table);

    Label1 = new QLabel(DeviceCountCaption, client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(SongTiFont(13));
    Label1->move(24, 392);
    Label1->adjustSize();

    QStatusBar *status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setFixedHeight(19);
    status->setSizeGripEnabled(false);
    statusPanel0 = new QLabel(status);
    statusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    statusPanel0->setFixedWidth(200);
    auto *statusPanel1 = new QLabel(status);
    statusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    statusPanel1->setFixedWidth(50);
    status->addWidget(statusPanel0);
    status->addWidget(statusPanel1);

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, AdvStringGrid_user);
    setTabOrder(AdvStringGrid_user, Button6);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(AdvStringGrid_user, &DeviceTableView::click, this, &TForm1::AdvStringGrid_userClick);
    connect(AdvStringGrid_user, &DeviceTableView::doubleClick, this, &TForm1::AdvStringGrid_userDblClick);
}

void TForm1::FormCreate()
{
    // A failed start-up is only reported here; every send tries to open again.
    const bool opened = !m_endpoint->open();
    statusPanel0->setText(opened ? QStringLiteral("服务已开启！监听端口：%1").arg(m_endpoint->localPort())
                                 : QStringLiteral("服务开启失败！"));
}

void TForm1::closeEndpoint()
{
    m_endpoint->close();
}

void TForm1::sendRequest(const TMyBuf &frame)
{
    if (const auto failure = m_endpoint->SendDatagram(frame))
        MessageBox::critical(this, *failure);
}

void TForm1::Button1Click()
{
    m_foundCount = 0;
    m_table.startSearch();
    Button2->setEnabled(false);
    Button3->setEnabled(false);
    Button4->setEnabled(false);
    sendRequest(BuildDeviceFrame({}, SearchRequestText()));
}

void TForm1::IdUDPServer1UDPRead(const QByteArray &datagram)
{
    std::optional<DeviceRowCells> cells = ReadSearchReply(datagram);
    if (!cells)
        return;
    ++m_foundCount;
    // Sizing the label lays its text out; that is done only when the count gains a digit,
    // which keeps a burst of thousands of replies fast.
    const qsizetype shownLength = Label1->text().size();
    Label1->setText(DeviceCountCaption + QString::number(m_foundCount));
    if (Label1->text().size() > shownLength)
        Label1->adjustSize();
    m_table.listDevice(m_foundCount, std::move(*cells));
}

void TForm1::AdvStringGrid_userClick()
{
    m_selectedMac = m_table.cell(MacBytesColumn, m_table.currentRow());
    if (m_selectedMac.isEmpty())
        return;
    Button2->setEnabled(true);
    Button3->setEnabled(true);
    Button4->setEnabled(true);
}

void TForm1::AdvStringGrid_userDblClick()
{
    Button4Click();
}

void TForm1::Button4Click()
{
    if (const auto url = DeviceWebPageUrl(m_table.cell(IpColumn, m_table.currentRow())))
        QDesktopServices::openUrl(*url);
}

void TForm1::Button3Click()
{
    if (m_selectedMac.isEmpty()) {
        MessageBox::information(this, QStringLiteral("请选择设备"));
        return;
    }
    sendRequest(BuildDeviceFrame(m_selectedMac, RestartRequestText()));
}

void TForm1::Button2Click()
{
    const QByteArray mac = m_table.cell(MacBytesColumn, m_table.currentRow());
    if (mac.isEmpty())
        return;
    m_selectedMac = mac;
    m_form2->OpenForDevice(m_table);
}

void TForm1::Button6Click()
{
    const QString fileName = FileDialog::getSaveFileName(this, QStringLiteral("网络电梯楼显IP列表.xls"),
                                                         QStringLiteral("xls (*.xls *.xlsx)"));
    if (fileName.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<QString> failure = SaveTableAsWorkbook(fileName, m_table.rows());
    QApplication::restoreOverrideCursor();
    // Saving shows nothing when it works; a list that was not saved must not look saved.
    if (failure)
        MessageBox::critical(this, QStringLiteral("保存失败：%1\n%2").arg(QDir::toNativeSeparators(fileName), *failure));
}

} // namespace quenvo
