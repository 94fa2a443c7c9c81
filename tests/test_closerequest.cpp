// The window manager's close request on a real X server: a WM_DELETE_WINDOW client message
// sent from another X client to fresh windows, one just started, one that has just saved
// the list and one whose change is still being confirmed, each time under load from busy
// processes. Every request ends the program's event loop; the change asks first, and Yes
// stops it. Runs under xvfb-run on the xcb platform; elsewhere it reports SKIPPED.
#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "ui/filedialog.h"
#include "ui/ipaddressedit.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/networksettingsdialog.h"
#include "windowfixture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

constexpr int WindowsPerCase = 50;
// Busy processes beside the test, as on a laptop that is doing other work.
constexpr int LoadProcesses = 4;
// How long a close may take before it counts as ignored.
constexpr int CloseWaitMs = 8000;

const QByteArray FixedDisplay = QByteArray::fromHex("00A0B0C0D0E0");
const QByteArray FixedReply = buildDeviceFrame(
    FixedDisplay, "{\"CMD\":\"ReSearch\",\"DevInfo\":{\"DevName\":\"B\",\"DevIP\":\"10.0.0.7\",\"DevMGW\":"
                  "\"255.0.0.0\",\"GATE\":\"10.0.0.1\",\"DHCP\":\"0\",\"DevType\":\"XK-9\"}}");

} // namespace

class TestCloseRequest final : public QObject
{
    Q_OBJECT

    WindowFixture m_fixture;
    QTemporaryDir m_folder;
    QList<QProcess *> m_load;

    // Sends the close request as another X client would, and runs the event loop until the
    // program would end; false when it is still running after CloseWaitMs.
    bool closeRequestEndsTheProgram(MainWindow &window)
    {
        QProcess request;
        QTimer::singleShot(0, &window, [&] {
            request.start(QStringLiteral(QUENVO_CLOSE_REQUEST),
                          {u"window"_s, QString::number(window.winId())});
        });
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        connect(&stillRunning, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        stillRunning.start(CloseWaitMs);
        const int ended = QCoreApplication::exec();
        request.waitForFinished();
        if (request.exitCode() != 0)
            qWarning() << "closerequest:" << request.readAllStandardError();
        return ended == 0 && request.exitCode() == 0 && !window.isVisible();
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb"_s)
            QSKIP("SKIPPED: needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)");
        QVERIFY(m_fixture.setUp());
        QVERIFY(m_folder.isValid());
        for (int i = 0; i < LoadProcesses; ++i) {
            auto *busy = new QProcess(this);
            busy->start(u"/bin/sh"_s, {u"-c"_s, u"while :; do :; done"_s});
            QVERIFY(busy->waitForStarted());
            m_load.append(busy);
        }
    }

    void cleanupTestCase()
    {
        for (QProcess *busy : std::as_const(m_load)) {
            busy->kill();
            busy->waitForFinished();
        }
        FileDialog::setTestAnswer({});
        MessageBox::setTestQuestionAnswer(false);
    }

    void closeRequestEndsTheProgram_data()
    {
        QTest::addColumn<QString>("justDone");
        QTest::newRow("just started") << QString();
        QTest::newRow("just saved") << u"save"_s;
        QTest::newRow("change being confirmed") << u"change"_s;
    }

    void closeRequestEndsTheProgram()
    {
        QFETCH(QString, justDone);
        const QString saveFile = m_folder.filePath(u"list.xlsx"_s);
        FileDialog::setTestAnswer([&](const QString &, const QString &) { return saveFile; });
        MessageBox::setTestQuestionAnswer(true);
        for (int i = 0; i < WindowsPerCase; ++i) {
            m_fixture.boxes.clear();
            const std::unique_ptr<MainWindow> window = m_fixture.makeWindow();
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            if (justDone == u"save") {
                window->listReply(FixedReply);
                window->saveTable();
                QVERIFY2(window->findChild<QLabel *>(u"lastCommandPanel"_s)->text().startsWith(u"已保存到"_s),
                         qPrintable(m_fixture.boxes.join(u'\n')));
            } else if (justDone == u"change") {
                window->listReply(FixedReply);
                window->deviceTable().setCurrentRow(0);
                window->selectCurrentDevice();
                window->editSelectedDevice();
                NetworkSettingsDialog &dialog = window->networkSettingsDialog();
                dialog.findChild<IpAddressEdit *>(u"ipAddressEdit"_s)
                    ->setIpString(u"10.0.0.%1"_s.arg(20 + i));
                QTest::mouseClick(dialog.findChild<QPushButton *>(u"modifyButton"_s), Qt::LeftButton);
                QVERIFY(!m_fixture.nextRequest().isEmpty());
                QVERIFY(window->changeService().isRunning());
            }
            QVERIFY2(closeRequestEndsTheProgram(*window),
                     qPrintable(u"window %1 ignored the close request"_s.arg(i + 1)));
            if (justDone == u"change") {
                QCOMPARE(m_fixture.boxes.size(), 1);
                QVERIFY(m_fixture.boxes[0].startsWith(u"question: "_s));
                QVERIFY(!window->changeService().isRunning());
            }
            m_fixture.forgetRequests();
        }
    }
};

QTEST_MAIN(TestCloseRequest)
#include "test_closerequest.moc"
