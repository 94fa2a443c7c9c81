#include "ui/networksettingsdialog.h"

#include "devicelink/codepage936.h"
#include "devicelist/devicerow.h"
#include "devicelist/displayname.h"
#include "ipaddress/ipv4address.h"
#include "ui/accessibledescriptions.h"
#include "ui/ipaddressedit.h"
#include "ui/ipoctetedit.h"
#include "ui/messagebox.h"
#include "ui/uifonts.h"
#include "ui/windowplacement.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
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
    label->setFont(songTiFont(fontPixels));
    label->move(position);
    label->adjustSize();
    return label;
}

IpAddressEdit *makeAddressField(QWidget *parent, const char *name, QPoint position)
{
    auto *field = new IpAddressEdit(parent);
    field->setObjectName(QLatin1String(name));
    // Set by pixel size before the geometry, so the fields are laid out for it.
    field->setFont(sansSerifFont(12, true));
    field->setGeometry(QRect(position, QSize(129, 21)));
    field->setCursorShape(Qt::IBeamCursor);
    field->setIpString(DesignAddress);
    return field;
}

// The field's address from a table cell, or an empty field when the cell holds none.
void fillAddressField(IpAddressEdit *field, QByteArrayView cell)
{
    if (const std::optional<Ipv4Address> address = readAddress(cell))
        field->setIpString(address->toString());
    else
        field->clear();
}

} // namespace

NetworkSettingsDialog::NetworkSettingsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("networkSettingsDialog"));
    // Closing the main window ends the program, also while this dialog is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    buildControls();
}

void NetworkSettingsDialog::buildControls()
{
    setFont(sansSerifFont(11));
    // The client area a 316 × 395 window keeps inside a standard frame, 64 pixels taller
    // for the name and the address mode.
    resize(300, 421);
    move(711, 280);

    makeLabel(this, "macCaption", QString(), {32, 24}, 16);
    m_macLabel = makeLabel(this, "macLabel", QString(), {112, 24}, 16);
    m_macLabel->setFont(macAddressFont(16));
    makeLabel(this, "modelCaption", QString(), {32, 56}, 16);
    m_modelLabel = makeLabel(this, "modelLabel", QString(), {112, 56}, 16);
    makeLabel(this, "nameCaption", QString(), {32, 88}, 16);

    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("networkGroup"));
    group->setFont(songTiFont(13));
    group->setGeometry(24, 128, 249, 217);
    makeLabel(group, "ipAddressCaption", QString(), {16, 96}, 14);
    makeLabel(group, "subnetMaskCaption", QString(), {16, 136}, 14);
    makeLabel(group, "gatewayCaption", QString(), {16, 176}, 14);

    // Focusable controls are created in their tab order, which an address field's four
    // octet fields then follow as well: top to bottom as they stand, the name, the address
    // mode, address, subnet mask and gateway, and "修改" last.
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("deviceNameEdit"));
    m_nameEdit->setFont(songTiFont(14));
    m_nameEdit->setGeometry(116, 86, 157, 22);

    m_dhcpRadio = new QRadioButton(group);
    m_dhcpRadio->setObjectName(QStringLiteral("dhcpRadio"));
    m_dhcpRadio->setGeometry(16, 28, 217, 20);
    m_staticRadio = new QRadioButton(group);
    m_staticRadio->setObjectName(QStringLiteral("staticAddressRadio"));
    m_staticRadio->setGeometry(16, 56, 217, 20);
    connect(m_staticRadio, &QRadioButton::toggled, this, &NetworkSettingsDialog::setAddressFieldsEditable);

    m_ipAddressEdit = makeAddressField(group, "ipAddressEdit", {96, 96});
    m_subnetMaskEdit = makeAddressField(group, "subnetMaskEdit", {96, 136});
    m_gatewayEdit = makeAddressField(group, "gatewayEdit", {96, 176});

    m_modifyButton = new QPushButton(this);
    m_modifyButton->setObjectName(QStringLiteral("modifyButton"));
    m_modifyButton->setGeometry(104, 368, 75, 25);
    m_modifyButton->setDefault(true);
    connect(m_modifyButton, &QPushButton::clicked, this, &NetworkSettingsDialog::requestModify);
    retranslateTexts();
}

