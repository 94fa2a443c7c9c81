#pragma once

#include "devicelink/udpendpoint.h"
#include "devicelist/devicetablemodel.h"

#include <QMainWindow>

#include <memory>

class QLabel;
class QPushButton;

namespace quenvo {

class DeviceTableView;
class TForm2;

// The main window: the device table, the commands that act on it, and the endpoint that
// finds and addresses the displays.
class TForm1 final : public QMainWindow
{
    Q_OBJECT

public:
    // Without an endpoint the window opens the program's own (0.0.0.0:9192, requests to
    // 255.255.255.255:9192); tests pass one bound to loopback.
    explicit TForm1(std::unique_ptr<UdpEndpoint> endpoint = nullptr, QWidget *parent = nullptr);
    ~TForm1() override;
    Q_DISABLE_COPY_MOVE(TForm1)

    UdpEndpoint &IdUDPServer1() { return *m_endpoint; }
    TForm2 &Form2() { return *m_form2; }
    DeviceTableModel &deviceTable() { return m_table; }
    int FoundCount() const { return m_foundCount; }
    // The raw MAC of the device last chosen in the table, or empty.
    const QByteArray &SelectedMac() const { return m_selectedMac; }

    // Stops the endpoint while the table still exists, so a reply that was on its way is
    // listed before the window goes.
    void closeEndpoint();

    void Button1Click();
    void IdUDPServer1UDPRead(const QByteArray &datagram);
    void AdvStringGrid_userClick();
    void AdvStringGrid_userDblClick();
    void Button4Click();
    void Button3Click();
    void Button2Click();
    void Button6Click();

private:
    void FormCreate();
    void buildControls();
    // Sends a request and shows the failure box when it could not go out.
    void sendRequest(const TMyBuf &frame);

    std::unique_ptr<UdpEndpoint> m_endpoint;
    DeviceTableModel m_table;
    int m_foundCount = 0;
    QByteArray m_selectedMac;

    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button6 = nullptr;
    DeviceTableView *AdvStringGrid_user = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *statusPanel0 = nullptr;

    // Last: it refers to the selection and the endpoint above.
    std::unique_ptr<TForm2> m_form2;
};

} // namespace quenvo
