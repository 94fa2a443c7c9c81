// "保存为Excel": the save dialog's proposal and the folder it starts in, cancelling, the
// file as the table shows it, and a failure the user is told about.
#include "devicelink/deviceframe.h"
#include "testdisplays.h"
#include "ui/filedialog.h"
#include "ui/mainwindow.h"
#include "ui/windowfileformats.h"
#include "windowfixture.h"
#include "workbookreadback.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

QByteArray searchReply(int device)
{
    return buildDeviceFrame(mac(device, WindowMacs),
                            R"({"CMD":"ReSearch","DevInfo":{"DevName":"Lift","DevIP":"10.0.0.)" +
                                QByteArray::number(device) + R"(","DHCP":"1"}})");
}

} // namespace

class TestExportCommand final : public QObject
{
    Q_OBJECT

    WindowFixture m_fixture;
    std::unique_ptr<MainWindow> m_window;
    QTemporaryDir m_folder;
    // The user's home for the test: its settings and documents folder, never the real ones.
    QTemporaryDir m_home;
    QStringList m_proposals;
    QString m_answer;

    QString documents() const { return m_home.filePath(u"Documents"_s); }

    void exportList()
    {
        QTest::mouseClick(m_window->findChild<QPushButton *>(u"saveButton"_s), Qt::LeftButton);
        QVERIFY(!QApplication::overrideCursor());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QVERIFY(m_home.isValid());
        qputenv("HOME", m_home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(u"config"_s).toLocal8Bit());
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_home.filePath(u"config"_s));
        QCoreApplication::setOrganizationName(u"Quenvo"_s);
        QCoreApplication::setApplicationName(u"Quenvo"_s);
        QVERIFY(QDir(m_home.path()).mkpath(documents()));
        QVERIFY(m_fixture.setUp());
        FileDialog::setTestAnswer([this](const QString &proposedName, const QString &filter) {
            m_proposals.append(proposedName + u" | "_s + filter);
            return m_answer;
        });
    }

    void init()
    {
        QSettings().clear();
        m_fixture.boxes.clear();
        m_proposals.clear();
        m_window = m_fixture.makeWindow();
    }

    void cancelWritesNothing()
    {
        m_answer.clear();
        exportList();
        QCOMPARE(m_proposals, QStringList{documents() + u"/网络电梯楼显IP列表.xls | xls (*.xls *.xlsx)"_s});
        QVERIFY(QDir(m_folder.path()).isEmpty());
        QVERIFY(m_fixture.boxes.isEmpty());
    }

    // Without the file-format module the save says why and writes nothing; the window goes
    // on. Runs before any save of this test has opened the module, which stays open.
    void missingModuleWritesNothing()
    {
        const QString missing = m_folder.filePath(u"nowhere/libquenvo-fileformats.so"_s);
        setWindowFileFormatsModule(missing);
        m_window->search();
        m_window->listReply(searchReply(1));
        m_answer = m_folder.filePath(u"列表.xls"_s);
        exportList();
        setWindowFileFormatsModule(QStringLiteral(QUENVO_FILE_FORMATS_MODULE_FILE));
        QCOMPARE(m_fixture.boxes,
                 QStringList{u"critical: 保存失败：%1\n找不到文件格式模块 %2。"_s.arg(
                     QDir::toNativeSeparators(m_answer), QDir::toNativeSeparators(missing))});
        QVERIFY(QDir(m_folder.path()).isEmpty());
        QCOMPARE(m_window->foundCount(), 1);
    }

    // Two devices sorted by their number: the empty rows come first, in the file too.
    void savesTheTableAsShown()
    {
        m_window->search();
        m_window->listReply(searchReply(1));
        m_window->listReply(searchReply(2));
        m_window->deviceTable().sortByHeaderClick(NumberColumn, false);
        m_answer = m_folder.filePath(u"列表.xls"_s);
        exportList();
        m_answer = m_folder.filePath(u"other.xlsx"_s);
        exportList();
        QVERIFY(m_fixture.boxes.isEmpty());
        QCOMPARE(m_window->findChild<QLabel *>(u"lastCommandPanel"_s)->text(),
                 u"已保存到 "_s + QDir::toNativeSeparators(m_answer));
        // The same name every time, in the folder and the format of the last save.
        QCOMPARE(m_proposals.size(), 2);
        QCOMPARE(m_proposals.at(1), m_folder.filePath(u"网络电梯楼显IP列表.xls | xls (*.xls *.xlsx)"_s));
        m_answer.clear();
        exportList();
        QCOMPARE(m_proposals.at(2), m_folder.filePath(u"网络电梯楼显IP列表.xlsx | xls (*.xls *.xlsx)"_s));

        for (const QString &name : {u"列表.xls"_s, u"other.xlsx"_s}) {
            const ReadBack sheet = readBack(m_folder.filePath(name));
            QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
            QCOMPARE(sheet.cells.value(u"A1"_s), u"序号"_s);
            QVERIFY(!sheet.cells.contains(u"A2"_s) && !sheet.cells.contains(u"C3"_s));
            QCOMPARE(sheet.cells.value(u"A4"_s), u"1"_s);
            QCOMPARE(sheet.cells.value(u"C5"_s), u"10.0.0.2"_s);
            QCOMPARE(sheet.cells.value(u"F5"_s), u"开启"_s);
            QVERIFY(sheet.nonText.isEmpty());
        }
    }

    // Never the folder the program was started from: the last save's folder while it
    // exists, else the documents folder, else home.
    void saveDialogStartFolder_data()
    {
        QTest::addColumn<bool>("savedBefore");
        QTest::addColumn<bool>("savedFolderRemoved");
        QTest::addColumn<bool>("documentsExist");
        QTest::addColumn<QString>("expected"); // "saved", "documents" or "home"
        QTest::newRow("first save") << false << false << true << u"documents"_s;
        QTest::newRow("no documents folder") << false << false << false << u"home"_s;
        QTest::newRow("after a save") << true << false << true << u"saved"_s;
        QTest::newRow("saved folder removed since") << true << true << true << u"documents"_s;
    }

    void saveDialogStartFolder()
    {
        QFETCH(bool, savedBefore);
        QFETCH(bool, savedFolderRemoved);
        QFETCH(bool, documentsExist);
        QFETCH(QString, expected);
        const QTemporaryDir saved;
        QVERIFY(saved.isValid());
        if (savedBefore) {
            m_answer = saved.filePath(u"list.xlsx"_s);
            exportList();
            QVERIFY(m_fixture.boxes.isEmpty());
        }
        if (savedFolderRemoved)
            QVERIFY(QDir(saved.path()).removeRecursively());
        if (!documentsExist)
            QVERIFY(QDir(documents()).removeRecursively());

        m_proposals.clear();
        m_answer.clear();
        exportList();
        QVERIFY(QDir().mkpath(documents()));
        const QString folder = expected == u"saved"  ? saved.path()
                               : expected == u"home" ? m_home.path()
                                                     : documents();
        // The format of the last save, also when its folder is gone.
        const QString format = savedBefore ? u"xlsx"_s : u"xls"_s;
        QCOMPARE(m_proposals,
                 QStringList{folder + u"/网络电梯楼显IP列表.%1 | xls (*.xls *.xlsx)"_s.arg(format)});
    }

    void failureIsShown()
    {
        const QString target = m_folder.filePath(u"a folder.xls"_s);
        QVERIFY(QDir().mkpath(target));
        m_answer = target;
        exportList();
        QCOMPARE(m_fixture.boxes.size(), 1);
        QVERIFY2(m_fixture.boxes.at(0).startsWith(u"critical: 保存失败："_s +
                                                  QDir::toNativeSeparators(target) + u'\n'),
                 qPrintable(m_fixture.boxes.at(0)));
        QVERIFY(QFileInfo(target).isDir());
    }
};

QTEST_MAIN(TestExportCommand)
#include "test_exportcommand.moc"
