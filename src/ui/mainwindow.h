#pragma once

#include "devicelink/udpendpoint.h"
#include "devicelist/devicetablemodel.h"

#include <QMainWindow>

#include <memory>

class QLabel;
class QPushButton;

namespace quenvo {

class DeviceTableView;
class NetworkSettingsDialog;
struct NetworkSettings;

// The main window: the device table, the commands that act on it, and the endpoint that
// finds and addresses the displays.
class MainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    // Without an endpoint the window opens the program's own (0.0.0.0:9192, requests to
    // 255.255.255.255:9192); tests pass one bound to loopback.
    explicit MainWindow(std::unique_ptr<UdpEndpoint> endpoint = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;
    Q_DISABLE_COPY_MOVE(MainWindow)

    UdpEndpoint &endpoint() { return *m_endpoint; }
    NetworkSettingsDialog &networkSettingsDialog() { return *m_networkSettingsDialog; }
    DeviceTableModel &deviceTable() { return m_table; }
    int foundCount() const { return m_table.deviceCount(); }
    // The raw MAC of the device last chosen in the table, or empty.
    const QByteArray &selectedMac() const { return m_selectedMac; }

    // 搜索设备: empties the list and broadcasts a search.
    void search();
    // Lists a received datagram when it is a search reply, and shows it.
    void listReply(const QByteArray &datagram);
    // A click or a key in the table: the current row's device becomes the selection.
    void selectCurrentDevice();
    // 登录设备, or a double click: the current row's web page in the browser.
    void openSelectedDevicePage();
    // 修改网络参数: the settings dialog for the current row.
    void editSelectedDevice();
    // 重启设备.
    void restartSelectedDevice();
    // 保存为Excel.
    void saveTable();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildControls();
    // Every caption, the status panels and the notices in the language in use.
    void retranslateTexts();
    void showEndpointStatus();
    void showDeviceCount();
    void openEndpoint();
    // Lists a datagram when it is a search reply; shown with the rest of its delivery.
    void collectReply(const QByteArray &datagram);
    // Shows the rows listed since the last call, with the count, at most once per delivery.
    void showCollectedReplies();
    // The status bar's notice panel: a warning sign while any notice stands, every notice
    // a line of its tooltip.
    void addNotice(const QString &text);
    void removeNotice(const QString &text);
    // The settings dialog asked for its values to be sent to the display it shows. What
    // speaks against them is asked first, and nothing goes out without a Yes.
    void modifyDevice(const QByteArray &mac, const NetworkSettings &settings);
    // Sends a request; shows the failure box and returns false when it could not go out.
    bool sendRequest(const QByteArray &frame, QWidget *boxParent);

    std::unique_ptr<UdpEndpoint> m_endpoint;
    DeviceTableModel m_table;
    QByteArray m_selectedMac;

    QPushButton *m_searchButton = nullptr;
    QPushButton *m_openPageButton = nullptr;
    QPushButton *m_networkSettingsButton = nullptr;
    QPushButton *m_restartButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    DeviceTableView *m_deviceTableView = nullptr;
    QLabel *m_deviceCountLabel = nullptr;
    QLabel *m_endpointStatusPanel = nullptr;
    QLabel *m_noticePanel = nullptr;
    QStringList m_notices;
    bool m_endpointOpened = false;
    int m_shownDeviceCount = 0; // 0: none shown yet

    // A child window: it stays above this one and goes with it.
    NetworkSettingsDialog *m_networkSettingsDialog = nullptr;
};

} // namespace quenvo
