// The window's side of changes against simulated displays on loopback: the 状态 column,
// several rows chosen at once, the batch dialog's preview, run, progress and cancel, and
// plans.
#include "devsimprocess.h"
#include "testdisplays.h"

#include "commissioning/changelog.h"
#include "devicelink/codepage936.h"
#include "language/programlanguage.h"
#include "ui/changerundialog.h"
#include "ui/devicetableview.h"
#include "ui/ipaddressedit.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/windowfileformats.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace quenvo;
using namespace Qt::StringLiterals;

class TestChangeWindow final : public QObject
{
    Q_OBJECT

    std::unique_ptr<DevsimProcess> m_displays;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_boxes;
    QTemporaryDir m_settingsFolder;

    DeviceTableModel &table() { return m_window->deviceTable(); }
    DeviceTableView *grid() { return m_window->findChild<DeviceTableView *>(u"deviceTable"_s); }
    ChangeRunDialog &dialog() { return m_window->changeRunDialog(); }
    QTableWidget *preview() { return dialog().findChild<QTableWidget *>(u"previewTable"_s); }
    template <typename T = QPushButton> T *child(QWidget *parent, const char *name)
    {
        return parent->findChild<T *>(QLatin1String(name));
    }

    // Simulated displays on loopback and a window that lists them; false when either fails.
    bool start(int count, const QStringList &extra = {})
    {
        m_displays = std::make_unique<DevsimProcess>();
        QStringList arguments{u"--address"_s,         u"127.0.0.1"_s,  u"--port"_s,           u"0"_s,
                              u"--reply-to-sender"_s, u"--generate"_s, QString::number(count)};
        if (!m_displays->start(QStringLiteral(QUENVO_DEVSIM), arguments + extra))
            return false;
        m_window = std::make_unique<MainWindow>(std::make_unique<UdpEndpoint>(
            Ipv4Address::localHost(), 0, Ipv4Address::localHost(), m_displays->port()));
        m_window->show();
        // Quick rounds and a short wait keep the tests short; the order of events is the same.
        ChangeTiming timing = m_window->changeService().timing();
        timing.roundIntervalMs = 200;
        timing.confirmTimeoutMs = 5000;
        m_window->changeService().setTiming(timing);
        m_window->search();
        return QTest::qWaitFor([&] { return m_window->foundCount() >= count; }, 10000);
    }

    int rowOf(const QByteArray &mac)
    {
        for (int row = 0; row < table().rowCount(); ++row) {
            if (table().cell(row, MacBytesColumn) == mac)
                return row;
        }
        return -1;
    }

    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers,
                          grid()->visualRect(table().index(row, IpColumn)).center());
    }

    void chooseAll()
    {
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
    }

    QString statusCell(int row)
    {
        return table().data(table().index(row, DeviceTableModel::StatusColumn)).toString();
    }

    QStringList previewColumn(int column)
    {
        QStringList texts;
        for (int row = 0; row < preview()->rowCount(); ++row)
            texts.append(preview()->item(row, column)->text());
        return texts;
    }

    void setBatchFields(const QString &start, const QString &mask, const QString &gateway)
    {
        child<IpAddressEdit>(&dialog(), "batchMaskEdit")->setIpString(mask);
        child<IpAddressEdit>(&dialog(), "batchGatewayEdit")->setIpString(gateway);
        child<IpAddressEdit>(&dialog(), "startAddressEdit")->setIpString(start);
        // setIpString reports no change, as a program's own text never does: a typed octet does.
        IpAddressEdit *startEdit = child<IpAddressEdit>(&dialog(), "startAddressEdit");
        emit startEdit->addressChanged();
    }

    bool runFinished()
    {
        return QTest::qWaitFor([&] { return !m_window->changeService().isRunning(); }, 20000);
    }

