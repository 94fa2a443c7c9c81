#include "ui/networksettingsdialog.h"

#include "devicelink/codepage936.h"
#include "devicelist/devicerow.h"
#include "ipaddress/dottedaddress.h"
#include "ui/accessibledescriptions.h"
#include "ui/ipaddressedit.h"
#include "ui/messagebox.h"
#include "ui/uifonts.h"
#include "ui/windowplacement.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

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
    if (const std::optional<Octets> address = dottedAddress(cell))
        field->setIpString(formatIpString(*address));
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
    // The client area a 316 × 395 window keeps inside a standard frame.
    resize(300, 357);
    move(711, 312);

    makeLabel(this, "macCaption", QString(), {32, 24}, 16);
    m_macLabel = makeLabel(this, "macLabel", QString(), {112, 24}, 16);
    makeLabel(this, "modelCaption", QString(), {32, 56}, 16);
    m_modelLabel = makeLabel(this, "modelLabel", QString(), {112, 56}, 16);

    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("networkGroup"));
    group->setFont(songTiFont(13));
    group->setGeometry(24, 96, 249, 185);
    makeLabel(group, "ipAddressCaption", QString(), {16, 32}, 14);
    makeLabel(group, "subnetMaskCaption", QString(), {16, 72}, 14);
    makeLabel(group, "gatewayCaption", QString(), {16, 112}, 14);

    // Focusable controls are created in their tab order, which an address field's four
    // octet fields then follow as well: subnet mask, gateway, address, then "修改".
    m_subnetMaskEdit = makeAddressField(group, "subnetMaskEdit", {96, 72});
    m_gatewayEdit = makeAddressField(group, "gatewayEdit", {96, 112});
    m_ipAddressEdit = makeAddressField(group, "ipAddressEdit", {96, 32});

    m_modifyButton = new QPushButton(this);
    m_modifyButton->setObjectName(QStringLiteral("modifyButton"));
    m_modifyButton->setGeometry(104, 304, 75, 25);
    m_modifyButton->setDefault(true);
    connect(m_modifyButton, &QPushButton::clicked, this, &NetworkSettingsDialog::requestModify);
    retranslateTexts();
}

void NetworkSettingsDialog::retranslateTexts()
{
    setWindowTitle(tr("网络参数设置"));
    const std::pair<const char *, QString> captions[] = {
        {"macCaption", tr("MAC地址：")},      {"modelCaption", tr("设备类型：")},
        {"ipAddressCaption", tr("IP地址：")}, {"subnetMaskCaption", tr("子网掩码：")},
        {"gatewayCaption", tr("网关：")},
    };
    for (const auto &[name, caption] : captions) {
        auto *label = findChild<QLabel *>(QLatin1String(name));
        label->setText(caption);
        label->adjustSize();
    }
    findChild<QGroupBox *>(QStringLiteral("networkGroup"))->setTitle(tr("网络参数"));
    m_modifyButton->setText(tr("修改"));
    describeNetworkSettingsControls(*this);
}

void NetworkSettingsDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateTexts();
    QDialog::changeEvent(event);
}

void NetworkSettingsDialog::requestModify()
{
    const std::pair<IpAddressEdit *, QString> fields[] = {
        {m_ipAddressEdit, tr("请填写完整的IP地址。")},
        {m_subnetMaskEdit, tr("请填写完整的子网掩码。")},
        {m_gatewayEdit, tr("请填写完整的网关。")},
    };
    for (const auto &[field, request] : fields) {
        if (!field->isComplete()) {
            MessageBox::information(this, request);
            return;
        }
    }
    emit modifyRequested(m_mac, {m_deviceName, m_ipAddressEdit->ipString(), m_subnetMaskEdit->ipString(),
                                 m_gatewayEdit->ipString(), m_dhcp});
}

void NetworkSettingsDialog::showDevice(const DeviceRowCells &row)
{
    const auto text = [&](int column) { return Cp936::decode(row[column]); };
    m_mac = row[MacBytesColumn];
    m_deviceName = text(NameColumn);
    m_macLabel->setText(text(MacTextColumn));
    m_macLabel->adjustSize();
    m_modelLabel->setText(text(ModelColumn));
    m_modelLabel->adjustSize();
    fillAddressField(m_ipAddressEdit, row[IpColumn]);
    fillAddressField(m_gatewayEdit, row[GatewayColumn]);
    fillAddressField(m_subnetMaskEdit, row[MaskColumn]);

    // A row that does not say keeps the mode and the look of the display shown before.
    if (row[DhcpColumn] == dhcpOnText() || row[DhcpColumn] == dhcpOffText()) {
        m_dhcp = row[DhcpColumn] == dhcpOnText();
        setAddressFieldsEditable(!m_dhcp);
    }

    show();
    raise();
    activateWindow();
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
