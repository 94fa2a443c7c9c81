// "保存为Excel": the save dialog's proposal, cancelling, the file as the table shows it,
// and a failure the user is told about.
#include "devicelink/deviceframe.h"
#include "ui/filedialog.h"
#include "ui/mainwindow.h"
#include "windowfixture.h"
#include "workbookreadback.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

QByteArray searchReply(int device)
{
    return buildDeviceFrame(QByteArray::fromHex("00A0B0C0D0") + char(device),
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
    QStringList m_proposals;
    QString m_answer;

    void exportList()
    {
        QTest::mouseClick(m_window->findChild<QPushButton *>(u"saveButton"_s), Qt::LeftButton);
        QVERIFY(!QApplication::overrideCursor());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QVERIFY(m_fixture.setUp());
        FileDialog::setTestAnswer([this](const QString &proposedName, const QString &filter) {
            m_proposals.append(proposedName + u" | "_s + filter);
            return m_answer;
        });
    }

    void init()
    {
        m_fixture.boxes.clear();
        m_proposals.clear();
        m_window = m_fixture.makeWindow();
    }

    void cancelWritesNothing()
    {
        m_answer.clear();
        exportList();
        QCOMPARE(m_proposals, QStringList{u"网络电梯楼显IP列表.xls | xls (*.xls *.xlsx)"_s});
        QVERIFY(QDir(m_folder.path()).isEmpty());
        QVERIFY(m_fixture.boxes.isEmpty());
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
        // A new proposal every time, whatever was chosen before.
        QCOMPARE(m_proposals.size(), 2);
        QCOMPARE(m_proposals.at(1), m_proposals.at(0));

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
