#pragma once

#include "commissioning/changelog.h"
#include "commissioning/changepreview.h"
#include "commissioning/changeservice.h"
#include "commissioning/displaystates.h"
#include "commissioning/plan.h"
#include "devicelink/searchreply.h"
#include "devicelink/udpendpoint.h"
#include "devicelist/devicetablemodel.h"
#include "ui/framepacer.h"
#include "ui/mainwindowactions.h"

#include <QDeadlineTimer>
#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QPushButton;
class QThread;
class QTimer;

namespace quenvo {

class ChangeRunDialog;
class DeviceTableView;
class NetworkSettingsDialog;
struct BatchSettings;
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
    // The dialogs are made when first needed: the window's first paint does not wait for them.
    NetworkSettingsDialog &networkSettingsDialog();
    DeviceTableModel &deviceTable() { return m_table; }
    // What 设备数量 shows: the devices listed since the search began, once the table shows
    // them.
    int foundCount() const { return m_shownDeviceCount.value_or(0); }
    // The raw MAC of the device last chosen in the table, or empty.
    const QByteArray &selectedMac() const { return m_selectedMac; }

    // 搜索设备: empties the list and broadcasts a search. Nothing is chosen afterwards: the
    // device commands wait for the user to pick a row.
    void search();
    // Lists a received datagram when it is a search reply, and shows it; `interfaceIndex`
    // names the interface it came in on, as the endpoint reports it.
    void listReply(const QByteArray &datagram, int interfaceIndex = 0);
    // 自动刷新 (checkable, off at first): while on, a search round every RefreshIntervalMs
    // updates each display's row in place.
    QAction *autoRefreshAction() const { return m_actions.autoRefresh; }
    static constexpr int RefreshIntervalMs = 15000;
    // How long after a search the lost replies are counted: the replies of a building
    // have all come by then.
    static constexpr int SearchRoundMs = 3000;
    // One round of a live list: displays not heard lately come closer to 离线, a search
    // goes out, nothing is cleared. The refresh timer calls it.
    void refreshRound();
    // The end of a search round: lost replies are counted and, when there were any, a
    // notice says so.
    void finishSearchRound();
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

    // The chosen rows that hold a display, in the table's order.
    QList<int> chosenDeviceRows() const;
    // The 状态 column's states, and the service that sends and confirms every change.
    const DisplayStates &displayStates() const { return m_states; }
    ChangeService &changeService() { return m_changeService; }
    ChangeRunDialog &changeRunDialog();
    // What the dialog previews now, one row per change.
    const QList<PreviewRow> &previewedRows() const { return m_previewRows; }
    // How long a plan's search waits for replies before its preview is shown.
    void setPlanSearchWait(int milliseconds) { m_planSearchWait.setInterval(milliseconds); }

public slots:
    // 批量修改…: the batch dialog for the chosen displays, addresses proposed from their subnet.
    void batchChangeSelected();
    // 打开计划…: a plan file chosen by the user, previewed against a fresh search.
    void openPlan();
    // The same for a named file.
    void openPlanFile(const QString &fileName);

protected:
    void showEvent(QShowEvent *event) override;
    // Remembers the window's size and columns; while changes are being confirmed, asks
    // first whether to stop them.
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
    // Lists the search replies of a batch from the endpoint; shown at the screen's pace.
    void collectReplies(DatagramBatch batch);
    // Lists a datagram when it is a search reply; shown at the next showCollectedReplies().
    void collectReply(QByteArrayView datagram, int interfaceIndex);
    // Sends a search whose lost replies are counted when the round ends.
    void sendSearchRound();
    void setAutoRefresh(bool on);
    // Takes the table's count for the label once a display has answered.
    void countListedDevices();
    // 登录设备 on a display the laptop cannot reach: why, and the two fixes.
    void offerReachabilityFixes(int row);
    // Shows the rows listed since the last call, with the count.
    void showCollectedReplies();
    // The status bar's notice panel: a warning sign while any notice stands, every notice
    // a line of its tooltip.
    void addNotice(const QString &text);
    void addLogNotice(const ChangeLogFailure &failure);
    void removeNotice(const QString &text);
    // The settings dialog asked for its values to be sent to the display it shows. What
    // speaks against them is asked first, and nothing goes out without a Yes.
    void modifyDevice(const QByteArray &mac, const NetworkSettings &settings);
    // Sends a request; shows the failure box and returns false when it could not go out.
    bool sendRequest(const QByteArray &frame, QWidget *boxParent);

    // Changes and restarts through the service (mainwindowchanges.cpp).
    void connectChangeService();
    // Search replies are listed except while changes are confirmed and shortly after: the
    // confirming rounds' answers change only the displays of the run, through the service.
    bool listsReplies() const;
    // Before a run: the change log open (a notice when it cannot be), and the endpoint
    // open, or opening now; else the failure is shown and false returned.
    bool readyToSend(QWidget *boxParent);
    void startChanges(const QList<DisplayChange> &changes, bool fromDialog);
    void previewBatch(const BatchSettings &settings);
    void showPreview(const QList<DisplayChange> &changes);
    void startDialogRun(const QList<bool> &ticked);
    void showPlanWhenReady();
    void takeOutcome(const ChangeOutcome &outcome);
    void endRun();
    void setRunControls(bool running);
    // "name（MAC）" of every listed display, by raw MAC.
    QHash<QByteArray, QString> displayLabels() const;

    std::unique_ptr<UdpEndpoint> m_endpoint;
    DeviceTableModel m_table;
    // Each reply of a search is read into this one, whose memory serves the next.
    SearchReply m_replyRead;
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
    QString m_droppedNotice;
    QString m_filteredNotice;
    QTimer *m_refreshTimer = nullptr;
    QTimer *m_searchRoundTimer = nullptr;
    FramePacer *m_replyPacer = nullptr; // shows collected replies

    // A child window: it stays above this one and goes with it.
    NetworkSettingsDialog *m_networkSettingsDialog = nullptr;

    ChangeLog m_changeLog;
    ChangeService m_changeService;
    DisplayStates m_states;
    ChangeRunDialog *m_changeRunDialog = nullptr;
    // The displays of the batch being previewed, in the table's order.
    QList<QByteArray> m_batchMacs;
    // The changes the dialog previews, one per preview row.
    QList<DisplayChange> m_previewChanges;
    QList<PreviewRow> m_previewRows;
    // What each display of the run is to report, for the state of one that answers otherwise.
    QHash<QByteArray, DisplayRecord> m_runTargets;
    bool m_dialogRun = false;
    QDeadlineTimer m_quietUntil;
    // Draws the table once for a burst of outcomes.
    QTimer m_tableRefresh;
    // A plan being opened: its search's wait and its reading on a thread of its own.
    QString m_planFile;
    QTimer m_planSearchWait;
    QThread *m_planReader = nullptr;
    std::optional<PlanResult> m_planRead;
};

} // namespace quenvo
