#pragma once

#include "devicelink/messages.h"
#include "devicelist/devicecolumns.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quenvo {

class IpAddressEdit;

// The network settings dialog: shows one listed display's name, address mode ("自动获取"
// by DHCP or "使用以下IP地址"), address, subnet mask and gateway, and asks for what the user
// leaves in them to be sent to that display; its owner sends. A display on DHCP that stays
// on DHCP under its own name has nothing to be sent. Modeless, but kept above its owner, so a click in the
// table never buries it; Enter presses "修改", Escape and the close box only hide it, and it keeps its
// contents until the next opening.
class NetworkSettingsDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit NetworkSettingsDialog(QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(NetworkSettingsDialog)

    // Fills the dialog from a listed display's row and shows it, or brings it to the front
    // when it is already shown, with the focus on the address's first octet (on the address
    // mode for a display on DHCP). From then on it speaks for that display alone, whatever
    // else is chosen in the table. An address cell that is not a dotted address leaves its
    // field empty: a field never keeps the display shown before's value.
    void showDevice(const DeviceRowCells &row);

signals:
    // "修改" was pressed with something to send: the raw MAC of the display shown, the name
    // (as listed, byte for byte, unless the user edited it), the mode chosen and the
    // addresses shown in the fields, every one complete for a fixed address.
    void modifyRequested(const QByteArray &mac, const NetworkSettings &settings);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildControls();
    // Every caption in the language in use.
    void retranslateTexts();
    void setAddressFieldsEditable(bool editable);
    void requestModify();
    // The name to send, or none when the user answered that it should not go.
    std::optional<QString> nameToSend();

    // What the row listed.
    QByteArray m_mac;
    QString m_deviceName;
    std::optional<bool> m_listedDhcp;

    QLabel *m_macLabel = nullptr;
    QLabel *m_modelLabel = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QRadioButton *m_dhcpRadio = nullptr;
    QRadioButton *m_staticRadio = nullptr;
    IpAddressEdit *m_ipAddressEdit = nullptr;
    IpAddressEdit *m_subnetMaskEdit = nullptr;
    IpAddressEdit *m_gatewayEdit = nullptr;
    QPushButton *m_modifyButton = nullptr;
};

} // namespace quenvo
