#pragma once

#include "devicelink/messages.h"
#include "devicelist/devicecolumns.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace quenvo {

class IpAddressEdit;

// The network settings dialog: shows one listed display's address, subnet mask and
// gateway and asks for what the user leaves in them to be sent; its owner sends. Modeless;
// its close box only hides it, and it keeps its contents until the next opening.
class NetworkSettingsDialog final : public QWidget
{
    Q_OBJECT

public:
    explicit NetworkSettingsDialog(QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(NetworkSettingsDialog)

    // Fills the dialog from a listed display's row and shows it, or brings it to the front
    // when it is already shown.
    void showDevice(const DeviceRowCells &row);

signals:
    // "修改" was pressed: the display's name and DHCP mode as listed, with the addresses
    // shown in the fields.
    void modifyRequested(const NetworkSettings &settings);

private:
    void buildControls();
    void setAddressFieldsEditable(bool editable);

    // What the request carries unchanged from the row.
    QString m_deviceName;
    bool m_dhcp = true;

    QLabel *m_macLabel = nullptr;
    QLabel *m_modelLabel = nullptr;
    IpAddressEdit *m_ipAddressEdit = nullptr;
    IpAddressEdit *m_subnetMaskEdit = nullptr;
    IpAddressEdit *m_gatewayEdit = nullptr;
    QPushButton *m_modifyButton = nullptr;
};

} // namespace quenvo
