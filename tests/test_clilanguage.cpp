// The command line speaks one language per run: Chinese under a zh_* locale, English under
// any other, --lang overriding either; every message of a command is in that language, and
// the machine words of CSV and JSON stay English in both.
#include "devsimprocess.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Locale = QMap<QString, QString>; // environment variables

struct Run
{
    int exitCode = -1;
    QString output; // standard output and standard error
};

// What a Chinese run may show in Latin letters: the program's and the commands' names, the
// option names and their value names, the formats' names and the abbreviations a Chinese
// technician reads as they are.
const QRegularExpression MachineWord(
    u"(^|(?<=[\\s(（\"“，、：；]))(--?[a-z][a-z-]*|<[^>]*>|\\[[^\\]]*\\]|[a-z]+(,[a-z]+)+|"
    "quenvo|Quenvo|search|set|restart|apply|table|csv|json|zh|en|zh_\\*|UDP|IP|IPv4|MAC|DHCP|CSV|JSON|GBK|"
    "UTF-8|KiB|GPL-3\\.0-or-later|GNU|Excel|xls|xlsx|root|sysctl|rmem_max)(?=$|[\\s)）\"”，。、：；.,])"_s);
// Two English words in a row: prose.
const QRegularExpression EnglishProse(u"\\b[A-Za-z]{2,}[ ]+[A-Za-z]{2,}\\b"_s);
const QRegularExpression Chinese(u"[\\x{2E80}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"_s);

} // namespace

class TestCliLanguage final : public QObject
{
    Q_OBJECT

    DevsimProcess m_displays;
    QTemporaryDir m_dir;

    Run quenvo(const Locale &locale, QStringList arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
            environment.remove(QString::fromLatin1(name));
        for (auto it = locale.begin(); it != locale.end(); ++it)
            environment.insert(it.key(), it.value());
        // The change log's default place, so that no test writes to the user's own.
        environment.insert(u"XDG_DATA_HOME"_s, m_dir.path());
        process.setProcessEnvironment(environment);
        for (QString &argument : arguments) {
            argument.replace(u"PORT"_s, QString::number(m_displays.port()));
            argument.replace(u"PLAN"_s, m_dir.filePath(u"plan.csv"_s));
        }
        process.start(QStringLiteral(QUENVO_EXECUTABLE), arguments);
        Run run;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        return run;
    }

private slots:
    void initTestCase()
    {
        // Display names in Latin letters, so that Chinese in an English run can only be the
        // program's.
        QVERIFY(
            m_displays.start(QStringLiteral(QUENVO_DEVSIM),
                             {u"--address"_s, u"127.0.0.1"_s, u"--port"_s, u"0"_s, u"--reply-to-sender"_s,
                              u"--device"_s, u"name=Car-1,mac=00-1A-2B-3C-4D-01,ip=192.168.1.81,dhcp=0"_s,
                              u"--device"_s, u"name=Car-2,mac=00-1A-2B-3C-4D-02,ip=192.168.1.81,dhcp=1"_s,
                              u"--device"_s, u"name=Car-3,mac=00-1A-2B-3C-4D-03,ip=192.168.1.83,dhcp=0"_s}));
        // Car-3 onto the address Car-1 and Car-2 share, and a display nobody has.
        QVERIFY(m_dir.isValid());
        QFile plan(m_dir.filePath(u"plan.csv"_s));
        QVERIFY(plan.open(QIODevice::WriteOnly));
        plan.write("mac,ip\n00-1A-2B-3C-4D-03,192.168.1.81\n00-1A-2B-3C-4D-07,192.168.1.97\n");
    }

