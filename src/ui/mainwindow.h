#pragma once

#include "devicelink/udpendpoint.h"
#include "devicelist/devicetablemodel.h"
#include "ui/mainwindowactions.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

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

    // 搜索设备: empties the list and broadcasts a search. Nothing is chosen afterwards: the
    // device commands wait for the user to pick a row.
    void search();
    // Lists a received datagram when it is a search reply, and shows it.
    void listReply(const QByteArray &datagram);
    // A click or a key in the table: the current row's device becomes the selection.
    void selectCurrentDevice();
    // The device commands act only while their buttons are enabled, whether started by a
    // button, a menu, Enter or a double click.
    // 登录设备, or a double click: the current row's web page in the browser.
    void openSelectedDevicePage();
    // 修改网络参数, or Enter: the settings dialog for the current row.
    void editSelectedDevice();
    // 重启设备: asks first, unless the user said not to.
    void restartSelectedDevice();
    // 保存为Excel.
    void saveTable();
    // 关于: the program's name and version.

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildControls();
    void buildStatusBar();
    // Every caption, menu, status panel and notice in the language in use.
    void retranslateTexts();
    void showEndpointStatus();
    void showDeviceCount();
    void connectCommands();
    void setDeviceCommandsEnabled(bool enabled);
    // A listed display as the user knows it: its name and MAC, or the MAC alone.
    QString deviceLabel(QByteArrayView mac) const;
    // The status bar's panel that says what the last command did.
    void reportDone(std::function<QString()> text);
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
    QLabel *m_lastCommandPanel = nullptr;
    MainWindowActions m_actions{};
    QStringList m_notices;
    bool m_endpointOpened = false;
    std::optional<int> m_shownDeviceCount;  // none until the first search
    std::function<QString()> m_lastCommand; // said again when the language changes

    // A child window: it stays above this one and goes with it.
    NetworkSettingsDialog *m_networkSettingsDialog = nullptr;
};

} // namespace quenvo
