// The installed programs find their own files: the build is installed into a scratch
// prefix as `cmake --install` and the package install it, and run from there. The
// window's program is replaced by a stand-in (window_stand_in) that calls the window's
// own functions from the window's place; the command line and the simulator are the
// installed ones, talking over loopback only.
#include "devsimprocess.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The three displays the plan files of write_plan_files.py name, on one subnet.
const QStringList PlanDisplays = {
    u"--device"_s, u"mac=00-1A-2B-3C-4D-5E,ip=10.20.1.21,mask=255.255.255.0,gw=10.20.1.1,dhcp=0"_s,
    u"--device"_s, u"mac=00-1A-2B-3C-4D-5F,ip=10.20.1.22,mask=255.255.255.0,gw=10.20.1.1,dhcp=0"_s,
    u"--device"_s, u"mac=00-1A-2B-3C-4D-60,ip=10.20.1.23,mask=255.255.255.0,gw=10.20.1.1,dhcp=0"_s,
};

} // namespace

class TestInstalledTree final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_prefix;
    QString m_windowProgram;
    DevsimProcess m_displays;

    Run run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"LC_ALL"_s, u"C"_s);
        // Settings and the change log stay in the scratch folder, never in the home folder.
        environment.insert(u"XDG_CONFIG_HOME"_s, m_dir.filePath(u"config"_s));
        environment.insert(u"XDG_DATA_HOME"_s, m_dir.filePath(u"data"_s));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        Run result;
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            result.err = program + u" did not finish in time"_s;
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    Run installedQuenvo(QStringList arguments)
    {
        arguments << u"--bind"_s << u"127.0.0.1:0"_s << u"--to"_s << u"127.0.0.1:%1"_s.arg(m_displays.port());
        return run(m_prefix + u"/bin/quenvo"_s, arguments);
    }

    QString planFile(const QString &name) const { return m_dir.filePath(u"plans/"_s + name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_prefix = m_dir.filePath(u"prefix"_s);
        const Run install = run(QStringLiteral(QUENVO_CMAKE),
                                {u"--install"_s, QStringLiteral(QUENVO_BUILD_DIR), u"--prefix"_s, m_prefix});
        QVERIFY2(install.exitCode == 0, qPrintable(install.err));

        // Wherever the install put the window's program, the stand-in takes its place.
        QDirIterator found(m_prefix, {u"quenvo-window"_s}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY2(found.hasNext(), "cmake --install installed no quenvo-window");
        m_windowProgram = found.next();
        QVERIFY(QFile::remove(m_windowProgram));
        QVERIFY(QFile::copy(QStringLiteral(QUENVO_WINDOW_STAND_IN), m_windowProgram));

        QVERIFY(QDir().mkpath(planFile({})));
        const Run plans = run(QStringLiteral(QUENVO_PYTHON),
                              {QStringLiteral(QUENVO_TESTS_DIR "/write_plan_files.py"), planFile({})});
        QVERIFY2(plans.exitCode == 0, qPrintable(plans.err));

        QVERIFY(m_displays.start(
            m_prefix + u"/bin/quenvo-devsim"_s,
            QStringList{u"--address"_s, u"127.0.0.1"_s, u"--port"_s, u"0"_s, u"--reply-to-sender"_s} +
                PlanDisplays));
    }

    // `quenvo` without a command starts the window's program it was installed with.
    void launcherStartsTheInstalledWindow()
    {
        const Run window = run(m_prefix + u"/bin/quenvo"_s, {});
        QCOMPARE(window.exitCode, 0);
        QCOMPARE(window.out.trimmed(),
                 u"window started from "_s + QFileInfo(m_windowProgram).canonicalFilePath());
    }

    // F1 opens the installed guide in the window's language.
    void guideOpensInEitherLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("htmlLanguage");
        QTest::newRow("Chinese") << u"zh_CN"_s << u"zh-CN"_s;
        QTest::newRow("English") << u"en"_s << u"en"_s;
    }

    void guideOpensInEitherLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, htmlLanguage);
        const Run manual = run(m_windowProgram, {u"manual"_s, language});
        QCOMPARE(manual.exitCode, 0);
        QVERIFY2(manual.out.startsWith(u"opened "_s), qPrintable(manual.out + manual.err));
        const QString page = manual.out.trimmed().mid(7);
        QVERIFY2(page.startsWith(m_prefix + u'/'), qPrintable(page));
        QFile file(page);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(page));
        QVERIFY2(file.readAll().contains("<html lang=\"" + htmlLanguage.toLatin1() + "\">"),
                 qPrintable(page));
    }

    // 打开计划 reads an .xls plan: the window's file-format module and its .xls reader.
    void windowReadsAnXlsPlan()
    {
        const Run plan = run(m_windowProgram, {u"plan"_s, planFile(u"plan-xlwt.xls"_s)});
        QCOMPARE(plan.out.trimmed(), u"read 3 changes"_s);
        QCOMPARE(plan.exitCode, 0);
    }

    // The command line's module and .xls reader: apply reads the plan and compares it with
    // the simulated displays.
    void commandLineReadsAnXlsPlan()
    {
        const Run dryRun = installedQuenvo({u"--lang"_s, u"en"_s, u"apply"_s, planFile(u"plan-xlwt.xls"_s),
                                            u"--dry-run"_s, u"--wait"_s, u"0.5"_s});
        QVERIFY2(dryRun.out.contains(u"dry run: 3 planned, 0 with problems"_s),
                 qPrintable(dryRun.out + dryRun.err));
        QCOMPARE(dryRun.exitCode, 0);
    }

    // CSV goes through the file-format module too.
    void commandLineSearchesAsCsv()
    {
        const Run csv = installedQuenvo({u"search"_s, u"--format"_s, u"csv"_s, u"--wait"_s, u"0.5"_s});
        QCOMPARE(csv.exitCode, 0);
        const QStringList records = csv.out.trimmed().split(u"\r\n"_s);
        QCOMPARE(records.size(), 4);
        QCOMPARE(
            records.first(),
            u"\"number\",\"name\",\"ip\",\"mac\",\"gateway\",\"dhcp\",\"model\",\"mask\",\"interface\""_s);
        for (const QString &record : records.mid(1))
            QVERIFY2(record.contains(u"\"00-1A-2B-3C-4D-"_s), qPrintable(csv.out));
    }
};

QTEST_MAIN(TestInstalledTree)
#include "test_installedtree.moc"
