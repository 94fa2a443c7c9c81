// The main window's changes and restarts: every one goes through the change service, which
// sends, confirms and logs; the window shows each display's state in the 状态 column and
// runs the batch and plan dialog.

#include "ui/mainwindow.h"

#include "commissioning/batchaddresses.h"
#include "commissioning/outofreach.h"
#include "commissioning/planreader.h"
#include "commissioning/problemwording.h"
#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "devicelink/ownaddresses.h"
#include "devicelink/socketerror.h"
#include "devicelist/displayname.h"
#include "ui/changerundialog.h"
#include "ui/devicetableview.h"
#include "ui/filedialog.h"
#include "ui/messagebox.h"
#include "ui/networksettingsdialog.h"
#include "ui/savefolder.h"
#include "ui/windowfileformats.h"
#include "ui/windowsettings.h"

#include <QDir>
#include <QPushButton>
#include <QThread>

namespace quenvo {

namespace {

// After a run the answers to its last round may still be on their way.
constexpr int QuietAfterRunMs = 1500;
// A plan's search waits as long as the command line's.
constexpr int PlanSearchWaitMs = 2000;
// The summary box names at most this many displays.
constexpr int SummaryLines = 30;

// The field's text goes to readAddress as Latin-1 bytes, and its optional result is used unchanged
// as the change's ip, mask or gateway.
std::optional<Ipv4Address> typedAddress(const QString &text)
{
    return readAddress(text.toLatin1());
}

// Precondition: addresses.problem holds a value, because it is dereferenced without a check;
// previewBatch calls this only inside if (addresses.problem). For example, freeCount 5 with 8
// wanted gives the TooFewAddresses text with 5 and 8 filled in.
QString batchRangeText(const BatchAddresses &addresses, qsizetype wanted)
{
    switch (*addresses.problem) {
    case BatchRangeProblem::MaskNotContiguous:
        return MainWindow::tr("子网掩码无效。");
    case BatchRangeProblem::StartNotUsable:
        return MainWindow::tr("起始IP地址不是该子网中可用的主机地址。");
    case BatchRangeProblem::TooFewAddresses:
        return MainWindow::tr("从起始IP地址到子网末尾只有 %1 个空闲地址，不够 %2 台设备。")
            .arg(addresses.freeCount)
            .arg(wanted);
    }
    return {};
}

} // namespace

// The table gets each row's 状态 text through a callback into m_states, so the column shows the
// current state whenever it is redrawn.
void MainWindow::connectChangeService()
{
    m_table.setStatusText([this](QByteArrayView mac) { return m_states.text(mac); });
    m_tableRefresh.setSingleShot(true);
    // A single-shot timer with a zero interval merges every start() made before control returns to
    // the event loop, so a burst of outcomes leads to one redraw.
    m_tableRefresh.setInterval(0);
    connect(&m_tableRefresh, &QTimer::timeout, this, [this] {
        m_table.showListedRows();
        m_table.showStates();
    });
    m_planSearchWait.setSingleShot(true);
    m_planSearchWait.setInterval(PlanSearchWaitMs);
    connect(&m_planSearchWait, &QTimer::timeout, this, &MainWindow::showPlanWhenReady);

    connect(&m_changeService, &ChangeService::outcomeReady, this, &MainWindow::takeOutcome);
    connect(&m_changeService, &ChangeService::finished, this, &MainWindow::endRun);
    connect(&m_changeService, &ChangeService::logFailed, this,
            [this](const ChangeLogFailure &failure) { addLogNotice(failure); });
}

// The dialog and its connections are made only on the first call; later calls return the same
// dialog. Progress goes straight from the service to the dialog, and cancel goes straight to the
// service.
ChangeRunDialog &MainWindow::changeRunDialog()
{
    if (m_changeRunDialog)
        return *m_changeRunDialog;
    m_changeRunDialog = new ChangeRunDialog(this);
    connect(&m_changeService, &ChangeService::progress, m_changeRunDialog, &ChangeRunDialog::setProgress);
    connect(m_changeRunDialog, &ChangeRunDialog::batchSettingsEdited, this, &MainWindow::previewBatch);
    connect(m_changeRunDialog, &ChangeRunDialog::startRequested, this, &MainWindow::startDialogRun);
    connect(m_changeRunDialog, &ChangeRunDialog::cancelRequested, &m_changeService, &ChangeService::cancel);
    return *m_changeRunDialog;
}

bool MainWindow::listsReplies() const
{
    // A default-constructed QDeadlineTimer counts as expired, so replies are listed from start-up
    // until the first run.
    return !m_changeService.isRunning() && m_quietUntil.hasExpired();
}

QList<int> MainWindow::chosenDeviceRows() const
{
    return m_deviceTableView->chosenDeviceRows();
}

QHash<QByteArray, QString> MainWindow::displayLabels() const
{
    QHash<QByteArray, QString> labels;
    // Keyed by raw MAC; if two listed records share a MAC, the later one's label replaces the
    // earlier one.
    for (const DisplayRecord &display : m_table.listedDisplays())
        labels.insert(display.mac, displayLabel(display.name, display.mac));
    return labels;
}

void MainWindow::setRunControls(bool running)
{
    // The 状态 column is unhidden when a run starts and stays visible afterwards, so the outcomes
    // remain readable. Search is off while the run lasts, because listsReplies() is false during
    // it.
    if (running)
        m_deviceTableView->setColumnHidden(DeviceTableModel::StatusColumn, false);
    m_actions.search->setEnabled(!running);
    if (m_changeRunDialog)
        m_changeRunDialog->setRunning(running);
}

bool MainWindow::readyToSend(QWidget *boxParent)
{
    // The log is opened with the first change, not at start-up: a window that only lists
    // displays leaves no file behind.
    if (!m_changeLog.isOpen()) {
        // When the log cannot be opened, only a notice is raised and the changes still go out.
        if (const ChangeLogOutcome opened = m_changeLog.open(ChangeLog::defaultFileName()); !opened)
            addLogNotice(opened.failure());
    }
    if (m_endpoint->isActive())
        return true;
    // Opening the endpoint on demand lets a run start even when the endpoint was not opened
    // earlier. The failure box appears over boxParent, the window the user is working in.
    if (const SocketOutcome opened = m_endpoint->open(); !opened) {
        MessageBox::critical(boxParent, socketFailureText(opened.failure()));
        return false;
    }
    return true;
}

void MainWindow::startChanges(const QList<DisplayChange> &changes, bool fromDialog)
{
    const QList<DisplayRecord> listed = m_table.listedDisplays();
    // These are the same options that modifyDevice and showPreview use, so the service checks a
    // change the way its preview did.
    const CheckOptions options{false, false, ownAddresses()};
    // When the service will not start, nothing here changes: earlier run targets and states stay
    // as they were.
    if (!m_changeService.applyChanges(listed, changes, options))
        return;
    m_dialogRun = fromDialog;
    m_runTargets.clear();
    // Each display's expected record is kept for takeOutcome, and its state is set to awaiting
    // with the flag that restartSelectedDevice sets to true.
    for (const CheckedChange &checked : m_changeService.checkedChanges()) {
        m_runTargets.insert(checked.change.mac, checked.target);
        m_states.setAwaiting(checked.change.mac, false);
    }
    setRunControls(true);
    m_table.showStates();
}

void MainWindow::modifyDevice(const QByteArray &mac, const NetworkSettings &settings)
{
    // A request without a MAC would be taken by every display.
    if (mac.isEmpty())
        return;
    // Boxes open over the settings dialog, because that is where the user is.
    QWidget *dialog = &networkSettingsDialog();
    if (m_changeService.isRunning()) {
        MessageBox::information(dialog, tr("正在确认其他设备的修改，请稍候再修改。"));
        return;
    }
    const QList<DisplayRecord> listed = m_table.listedDisplays();
    std::optional<DisplayRecord> current;
    for (const DisplayRecord &display : listed) {
        if (display.mac == mac)
            current = display;
    }
    DisplayChange change;
    change.mac = mac;
    change.ip = typedAddress(settings.ipAddress);
    change.mask = typedAddress(settings.subnetMask);
    change.gateway = typedAddress(settings.gateway);
    change.dhcp = settings.dhcp;
    // The typed name is compared in code-page-936 bytes, the form the listed record holds. It is
    // sent only when it differs or when the display is not listed, so editing just the address
    // does not send the name again.
    if (!current || Cp936::encode(settings.deviceName) != current->name)
        change.name = settings.deviceName;

    const CheckOptions options{false, false, ownAddresses()};
    const CheckedChange checked = checkChanges(listed, {change}, options).constFirst();
    QStringList refusals;
    QStringList warnings;
    const QHash<QByteArray, QString> labels = displayLabels();
    // Every problem is sorted by ChangeProblem::overridable: overridable ones become warnings the
    // user may accept, and the others become refusals that stop the edit.
    for (const ChangeProblem &problem : checked.problems) {
        (ChangeProblem::overridable(problem.kind) ? warnings : refusals)
            .append(problemWording(problem, labels.value(problem.otherMac)));
    }
    if (!refusals.isEmpty()) {
        MessageBox::critical(dialog, tr("无法修改：\n%1").arg(refusals.join(u'\n')));
        return;
    }
    // A display that did not say whether it uses DHCP is given the fixed address it is sent.
    if (current && !current->dhcp && !settings.dhcp)
        warnings.append(tr("设备未报告DHCP状态：将以固定地址发送（DHCP 0）。"));
    // Moved where this computer's filter drops its answers, the display could not be confirmed.
    if (const auto drop = checked.target.ip ? addressOutOfReach(*checked.target.ip) : std::nullopt)
        warnings.append(tr("修改后本机收不到该设备的应答，无法确认修改：%1")
                            .arg(DisplayStates::outOfReachReason(*drop, checked.target)));
    // One Yes accepts every warning together. No returns with the dialog still open and its values
    // kept.
    if (!warnings.isEmpty() && !MessageBox::question(dialog, warnings.join(u'\n') + tr("\n\n仍要修改吗？")))
        return;
    if (!readyToSend(dialog))
        return;
    // Any problem still left at this point is overridable, because refusals returned earlier.
    // Force is therefore set exactly when the user has accepted warnings.
    change.force = !checked.problems.isEmpty();
    startChanges({change}, false);
    dialog->close();
    reportDone([device = deviceLabel(mac)] { return tr("已向 %1 发送网络参数").arg(device); });
}

void MainWindow::restartSelectedDevice()
{
    // The menu, the keyboard and the button all reach this method, so the action's enabled state
    // is the one gate for each of them.
    if (!m_actions.restart->isEnabled())
        return;
    QList<QByteArray> macs;
    const QList<int> rows = chosenDeviceRows();
    // When several rows are chosen, all of them restart. With one row or none, the selected MAC is
    // used.
    if (rows.size() > 1) {
        for (const int row : rows)
            macs.append(m_table.cell(row, MacBytesColumn));
    } else if (!m_selectedMac.isEmpty()) {
        macs.append(m_selectedMac);
    }
    if (macs.isEmpty()) {
        MessageBox::information(this, tr("请选择设备"));
        return;
    }
    if (m_changeService.isRunning()) {
        MessageBox::information(this, tr("正在确认其他设备的修改，请稍候再重启。"));
        return;
    }
    // A mistaken click would take floor displays in service dark: one question names
    // every display it would restart.
    QString question;
    std::function<QString()> done;
    if (macs.size() == 1) {
        const QString device = deviceLabel(macs.first());
        question = tr("要重启 %1 吗？").arg(device);
        done = [device] { return tr("已向 %1 发送重启").arg(device); };
    } else {
        const QHash<QByteArray, QString> labels = displayLabels();
        QStringList names;
        for (const QByteArray &mac : macs)
            names.append(labels.value(mac, QString::fromLatin1(macText(mac))));
        question = tr("重启以下 %1 台设备吗？\n%2").arg(macs.size()).arg(names.join(u'\n'));
        done = [count = macs.size()] { return tr("已向 %1 台设备发送重启").arg(count); };
    }
    // When asking is switched off, no question comes up. Ticking 不再询问 and answering Yes turns
    // asking off for later restarts; answering No returns before the opt-out is stored.
    if (askBeforeRestart()) {
        bool optedOut = false;
        if (!MessageBox::question(this, question, tr("不再询问"), optedOut))
            return;
        if (optedOut)
            setAskBeforeRestart(false);
    }
    // When readyToSend fails or the service refuses, the method returns before states, controls or
    // the report change.
    if (!readyToSend(this) || !m_changeService.restartDisplays(m_table.listedDisplays(), macs))
        return;
    // A restart has no expected record, so takeOutcome finds no target for any of these displays.
    m_dialogRun = false;
    m_runTargets.clear();
    for (const QByteArray &mac : macs)
        m_states.setAwaiting(mac, true);
    setRunControls(true);
    m_table.showStates();
    reportDone(done);
}

void MainWindow::batchChangeSelected()
{
    if (m_changeService.isRunning()) {
        MessageBox::information(this, tr("正在确认其他设备的修改，请稍候。"));
        return;
    }
    // previewBatch reads m_batchMacs again each time the dialog's settings are edited. It fixes
    // which displays get addresses and in what order.
    m_batchMacs.clear();
    QList<DisplayRecord> chosen;
    for (const int row : chosenDeviceRows()) {
        chosen.append(m_table.record(row));
        m_batchMacs.append(chosen.constLast().mac);
    }
    if (m_batchMacs.isEmpty()) {
        MessageBox::information(this, tr("请选择设备"));
        return;
    }
    // Without a proposal, the dialog shows the prompt and an empty preview until the user fills in
    // the fields.
    const std::optional<BatchSettings> proposal = proposeBatchSettings(chosen);
    m_previewChanges.clear();
    changeRunDialog().setPreview({}, tr("请填写起始IP地址、子网掩码和网关。"));
    changeRunDialog().showBatch(proposal);
    if (proposal)
        previewBatch(*proposal);
}

void MainWindow::previewBatch(const BatchSettings &settings)
{
    // Edits made in the dialog during a run leave the preview as it was.
    if (m_changeService.isRunning())
        return;
    const BatchAddresses addresses =
        assignBatchAddresses(settings, m_batchMacs, m_table.listedDisplays(), ownAddresses());
    if (addresses.problem) {
        m_previewChanges.clear();
        m_previewRows.clear();
        changeRunDialog().setPreview({}, batchRangeText(addresses, m_batchMacs.size()));
        return;
    }
    QList<DisplayChange> changes;
    // Addresses are matched by index: with displays A, B, C in table order and addresses .10, .11,
    // .12, A gets .10, B .11 and C .12.
    for (qsizetype i = 0; i < m_batchMacs.size(); ++i) {
        DisplayChange change;
        change.mac = m_batchMacs[i];
        change.ip = addresses.addresses[i];
        change.mask = settings.mask;
        change.gateway = settings.gateway;
        change.dhcp = false; // addresses given by the batch are fixed ones
        changes.append(change);
    }
    showPreview(changes);
}

void MainWindow::showPreview(const QList<DisplayChange> &changes)
{
    // The changes and the rows built from them are stored together, because startDialogRun maps
    // the ticks back through both. They must stay in step.
    m_previewChanges = changes;
    const CheckOptions options{false, false, ownAddresses()};
    m_previewRows = previewRows(checkChanges(m_table.listedDisplays(), changes, options), displayLabels());
    changeRunDialog().setPreview(m_previewRows);
}

void MainWindow::startDialogRun(const QList<bool> &ticked)
{
    const QList<DisplayChange> changes = tickedChanges(m_previewChanges, m_previewRows, ticked);
    if (changes.isEmpty()) {
        MessageBox::information(&changeRunDialog(), tr("没有勾选任何设备。"));
        return;
    }
    if (!readyToSend(&changeRunDialog()))
        return;
    changeRunDialog().setSummary(tr("正在修改…"));
    startChanges(changes, true);
}

void MainWindow::takeOutcome(const ChangeOutcome &outcome)
{
    // A MAC with no recorded target, such as a restarted display, gets its outcome with no target.
    const auto target = m_runTargets.constFind(outcome.mac);
    m_states.setOutcome(outcome, target == m_runTargets.cend() ? std::nullopt : std::optional(*target));
    // The row takes what the display now reports; the count and the other rows stay.
    if (outcome.reported)
        m_table.updateDevice(*outcome.reported);
    if (m_changeRunDialog)
        m_changeRunDialog->setRowState(outcome.mac, m_states.text(outcome.mac));
    m_tableRefresh.start();
    // A single command's failure to send is told at once, as the button's own failure;
    // shown from the event loop, not from inside the service's signal.
    if (!m_dialogRun && outcome.kind == ChangeOutcome::Kind::SendFailed && outcome.failure)
        QTimer::singleShot(0, this, [this, failure = socketFailureText(*outcome.failure)] {
            MessageBox::critical(this, failure);
        });
}

void MainWindow::endRun()
{
    // Replies arriving in the 1500 ms after a run are not listed, because listsReplies() stays
    // false until then.
    m_quietUntil.setRemainingTime(QuietAfterRunMs);
    setRunControls(false);
    m_tableRefresh.start();
    // std::exchange tests and clears the flag in one step, so the summary is built once per dialog
    // run and a later single command does not inherit it.
    if (!std::exchange(m_dialogRun, false))
        return;

    const QHash<QByteArray, QString> labels = displayLabels();
    int sent = 0;
    int confirmed = 0;
    QStringList unconfirmed;
    // A Confirmed display counts toward both totals. Refused and Cancelled ones do not count as
    // sent, and any other state counts as sent but unconfirmed. For example, 10 changes with 7
    // confirmed, 1 refused and 2 awaiting give sent 9, confirmed 7, and 3 listed lines.
    for (const CheckedChange &checked : m_changeService.checkedChanges()) {
        const QByteArray &mac = checked.change.mac;
        const std::optional<DisplayStates::State> state = m_states.state(mac);
        if (state == DisplayStates::State::Confirmed) {
            ++confirmed;
            continue;
        }
        if (state != DisplayStates::State::Refused && state != DisplayStates::State::Cancelled)
            ++sent;
        unconfirmed.append(
            tr("%1：%2").arg(labels.value(mac, QString::fromLatin1(macText(mac))), m_states.text(mac)));
    }
    sent += confirmed;
    QString summary = tr("已发送 %1 台，已确认 %2 台。").arg(sent).arg(confirmed);
    changeRunDialog().setSummary(summary);
    if (unconfirmed.isEmpty())
        return;
    summary += tr("\n未确认的设备（%1 台）：\n").arg(unconfirmed.size());
    // Only the first 30 lines are named; with 45 unconfirmed, 30 are listed and the text ends with
    // …另有 15 台.
    summary += unconfirmed.mid(0, SummaryLines).join(u'\n');
    if (unconfirmed.size() > SummaryLines)
        summary += tr("\n…另有 %1 台").arg(unconfirmed.size() - SummaryLines);
    // Shown from the event loop, not from inside the service's signal.
    QTimer::singleShot(0, &changeRunDialog(),
                       [this, summary] { MessageBox::information(&changeRunDialog(), summary); });
}

void MainWindow::openPlan()
{
    const QString fileName =
        FileDialog::getOpenFileName(this, saveDialogFolder(), tr("计划 (*.csv *.xlsx *.xls)"));
    if (!fileName.isEmpty())
        openPlanFile(fileName);
}

void MainWindow::openPlanFile(const QString &fileName)
{
    // Only one plan at a time: a reader thread that is still running blocks a second open, just as
    // a running change does.
    if (m_changeService.isRunning() || m_planReader) {
        MessageBox::information(this, tr("正在确认其他设备的修改，请稍候。"));
        return;
    }
    const auto formats = windowFileFormats();
    if (!formats) {
        MessageBox::critical(this, tr("无法读取计划：%1").arg(moduleFailureText(formats.failure())));
        return;
    }
    // The plan is compared with what the displays report now, as the command line's apply does.
    m_planFile = fileName;
    m_planRead.reset();
    // The search and the file reading run side by side. Each one calls showPlanWhenReady when it
    // finishes, and only the later of the two goes on to the preview.
    search();
    m_planSearchWait.start();
    // The thread writes its result only into this shared holder. The finished handler runs in the
    // window's thread and moves the result into m_planRead, so the window's members are touched
    // from one thread only.
    auto read = std::make_shared<std::optional<PlanResult>>();
    m_planReader =
        QThread::create([read, fileName, readPlan = (*formats)->readPlan] { *read = readPlan(fileName); });
    connect(m_planReader, &QThread::finished, this, [this, read] {
        // deleteLater is used because this handler runs inside the thread's own finished signal.
        m_planReader->deleteLater();
        m_planReader = nullptr;
        m_planRead = std::move(*read);
        showPlanWhenReady();
    });
    m_planReader->start();
}

void MainWindow::showPlanWhenReady()
{
    // Returns until the reading has finished and the search wait has ended.
    if (!m_planRead || m_planSearchWait.isActive())
        return;
    // Taking the result out empties m_planRead, so further calls do nothing until the next plan
    // has been read.
    const PlanResult read = *std::exchange(m_planRead, std::nullopt);
    if (!read) {
        MessageBox::critical(this, tr("无法读取计划：%1").arg(planFailureText(read.failure())));
        return;
    }
    changeRunDialog().showPlan(QDir::toNativeSeparators(m_planFile));
    showPreview(read->changes);
}

} // namespace quenvo