private slots:
    void initTestCase()
    {
        // The window's settings and change log go to test folders, never the user's own.
        QVERIFY(m_settingsFolder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
        QStandardPaths::setTestModeEnabled(true);
        setWindowFileFormatsModule(QStringLiteral(QUENVO_FILE_FORMATS_MODULE_FILE));
        MessageBox::setTestAnswer([this](MessageBox::Kind kind, const QString &text) {
            m_boxes.append((kind == MessageBox::Kind::Question ? u"question: "_s : u"box: "_s) + text);
        });
    }

    void init() { m_boxes.clear(); }

    void cleanup()
    {
        if (m_window && m_window->changeService().isRunning())
            m_window->changeService().finishNow();
        m_window.reset();
        m_displays.reset();
        MessageBox::setTestQuestionAnswer(false);
    }

    // Ctrl and Shift clicks choose several rows; a plain click one again; Ctrl+A every one.
    void choosingSeveralRows()
    {
        QVERIFY(start(6));
        clickRow(1);
        clickRow(3, Qt::ControlModifier);
        QCOMPARE(m_window->chosenDeviceRows(), (QList<int>{1, 3}));
        clickRow(5, Qt::ShiftModifier);
        QCOMPARE(m_window->chosenDeviceRows(), (QList<int>{3, 4, 5}));
        QCOMPARE(table().currentRow(), 5);
        clickRow(3, Qt::ControlModifier);
        QCOMPARE(m_window->chosenDeviceRows(), (QList<int>{4, 5}));
        clickRow(2);
        QCOMPARE(m_window->chosenDeviceRows(), QList<int>{2});
        chooseAll();
        QCOMPARE(m_window->chosenDeviceRows().size(), 6);
    }

    // A sort keeps the same displays chosen, wherever their rows go.
    void sortKeepsTheChosenDisplays()
    {
        QVERIFY(start(5));
        clickRow(rowOf(mac(1, GeneratedMacs)));
        clickRow(rowOf(mac(4, GeneratedMacs)), Qt::ControlModifier);
        QTest::mouseClick(grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grid()->columnViewportPosition(NumberColumn) + 10, 10));
        QTest::mouseClick(grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grid()->columnViewportPosition(NumberColumn) + 10, 10));
        QList<QByteArray> chosen;
        for (const int row : m_window->chosenDeviceRows())
            chosen.append(table().cell(row, MacBytesColumn));
        QCOMPARE(chosen, (QList<QByteArray>{mac(4, GeneratedMacs), mac(1, GeneratedMacs)}));
    }

    // With several rows chosen, 重启设备 asks once, naming each, and restarts them all;
    // each row shows its restart's state.
    void restartSeveral()
    {
        QVERIFY(start(4, {u"--restart-silence"_s, u"600"_s}));
        clickRow(rowOf(mac(1, GeneratedMacs)));
        clickRow(rowOf(mac(3, GeneratedMacs)), Qt::ControlModifier);
        QTest::mouseClick(child(m_window.get(), "restartButton"), Qt::LeftButton);
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY2(m_boxes[0].startsWith(u"question: 重启以下 2 台设备吗？"_s), qPrintable(m_boxes[0]));
        QVERIFY(m_boxes[0].contains(u"02-00-00-00-00-01"_s) && m_boxes[0].contains(u"02-00-00-00-00-03"_s));
        QVERIFY(!m_window->changeService().isRunning());                 // No: nothing sent
        QVERIFY(grid()->isColumnHidden(DeviceTableModel::StatusColumn)); // no state yet

        MessageBox::setTestQuestionAnswer(true);
        QTest::mouseClick(child(m_window.get(), "restartButton"), Qt::LeftButton);
        QCOMPARE(statusCell(rowOf(mac(1, GeneratedMacs))), u"等待重启…"_s);
        QVERIFY(!grid()->isColumnHidden(DeviceTableModel::StatusColumn));
        QVERIFY(!child(m_window.get(), "searchButton")->isEnabled());
        QVERIFY(runFinished());
        QCOMPARE(statusCell(rowOf(mac(1, GeneratedMacs))), u"已重启"_s);
        QCOMPARE(statusCell(rowOf(mac(3, GeneratedMacs))), u"已重启"_s);
        QCOMPARE(statusCell(rowOf(mac(2, GeneratedMacs))), QString());
        QVERIFY(child(m_window.get(), "searchButton")->isEnabled());
    }

    // A change log that cannot be opened stops the change with a box: nothing is sent.
    void unopenableLogSendsNothing()
    {
        // The FIFO goes under a home of this test's own: the other window tests, which may
        // run at the same time, share the default log's folder.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray ownHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", ownHome); });
        const QString log = ChangeLog::defaultFileName();
        QVERIFY(QDir().mkpath(QFileInfo(log).absolutePath()));
        QFile::remove(log);
        QCOMPARE(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
        const auto removeFifo = qScopeGuard([&] { QFile::remove(log); });
        QVERIFY(start(2));
        clickRow(rowOf(mac(1, GeneratedMacs)));
        MessageBox::setTestQuestionAnswer(true);
        QTest::mouseClick(child(m_window.get(), "restartButton"), Qt::LeftButton);
        QCOMPARE(m_boxes.size(), 2);
        QVERIFY2(m_boxes[1].startsWith(u"box: 修改日志无法打开，未发送任何请求："_s), qPrintable(m_boxes[1]));
        QVERIFY(!m_window->changeService().isRunning());
        QTest::qWait(300);
        QVERIFY2(!m_displays->log().contains(u"ReStart"_s), qPrintable(m_displays->log()));
    }

    // The batch gives addresses in the table's order from the start up, skipping those of
    // displays outside it; a row with a problem is unticked until ticked.
    void batchPreviewSkipsUsedAddresses()
    {
        QVERIFY(start(6)); // 192.168.1.101 to .106
        clickRow(rowOf(mac(1, GeneratedMacs)));
        clickRow(rowOf(mac(2, GeneratedMacs)), Qt::ControlModifier);
        clickRow(rowOf(mac(3, GeneratedMacs)), Qt::ControlModifier);
        m_window->batchChangeSelected();
        QVERIFY(dialog().isVisible());
        QCOMPARE(dialog().windowTitle(), u"批量修改"_s);
        // Proposed from their subnet: the lowest address among them, its mask and gateway.
        QCOMPARE(child<IpAddressEdit>(&dialog(), "startAddressEdit")->ipString(), u"192.168.1.101"_s);
        QCOMPARE(child<IpAddressEdit>(&dialog(), "batchMaskEdit")->ipString(), u"255.255.255.0"_s);
        QCOMPARE(child<IpAddressEdit>(&dialog(), "batchGatewayEdit")->ipString(), u"192.168.1.1"_s);

        setBatchFields(u"192.168.1.104"_s, u"255.255.255.0"_s, u"192.168.1.1"_s);
        QCOMPARE(previewColumn(2),
                 (QStringList{u"192.168.1.101 → 192.168.1.107"_s, u"192.168.1.102（DHCP） → 192.168.1.108"_s,
                              u"192.168.1.103 → 192.168.1.109"_s}));
        QCOMPARE(previewColumn(1),
                 (QStringList{u"02-00-00-00-00-01"_s, u"02-00-00-00-00-02"_s, u"02-00-00-00-00-03"_s}));
        QCOMPARE(dialog().tickedRows(), (QList<bool>{true, true, true}));

        // A gateway outside the subnet: every row has a problem and waits for its tick.
        setBatchFields(u"192.168.1.104"_s, u"255.255.255.0"_s, u"10.0.0.1"_s);
        QCOMPARE(dialog().tickedRows(), (QList<bool>{false, false, false}));
        QVERIFY(previewColumn(3).first().contains(u"网关不在"_s));
        QVERIFY(preview()->item(0, 0)->flags().testFlag(Qt::ItemIsUserCheckable));

        // More displays than free addresses up to the subnet's end: no preview, and why.
        setBatchFields(u"192.168.1.253"_s, u"255.255.255.0"_s, u"192.168.1.1"_s);
        QCOMPARE(preview()->rowCount(), 0);
        QVERIFY(!child(&dialog(), "startButton")->isEnabled());
        QCOMPARE(child<QLabel>(&dialog(), "reasonLabel")->text(),
                 u"从起始IP地址到子网末尾只有 2 个空闲地址，不够 3 台设备。"_s);
    }

    // 开始 sends only the ticked rows, a ticked row with a problem forced past it. The rows
    // left unticked are not sent, and the run says so: in their rows, at its end and with a
    // line each in the change log.
    void onlyTickedRowsAreSent()
    {
        QVERIFY(start(3));
        chooseAll();
        m_window->batchChangeSelected();
        setBatchFields(u"192.168.1.150"_s, u"255.255.255.0"_s, u"10.0.0.1"_s);
        preview()->item(1, 0)->setCheckState(Qt::Checked);
        QFile log(ChangeLog::defaultFileName());
        const qint64 logSize = log.exists() ? log.size() : 0;
        QTest::mouseClick(child(&dialog(), "startButton"), Qt::LeftButton);
        QVERIFY(runFinished());
        const QByteArray ticked = table().cell(1, MacBytesColumn);
        QCOMPARE(m_window->displayStates().text(ticked), u"已确认"_s);
        QCOMPARE(table().cell(1, IpColumn), QByteArray("192.168.1.151"));
        QCOMPARE(table().cell(1, GatewayColumn), QByteArray("10.0.0.1"));

        QTRY_COMPARE(m_boxes.size(), 1);
        QVERIFY2(m_boxes[0].contains(u"已发送 1 台，已确认 1 台，未发送 2 台。"_s), qPrintable(m_boxes[0]));
        QCOMPARE(child<QLabel>(&dialog(), "reasonLabel")->text(),
                 u"已发送 1 台，已确认 1 台，未发送 2 台。"_s);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.seek(logSize));
        const QStringList logLines = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
        for (const int row : {0, 2}) {
            QVERIFY(table().cell(row, IpColumn).startsWith("192.168.1.10"));
            QVERIFY2(statusCell(row).startsWith(u"未发送：网关"_s), qPrintable(statusCell(row)));
            QCOMPARE(preview()->item(row, 4)->text(), statusCell(row));
            const QString macText = QString::fromLatin1(table().cell(row, MacTextColumn));
            QVERIFY(m_boxes[0].contains(macText + u"）：未发送"_s));
            const QStringList notSent = logLines.filter(macText);
            QCOMPARE(notSent.size(), 1);
            QCOMPARE(notSent[0].split(u'\t').mid(3),
                     (QStringList{u"not-sent"_s, u"gateway-outside-subnet"_s}));
        }
        // 选择未确认的 chooses them for another try; the confirmed one stays out.
        m_window->findChild<QAction *>(u"chooseUnconfirmedAction"_s)->trigger();
        QCOMPARE(m_window->chosenDeviceRows(), (QList<int>{0, 2}));
    }

    // A batch of fifty, sorted in the middle of its run: each state and each new address
    // stays on its own display; what did not confirm is named at the end.
    void batchOfFiftyConfirmedThroughASort()
    {
        QVERIFY(start(50, {u"--ignore-set"_s, u"02-00-00-00-00-07"_s}));
        chooseAll();
        m_window->batchChangeSelected();
        setBatchFields(u"10.1.0.10"_s, u"255.255.0.0"_s, u"10.1.0.1"_s);
        QCOMPARE(preview()->rowCount(), 50);
        QHash<QByteArray, QString> expectedIp;
        for (int row = 0; row < 50; ++row)
            expectedIp.insert(table().cell(row, MacBytesColumn), u"10.1.0.%1"_s.arg(10 + row));

        QTest::mouseClick(child(&dialog(), "startButton"), Qt::LeftButton);
        QVERIFY(m_window->changeService().isRunning());
        QVERIFY(!child(m_window.get(), "searchButton")->isEnabled());
        // The confirming rounds' replies list nothing: the search button is off and F5
        // does nothing either.
        m_window->search();
        QCOMPARE(table().rowCount(), 50);
        // Sorting is allowed during the run.
        QTest::mouseClick(grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grid()->columnViewportPosition(MacTextColumn) + 10, 10));
        QTest::mouseClick(grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grid()->columnViewportPosition(MacTextColumn) + 10, 10));
        QVERIFY(runFinished());

        QCOMPARE(m_window->foundCount(), 50);
        QCOMPARE(table().rowCount(), 50);
        auto *progress = child<QProgressBar>(&dialog(), "runProgressBar");
        QCOMPARE(progress->value(), 50);
        QCOMPARE(progress->maximum(), 50);
        const QByteArray ignoring = mac(7, GeneratedMacs);
        for (int row = 0; row < 50; ++row) {
            const QByteArray mac = table().cell(row, MacBytesColumn);
            QCOMPARE(statusCell(row), m_window->displayStates().text(mac));
            if (mac == ignoring) {
                QVERIFY2(statusCell(row).startsWith(u"应答值不符：IP地址 192.168.1.107"_s),
                         qPrintable(statusCell(row)));
                continue;
            }
            QCOMPARE(statusCell(row), u"已确认"_s);
            QCOMPARE(QString::fromLatin1(table().cell(row, IpColumn)), expectedIp.value(mac));
        }
        QTRY_COMPARE(m_boxes.size(), 1);
        QVERIFY2(m_boxes[0].contains(u"已发送 50 台，已确认 49 台。"_s), qPrintable(m_boxes[0]));
        QVERIFY(m_boxes[0].contains(u"02-00-00-00-00-07"_s));
        QVERIFY(child(m_window.get(), "searchButton")->isEnabled());
    }

    // Progress counts each display's end; 取消 sends nothing more, what was sent is still
    // confirmed, and the summary says how many were sent.
    void progressAndCancel()
    {
        QVERIFY(start(10));
        ChangeTiming timing = m_window->changeService().timing();
        timing.paceIntervalMs = 300;
        timing.requestsPerPace = 1;
        m_window->changeService().setTiming(timing);
        chooseAll();
        m_window->batchChangeSelected();
        setBatchFields(u"10.2.0.10"_s, u"255.255.255.0"_s, u"0.0.0.0"_s);
        QTest::mouseClick(child(&dialog(), "startButton"), Qt::LeftButton);
        auto *progress = child<QProgressBar>(&dialog(), "runProgressBar");
        QTRY_VERIFY_WITH_TIMEOUT(progress->value() >= 1, 5000);
        QCOMPARE(progress->maximum(), 10);
        QTest::mouseClick(child(&dialog(), "cancelButton"), Qt::LeftButton);
        QVERIFY(dialog().isVisible());
        QVERIFY(runFinished());

        int confirmed = 0;
        int cancelled = 0;
        for (int row = 0; row < 10; ++row) {
            const QString state = statusCell(row);
            confirmed += state == u"已确认"_s;
            cancelled += state == u"已取消"_s;
        }
        QVERIFY2(confirmed >= 1 && cancelled >= 1 && confirmed + cancelled == 10,
                 qPrintable(u"%1 confirmed, %2 cancelled"_s.arg(confirmed).arg(cancelled)));
        QCOMPARE(progress->value(), 10);
        QTRY_COMPARE(m_boxes.size(), 1);
        QVERIFY2(m_boxes[0].contains(u"已发送 %1 台，已确认 %1 台。"_s.arg(confirmed)),
                 qPrintable(m_boxes[0]));
        QVERIFY(m_boxes[0].contains(u"已取消"_s));
    }

    // 打开计划… searches, reads the plan off the main thread and previews it with exactly
    // the problems `quenvo apply --dry-run` finds on the same plan and displays, row by row
    // and kind by kind.
    void planPreviewEqualsTheDryRun()
    {
        // 1号梯 on DHCP, then 02-00-00-00-00-02 to -0B at 192.168.1.102 to .111.
        QVERIFY(start(11, {u"--device"_s, u"mac=00-1A-2B-3C-4D-01,ip=192.168.1.120,dhcp=1"_s}));
        QTemporaryDir folder;
        const QString planFile = folder.filePath(u"plan.csv"_s);
        QFile plan(planFile);
        QVERIFY(plan.open(QIODevice::WriteOnly));
        plan.write("mac,ip,mask,gateway,dhcp,force\n"
                   "02-00-00-00-00-02,192.168.1.150,,,0,\n" // the same address as the next row
                   "02-00-00-00-00-03,192.168.1.150,,,0,\n"
                   "02-00-00-00-00-04,192.168.1.109,,,0,\n"             // 09, outside the plan, has it
                   "02-00-00-00-00-05,192.168.1.255,,,0,1\n"            // the broadcast address, forced
                   "02-00-00-00-00-06,,,10.0.0.1,0,\n"                  // a gateway outside the subnet
                   "02-00-00-00-00-19,192.168.1.91,,,0,\n"              // no such display
                   "00-1A-2B-3C-4D-01,192.168.1.160,,,,\n"              // on DHCP, no dhcp value
                   "02-00-00-00-00-07,127.0.0.1,255.0.0.0,0.0.0.0,0,\n" // reserved, and this computer's
                   "02-00-00-00-00-08,,255.0.255.0,,0,\n"               // a mask with a hole
                   "02-00-00-00-00-0A,192.168.1.170,,,0,\n");           // sound
        plan.close();

        m_window->setPlanSearchWait(500);
        m_window->openPlanFile(planFile);
        QTRY_VERIFY_WITH_TIMEOUT(dialog().isVisible() && preview()->rowCount() == 10, 10000);
        QVERIFY(dialog().windowTitle().contains(u"plan.csv"_s));
        const QList<PreviewRow> rows = m_window->previewedRows();

        QProcess dryRun;
        dryRun.start(QStringLiteral(QUENVO_EXECUTABLE),
                     {u"apply"_s, u"--dry-run"_s, u"--wait"_s, u"1"_s, u"--bind"_s, u"127.0.0.1:0"_s,
                      u"--to"_s, u"127.0.0.1:%1"_s.arg(m_displays->port()), u"--log"_s,
                      folder.filePath(u"changes.log"_s), planFile});
        QVERIFY(dryRun.waitForFinished(20000));
        const QString output = QString::fromUtf8(dryRun.readAllStandardOutput());
        // "line  mac  name  dhcp  ip  mask  gateway  status": the status is what follows the
        // gateway column.
        QHash<int, QString> statusOfLine;
        static const QRegularExpression lineRow(
            u"^(\\d+)\\s.*?\\s{2,}(refused: .*|allowed by .*|ok|no change)$"_s);
        for (const QString &line : output.split(u'\n')) {
            const QRegularExpressionMatch match = lineRow.match(line);
            if (match.hasMatch())
                statusOfLine.insert(match.captured(1).toInt(), match.captured(2));
        }
        QCOMPARE(statusOfLine.size(), rows.size());

        // The dry run ran in English: the problems are worded in English here too.
        useLanguage(Language::English);
        // Also when a check below fails and returns early.
        const auto backToChinese = qScopeGuard([] { useLanguage(Language::Chinese); });
        int withProblems = 0;
        for (const PreviewRow &row : rows) {
            QString status = statusOfLine.value(row.line);
            QVERIFY2(!status.isEmpty(), qPrintable(output));
            // Each of the window's problems is in the dry run's word on the line, and
            // nothing else is: what is left once they are taken out is only the joining.
            for (const ChangeProblem &problem : row.problems) {
                QVERIFY2(status.contains(problem.text()), qPrintable(u"line %1: %2 / %3"_s.arg(row.line).arg(
                                                              status, ChangeProblem::keyword(problem.kind))));
                status.remove(problem.text());
            }
            static const QRegularExpression joining(u"refused: |allowed by [a-z -]+: |; |\\s"_s);
            status.remove(joining);
            if (row.problems.isEmpty())
                QVERIFY2(status == u"ok"_s || status == u"nochange"_s, qPrintable(status));
            else
                QVERIFY2(status.isEmpty(), qPrintable(u"line %1 left: %2"_s.arg(row.line).arg(status)));
            withProblems += !row.problems.isEmpty();
        }
        useLanguage(Language::Chinese);
        // Every kind the plan was written to show is there.
        QSet<ChangeProblem::Kind> kinds;
        for (const PreviewRow &row : rows) {
            for (const ChangeProblem &problem : row.problems)
                kinds.insert(problem.kind);
        }
        using Kind = ChangeProblem::Kind;
        for (const Kind kind : {Kind::SameAddressTwice, Kind::AddressInUse, Kind::NotUsableHost,
                                Kind::GatewayOutsideSubnet, Kind::NotListed, Kind::DhcpNotGiven,
                                Kind::ReservedAddress, Kind::OwnAddress, Kind::MaskNotContiguous})
            QVERIFY2(kinds.contains(kind), qPrintable(ChangeProblem::keyword(kind)));
        QCOMPARE(withProblems, 9);
        // Rows whose problems nothing lets through wait for their tick; the forced one and
        // the sound ones are ticked.
        const QList<bool> ticked = dialog().tickedRows();
        for (qsizetype i = 0; i < rows.size(); ++i)
            QCOMPARE(ticked[i], rows[i].clean);
        QVERIFY(rows[3].clean); // the broadcast address, forced by its row

        // 开始 sends the ticked rows alone; the others are named as not sent, with why.
        QTest::mouseClick(child(&dialog(), "startButton"), Qt::LeftButton);
        QVERIFY(runFinished());
        QCOMPARE(m_window->displayStates().text(mac(10, GeneratedMacs)), u"已确认"_s);
        QCOMPARE(table().cell(rowOf(mac(10, GeneratedMacs)), IpColumn), QByteArray("192.168.1.170"));
        QCOMPARE(m_window->displayStates().text(mac(5, GeneratedMacs)), u"已确认"_s);
        QCOMPARE(m_window->displayStates().text(mac(2, GeneratedMacs)),
                 u"未发送："_s + rows[0].problemTexts.join(u' '));
        QTRY_COMPARE(m_boxes.size(), 1);
        QVERIFY2(m_boxes[0].contains(u"未发送 8 台"_s), qPrintable(m_boxes[0]));
        QCOMPARE(table().cell(rowOf(mac(2, GeneratedMacs)), IpColumn), QByteArray("192.168.1.102"));
    }

    // A plan that cannot be read is named with the reader's reason; no preview opens, and
    // the list, its states, its sort and the chosen rows stay as the last run left them.
    void unreadablePlanSaysWhy()
    {
        QVERIFY(start(3));
        clickRow(rowOf(mac(2, GeneratedMacs)));
        m_window->batchChangeSelected();
        setBatchFields(u"192.168.1.150"_s, u"255.255.255.0"_s, u"192.168.1.1"_s);
        QTest::mouseClick(child(&dialog(), "startButton"), Qt::LeftButton);
        QVERIFY(runFinished());
        QTRY_COMPARE(statusCell(rowOf(mac(2, GeneratedMacs))), u"已确认"_s);
        dialog().close();
        QTest::mouseClick(grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grid()->columnViewportPosition(IpColumn) + 10, 10));
        clickRow(0);
        clickRow(2, Qt::ShiftModifier);
        const QList<int> chosen = m_window->chosenDeviceRows();
        const int sortColumn = grid()->horizontalHeader()->sortIndicatorSection();
        QCOMPARE(chosen.size(), 3);

        QTemporaryDir folder;
        const QString planFile = folder.filePath(u"plan.csv"_s);
        QFile plan(planFile);
        QVERIFY(plan.open(QIODevice::WriteOnly));
        plan.write("mac,gatway\n02-00-00-00-00-01,192.168.1.1\n");
        plan.close();
        m_window->setPlanSearchWait(200);
        m_window->openPlanFile(planFile);
        QTRY_COMPARE_WITH_TIMEOUT(m_boxes.size(), 1, 10000);
        QVERIFY2(m_boxes[0].startsWith(u"box: 无法读取计划："_s) && m_boxes[0].contains(u"gatway"_s),
                 qPrintable(m_boxes[0]));
        QVERIFY(!dialog().isVisible());
        QCOMPARE(statusCell(rowOf(mac(2, GeneratedMacs))), u"已确认"_s);
        QCOMPARE(m_window->chosenDeviceRows(), chosen);
        QCOMPARE(grid()->horizontalHeader()->sortIndicatorSection(), sortColumn);
        QCOMPARE(m_window->foundCount(), 3);
    }

    // Closing the window during a run asks first; No keeps it open and the run going.
    void closingDuringARunAsks()
    {
        QVERIFY(start(3));
        ChangeTiming timing = m_window->changeService().timing();
        timing.paceIntervalMs = 500;
        timing.requestsPerPace = 1;
        m_window->changeService().setTiming(timing);
        chooseAll();
        m_window->batchChangeSelected();
        setBatchFields(u"10.3.0.10"_s, u"255.255.255.0"_s, u"0.0.0.0"_s);
        QTest::mouseClick(child(&dialog(), "startButton"), Qt::LeftButton);
        QVERIFY(!m_window->close());
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY(m_boxes[0].startsWith(u"question: "_s));
        QVERIFY(m_window->changeService().isRunning());
        MessageBox::setTestQuestionAnswer(true);
        QVERIFY(m_window->close());
        QVERIFY(!m_window->changeService().isRunning());
    }
};

QTEST_MAIN(TestChangeWindow)
#include "test_changewindow.moc"