void NetworkSettingsDialog::retranslateTexts()
{
    setWindowTitle(tr("网络参数设置"));
    const std::pair<const char *, QString> captions[] = {
        {"macCaption", tr("MAC地址：")},         {"modelCaption", tr("设备类型：")},
        {"nameCaption", tr("设备名称：")},       {"ipAddressCaption", tr("IP地址：")},
        {"subnetMaskCaption", tr("子网掩码：")}, {"gatewayCaption", tr("网关：")},
    };
    for (const auto &[name, caption] : captions) {
        auto *label = findChild<QLabel *>(QLatin1String(name));
        label->setText(caption);
        label->adjustSize();
    }
    findChild<QGroupBox *>(QStringLiteral("networkGroup"))->setTitle(tr("网络参数"));
    m_dhcpRadio->setText(tr("自动获取"));
    m_staticRadio->setText(tr("使用以下IP地址"));
    m_modifyButton->setText(tr("修改"));
    describeNetworkSettingsControls(*this);
}

void NetworkSettingsDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateTexts();
    QDialog::changeEvent(event);
}

std::optional<QString> NetworkSettingsDialog::nameToSend()
{
    // Sent back exactly as listed unless the user typed in it.
    if (!m_nameEdit->isModified() || m_nameEdit->text() == m_deviceName)
        return m_deviceName;
    const QString name = m_nameEdit->text();
    switch (displayNameProblem(name)) {
    case DisplayNameProblem::None:
        return name;
    case DisplayNameProblem::NotStorable:
        MessageBox::information(this, tr("设备名称中有显示器无法保存的字符，请修改名称。"));
        return std::nullopt;
    case DisplayNameProblem::TooLong:
        if (MessageBox::question(
                this, tr("设备名称有 %1 字节，超过显示器保存的 %2 字节，可能被截断。\n\n仍要修改吗？")
                          .arg(Cp936::encode(name).size())
                          .arg(DisplayNameBytes)))
            return name;
        return std::nullopt;
    }
    return std::nullopt;
}

void NetworkSettingsDialog::requestModify()
{
    const bool dhcp = m_dhcpRadio->isChecked();
    const std::pair<IpAddressEdit *, QString> fields[] = {
        {m_ipAddressEdit, tr("请填写完整的IP地址。")},
        {m_subnetMaskEdit, tr("请填写完整的子网掩码。")},
        {m_gatewayEdit, tr("请填写完整的网关。")},
    };
    // A display on DHCP takes its addresses from the network: the fields are not its own.
    for (const auto &[field, request] : fields) {
        if (!dhcp && !field->isComplete()) {
            MessageBox::information(this, request);
            return;
        }
    }
    const std::optional<QString> name = nameToSend();
    if (!name)
        return;
    if (dhcp && m_listedDhcp == true && *name == m_deviceName) {
        MessageBox::information(this, tr("没有可发送的修改：显示器已是自动获取IP地址，名称也未改。"));
        return;
    }
    emit modifyRequested(m_mac, {*name, m_ipAddressEdit->ipString(), m_subnetMaskEdit->ipString(),
                                 m_gatewayEdit->ipString(), dhcp});
}

void NetworkSettingsDialog::showDevice(const DeviceRowCells &row)
{
    const auto text = [&](int column) { return Cp936::decode(row[column]); };
    m_mac = row[MacBytesColumn];
    m_deviceName = text(NameColumn);
    m_nameEdit->setText(m_deviceName);
    m_nameEdit->setCursorPosition(0);
    m_macLabel->setText(text(MacTextColumn));
    m_macLabel->adjustSize();
    m_modelLabel->setText(text(ModelColumn));
    m_modelLabel->adjustSize();
    fillAddressField(m_ipAddressEdit, row[IpColumn]);
    fillAddressField(m_gatewayEdit, row[GatewayColumn]);
    fillAddressField(m_subnetMaskEdit, row[MaskColumn]);

    // A row that does not say is offered a fixed address, which a change of addresses sets.
    m_listedDhcp = row[DhcpColumn] == dhcpOnText()    ? std::optional(true)
                   : row[DhcpColumn] == dhcpOffText() ? std::optional(false)
                                                      : std::nullopt;
    const bool dhcp = m_listedDhcp.value_or(false);
    m_dhcpRadio->setChecked(dhcp);
    m_staticRadio->setChecked(!dhcp);
    setAddressFieldsEditable(!dhcp);

    show();
    raise();
    activateWindow();
    // Every opening starts at the address, the value most often changed; a display on DHCP,
    // whose address fields are off, at its address mode.
    if (dhcp)
        m_dhcpRadio->setFocus(Qt::OtherFocusReason);
    else
        m_ipAddressEdit->field(0)->setFocus(Qt::OtherFocusReason);
}

void NetworkSettingsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    keepOnScreen(this);
}

void NetworkSettingsDialog::setAddressFieldsEditable(bool editable)
{
    for (IpAddressEdit *field : {m_ipAddressEdit, m_subnetMaskEdit, m_gatewayEdit}) {
        field->setEnabled(editable);
        field->setColor(editable ? palette().color(QPalette::Base) : DhcpGrey);
    }
}

} // namespace quenvo
