#pragma once

#include "devicelink/messages.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace quenvo {

class DeviceTableModel;
class TIPEdit;
class UdpEndpoint;

// The network settings dialog: shows one listed display's address, subnet mask and
// gateway and sends the display what the user leaves in them. Modeless; its close box
// only hides it, and it keeps its contents until the next opening.
class TForm2 final : public QWidget
{
    Q_OBJECT

public:
    // `selectedMac` is the main window's selection, read at the moment "修改" is pressed;
    // the request goes out through the main window's endpoint.
    TForm2(const QByteArray &selectedMac, UdpEndpoint &endpoint, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(TForm2)

    // Fills the dialog from the table's current row and shows it, or brings it to the
    // front when it is already shown.
    void OpenForDevice(const DeviceTableModel &table);

    void Button1Click();
    void RadioButton1Click();
    void RadioButton2Click();

private:
    void buildControls();
    void setAddressFieldsEditable(bool editable);
    NetworkSettings settings() const;

    const QByteArray &m_selectedMac;
    UdpEndpoint &m_endpoint;

    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    TIPEdit *IPEdit1 = nullptr;
    TIPEdit *IPEdit2 = nullptr;
    TIPEdit *IPEdit3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Button1 = nullptr;
};

} // namespace quenvo