    void oneLanguagePerRun_data()
    {
        QTest::addColumn<Locale>("locale");
        QTest::addColumn<QStringList>("languageOption");
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("prose"); // false: CSV and JSON, data and machine words alone

        const QString loopback = u"--bind=127.0.0.1:0"_s;
        const QString displays = u"--to=127.0.0.1:PORT"_s;
        const QList<std::tuple<const char *, QStringList, int>> commands = {
            {"reference", {u"--help"_s}, 0},
            {"search help", {u"search"_s, u"--help"_s}, 0},
            {"set help", {u"set"_s, u"--help"_s}, 0},
            {"restart help", {u"restart"_s, u"--help"_s}, 0},
            {"apply help", {u"apply"_s, u"--help"_s}, 0},
            {"version", {u"--version"_s}, 0},
            {"unknown command", {u"serch"_s}, 2},
            {"unknown option", {u"search"_s, u"--colour"_s}, 2},
            {"unknown option without a command", {u"--hlep"_s}, 2},
            // Under a locale: the window, which has no display; with --lang: --lang alone.
            {"no command", {}, 2},
            {"no MAC address", {u"restart"_s, u"00-1A-2B"_s}, 2},
            {"bad format", {u"search"_s, u"--format"_s, u"xml"_s}, 2},
            {"bad wait", {u"search"_s, u"--wait"_s, u"soon"_s}, 2},
            {"bad address", {u"search"_s, u"--to"_s, u"displays"_s}, 2},
            {"no plan file", {u"apply"_s, u"plan.txt"_s}, 2},
            {"missing plan", {u"apply"_s, u"/nonexistent/plan.csv"_s}, 2},
            {"set verified",
             {u"set"_s, u"00-1A-2B-3C-4D-03"_s, u"--ip"_s, u"192.168.1.93"_s, u"--wait"_s, u"0.3"_s,
              u"--timeout"_s, u"5"_s, loopback, displays},
             0},
            {"set refused",
             {u"set"_s, u"00-1A-2B-3C-4D-03"_s, u"--ip"_s, u"192.168.1.81"_s, u"--wait"_s, u"0.3"_s, loopback,
              displays},
             1},
            {"restart without answer",
             {u"restart"_s, u"00-1A-2B-3C-4D-09"_s, u"--wait-back"_s, u"1"_s, loopback, displays},
             1},
            {"apply dry run",
             {u"apply"_s, u"--dry-run"_s, u"PLAN"_s, u"--wait"_s, u"0.3"_s, loopback, displays},
             1},
            {"search table", {u"search"_s, u"--wait"_s, u"0.5"_s, loopback, displays}, 0},
            {"search csv",
             {u"search"_s, u"--wait"_s, u"0.5"_s, u"--format"_s, u"csv"_s, loopback, displays},
             0},
            {"search json",
             {u"search"_s, u"--wait"_s, u"0.5"_s, u"--format"_s, u"json"_s, loopback, displays},
             0},
        };
        const QList<std::tuple<const char *, Locale, QStringList, bool>> locales = {
            {"LANG=zh_CN.UTF-8", {{u"LANG"_s, u"zh_CN.UTF-8"_s}}, {}, true},
            {"LC_ALL=zh_TW", {{u"LC_ALL"_s, u"zh_TW"_s}, {u"LANG"_s, u"en_US.UTF-8"_s}}, {}, true},
            {"LC_MESSAGES=zh_CN", {{u"LC_MESSAGES"_s, u"zh_CN.UTF-8"_s}}, {}, true},
            {"LANG=en_US.UTF-8", {{u"LANG"_s, u"en_US.UTF-8"_s}}, {}, false},
            {"LC_ALL=C", {{u"LC_ALL"_s, u"C"_s}, {u"LANG"_s, u"zh_CN.UTF-8"_s}}, {}, false},
            {"no locale", {}, {}, false},
            {"--lang zh under C", {{u"LC_ALL"_s, u"C"_s}}, {u"--lang"_s, u"zh"_s}, true},
            {"--lang=en under zh_CN", {{u"LANG"_s, u"zh_CN.UTF-8"_s}}, {u"--lang=en"_s}, false},
        };
        for (const auto &[command, arguments, exitCode] : commands) {
            const bool prose = !arguments.contains(u"csv"_s) && !arguments.contains(u"json"_s);
            for (const auto &[localeName, locale, languageOption, chinese] : locales)
                QTest::addRow("%s, %s", command, localeName)
                    << locale << languageOption << chinese << arguments << exitCode << prose;
        }
    }

