#pragma once

#include "devicelink/messages.h"
#include "devicelist/devicecolumns.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace quenvo {

class IpAddressEdit;

// The network settings dialog: shows one listed display's address, subnet mask and
// gateway and asks for what the user leaves in them to be sent to that display; its owner
// sends. Modeless, but kept above its owner, so a click in the table never buries it; Enter
// presses "修改", Escape and the close box only hide it, and it keeps its contents until the
// next opening.
class NetworkSettingsDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit NetworkSettingsDialog(QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(NetworkSettingsDialog)

    // Fills the dialog from a listed display's row and shows it, or brings it to the front
    // when it is already shown. From then on it speaks for that display alone, whatever
    // else is chosen in the table. An address cell that is not a dotted address leaves its
    // field empty: a field never keeps the display shown before's value.
    void showDevice(const DeviceRowCells &row);

signals:
    // "修改" was pressed with every address field complete: the raw MAC of the display
    // shown, its name and DHCP mode as listed, with the addresses shown in the fields.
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

    // What the request carries unchanged from the row.
    QByteArray m_mac;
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
