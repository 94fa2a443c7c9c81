#include "ui/networksettingsdialog.h"

#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "devicelink/udpendpoint.h"
#include "devicelist/devicetablemodel.h"
#include "ui/ipedit.h"
#include "ui/messagebox.h"
#include "ui/uifonts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace quenvo {

namespace {

// Address fields of a display that takes its address by DHCP are shown in this grey.
const QColor DhcpGrey(160, 160, 164);
const QString DesignAddress = QStringLiteral("192.168.1.108");

QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, QPoint position, int fontPixels)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(SongTiFont(fontPixels));
    label->move(position);
    label->adjustSize();
    return label;
}

TIPEdit *makeAddressField(QWidget *parent, const char *name, QPoint position)
{
    auto *field = new TIPEdit(parent);
    field->setObjectName(QLatin1String(name));
    // Set by pixel size before the geometry, so the fields are laid out for it.
    field->setFont(SansSerifFont(12, true));
    field->setGeometry(QRect(position, QSize(129, 21)));
    field->SetCursor(Qt::IBeamCursor);
    field->SetIPString(DesignAddress);
    return field;
}

} // namespace

TForm2::TForm2(const QByteArray &selectedMac, UdpEndpoint &endpoint, QWidget *parent)
    : QWidget(parent, Qt::Window), m_selectedMac(selectedMac), m_endpoint(endpoint)
{
    setObjectName(QStringLiteral("Form2"));
    // Closing the main window ends the program, also while this dialog is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    buildControls();
}

void TForm2::buildControls()
{
    setWindowTitle(QStringLiteral("网络参数设置"));
    setFont(SansSerifFont(11));
    // The client area a 316 × 395 window keeps inside a standard frame.
    resize(300, 357);
    move(711, 312);

    makeLabel(this, "Label2", QStringLiteral("MAC地址："), {32, 24}, 16);
    Label5 = makeLabel(this, "Label5", QString(), {112, 24}, 16);
    makeLabel(this, "Label4", QStringLiteral("设备类型："), {32, 56}, 16);
    Label6 = makeLabel(this, "Label6", QString(), {112, 56}, 16);

    GroupBox1 = new QGroupBox(QStringLiteral("网络参数"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setFont(SongTiFont(13));
    GroupBox1->setGeometry(24, 96, 249, 185);
    makeLabel(GroupBox1, "Label7", QStringLiteral("IP地址："), {16, 32}, 14);
    makeLabel(GroupBox1, "Label8", QStringLiteral("子网掩码："), {16, 72}, 14);
    makeLabel(GroupBox1, "Label9", QStringLiteral("网关："), {16, 112}, 14);

    // Focusable controls are created in their tab order, which an address field's four
    // octet fields then follow as well: subnet mask, gateway, address, then "修改".

    // The DHCP mode: set from the table, sent in the request, never shown.
    RadioButton1 = new QRadioButton(QStringLiteral("自动获取"), GroupBox1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton1->hide();
    RadioButton2 = new QRadioButton(QStringLiteral("使用以下IP地址"), GroupBox1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->hide();
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            RadioButton1Click();
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            RadioButton2Click();
    });
    IPEdit2 = makeAddressField(GroupBox1, "IPEdit2", {96, 72});
    IPEdit3 = makeAddressField(GroupBox1, "IPEdit3", {96, 112});
    IPEdit1 = makeAddressField(GroupBox1, "IPEdit1", {96, 32});

    // The device name, carried unchanged into the request.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->hide();

    Button1 = new QPushButton(QStringLiteral("修改"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(104, 304, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);

    // The request text; its settings lines are rewritten before every send.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setPlainText(SetParametersLines({}).join(u'\n'));
    Memo1->hide();
}

void TForm2::OpenForDevice(const DeviceTableModel &table)
{
    const int row = table.currentRow();
    const auto text = [&](int column) { return Cp936::decode(table.cell(column, row)); };
    Edit1->setText(text(NameColumn));
    Label5->setText(text(MacTextColumn));
    Label5->adjustSize();
    Label6->setText(text(ModelColumn));
    Label6->adjustSize();
    IPEdit1->SetIPString(text(IpColumn));
    IPEdit3->SetIPString(text(GatewayColumn));
    IPEdit2->SetIPString(text(MaskColumn));

    const QByteArray dhcp = table.cell(DhcpColumn, row);
    if (dhcp == Cp936::encode(u"开启")) {
        RadioButton1->setChecked(true);
        setAddressFieldsEditable(false);
    } else if (dhcp == Cp936::encode(u"关闭")) {
        RadioButton2->setChecked(true);
        setAddressFieldsEditable(true);
    }

    show();
    raise();
    activateWindow();
}

void TForm2::RadioButton1Click()
{
    setAddressFieldsEditable(false);
}

void TForm2::RadioButton2Click()
{
    setAddressFieldsEditable(true);
}

void TForm2::setAddressFieldsEditable(bool editable)
{
    for (TIPEdit *field : {IPEdit1, IPEdit2, IPEdit3}) {
        field->setEnabled(editable);
        field->SetColor(editable ? palette().color(QPalette::Base) : DhcpGrey);
    }
}

NetworkSettings TForm2::settings() const
{
    return {Edit1->text(), IPEdit1->IPString(), IPEdit2->IPString(), IPEdit3->IPString(),
            RadioButton1->isChecked()};
}

void TForm2::Button1Click()
{
    QStringList lines = Memo1->toPlainText().split(u'\n');
    const QStringList settingsLines = SetParametersSettingsLines(settings());
    for (int i = 0; i < settingsLines.size(); ++i)
        lines[FirstSettingsLine + i] = settingsLines[i];
    Memo1->setPlainText(lines.join(u'\n'));

    // A click on a row without a device empties the selection while the dialog is open;
    // the request would then name no display.
    if (m_selectedMac.isEmpty()) {
        MessageBox::information(this, QStringLiteral("请选择设备"));
        return;
    }
    if (const auto failure = m_endpoint.SendDatagram(BuildDeviceFrame(m_selectedMac, RequestText(lines)))) {
        MessageBox::critical(this, *failure);
        return;
    }
    close();
}

} // namespace quenvo