    void oneLanguagePerRun()
    {
        QFETCH(Locale, locale);
        QFETCH(QStringList, languageOption);
        QFETCH(bool, chinese);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(bool, prose);

        // --lang before the command and after it alike.
        const QStringList withOption =
            arguments.isEmpty() || arguments.first().startsWith(u"--")
                ? languageOption + arguments
                : QStringList{arguments.first()} + languageOption + arguments.mid(1);
        const Run run = quenvo(locale, withOption);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(!run.output.trimmed().isEmpty());
        if (chinese) {
            if (prose)
                QVERIFY2(run.output.contains(Chinese), qPrintable(run.output));
            // Names, addresses and MACs are data; what remains in Latin letters may only be
            // machine words.
            QString prose = run.output;
            prose.remove(QRegularExpression(u"Car-\\d"_s));
            prose.remove(MachineWord);
            const QRegularExpressionMatch english = EnglishProse.match(prose);
            QVERIFY2(!english.hasMatch(), qPrintable(english.captured() + u" in:\n"_s + run.output));
        } else {
            const QRegularExpressionMatch chineseText = Chinese.match(run.output);
            QVERIFY2(!chineseText.hasMatch(), qPrintable(chineseText.captured() + u" in:\n"_s + run.output));
        }
    }

    // CSV and JSON are read by plans and scripts: their names are the same in every language.
    void machineWordsStayEnglish()
    {
        for (const QString &language : {u"zh"_s, u"en"_s}) {
            const Run csv =
                quenvo({}, {u"search"_s, u"--lang"_s, language, u"--wait"_s, u"0.5"_s, u"--format"_s,
                            u"csv"_s, u"--bind=127.0.0.1:0"_s, u"--to=127.0.0.1:PORT"_s});
            QVERIFY2(
                csv.output.startsWith(
                    u"\"number\",\"name\",\"ip\",\"mac\",\"gateway\",\"dhcp\",\"model\",\"mask\",\"interface\"\r\n"_s),
                qPrintable(csv.output));
            const Run json =
                quenvo({}, {u"search"_s, u"--lang"_s, language, u"--wait"_s, u"0.5"_s, u"--format"_s,
                            u"json"_s, u"--bind=127.0.0.1:0"_s, u"--to=127.0.0.1:PORT"_s});
            QVERIFY2(json.output.contains(u"\"mac\":\"00-1A-2B-3C-4D-01\""_s) &&
                         json.output.contains(u"\"dhcp\":true"_s),
                     qPrintable(json.output));
        }
        // The human table's titles follow the language.
        QVERIFY(quenvo({}, {u"search"_s, u"--lang=zh"_s, u"--wait"_s, u"0.5"_s, u"--bind=127.0.0.1:0"_s,
                            u"--to=127.0.0.1:PORT"_s})
                    .output.contains(u"IP冲突，与序号 2"_s));
        QVERIFY(quenvo({}, {u"search"_s, u"--lang=en"_s, u"--wait"_s, u"0.5"_s, u"--bind=127.0.0.1:0"_s,
                            u"--to=127.0.0.1:PORT"_s})
                    .output.contains(u"IP conflict with number 2"_s));
    }

    // The change log is read by scripts: its words are the same whatever the language.
    void changeLogStaysEnglish()
    {
        const QString log = m_dir.filePath(u"changes.log"_s);
        const Run refused =
            quenvo({{u"LANG"_s, u"zh_CN.UTF-8"_s}},
                   {u"set"_s, u"00-1A-2B-3C-4D-03"_s, u"--ip"_s, u"192.168.1.81"_s, u"--wait"_s, u"0.3"_s,
                    u"--log"_s, log, u"--bind=127.0.0.1:0"_s, u"--to=127.0.0.1:PORT"_s});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.output.contains(u"已拒绝"_s), qPrintable(refused.output));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString line = QString::fromUtf8(file.readAll());
        QVERIFY2(line.contains(u"\trefused\taddress-in-use"_s), qPrintable(line));
        QVERIFY2(line.contains(u"ip 192.168.1."_s), qPrintable(line));
    }

    void unknownLanguageIsRefused()
    {
        const Run run = quenvo({}, {u"search"_s, u"--lang"_s, u"fr"_s});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.output.contains(u"--lang \"fr\""_s), qPrintable(run.output));
    }
};

QTEST_GUILESS_MAIN(TestCliLanguage)
#include "test_clilanguage.moc"
