// The command line as a technician runs it, against simulated displays on loopback: each
// command is a process of its own, without a display.
#include "devsimprocess.h"
#include "workbookreadback.h"

#include "devicelink/udpendpoint.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Outcome of one finished or abandoned run of the program: the exit code, and standard output and
// standard error decoded as UTF-8.
struct Run
{
    // Stays -1 when the process ran past its time or did not exit normally, so no comparison with
    // 0, 1 or 2 can pass by accident.
    int exitCode = -1;
    QString out;
    QString err;
};

// The nth display of a generated building: MAC 02-00-00-00-01-nn, factory address
// 192.168.1.(100 + n), DHCP off.
QString buildingMac(int n)
{
    // Two lower-case hex digits padded with '0', then the whole text upper-cased: n = 10 gives
    // "02-00-00-00-01-0A", n = 50 gives "02-00-00-00-01-32".
    return u"02-00-00-00-01-%1"_s.arg(n, 2, 16, QLatin1Char('0')).toUpper();
}

// Simulator arguments for `count` displays, two strings each: "--device" and its description.
// Display n has MAC buildingMac(n) and address 192.168.1.(100 + n), so count = 2 gives four
// strings, the last ending in ip=192.168.1.102.
QStringList buildingDevices(int count)
{
    QStringList arguments;
    for (int n = 1; n <= count; ++n) {
        arguments << u"--device"_s
                  << u"mac=%1,ip=192.168.1.%2,mask=255.255.255.0,gw=192.168.1.1,dhcp=0"_s.arg(buildingMac(n))
                         .arg(100 + n);
    }
    return arguments;
}

} // namespace

// Each test starts its own simulator, runs the program as child processes through quenvo() or
// quenvoAt(), and checks exit codes, printed text, written files and the simulator's log. Across
// these tests, exit code 0 means every change went through, 1 means a display refused or did not
// confirm, and 2 means the command stopped before sending anything.
class TestCli final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Runs quenvo (or the copy `program`) with the arguments, without a display unless
    // `variable` names one, and waits for it.
    Run quenvo(const QStringList &arguments, const QString &program = QStringLiteral(QUENVO_EXECUTABLE),
               const QString &variable = QString())
    {
        // One QProcess per call: nothing carries over from a previous run except the files under
        // m_dir.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Every variable that could give the child a display is removed, so each run is headless
        // unless `variable` puts one back.
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        environment.remove(u"QT_QPA_PLATFORM"_s);
        // "NAME=value": one more variable.
        if (!variable.isEmpty())
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        // The plain C locale of a bare system or a CI run, which knows no character widths.
        environment.insert(u"LC_ALL"_s, u"C"_s);
        // The default change log goes where the test can read it, never into the home folder.
        environment.insert(u"XDG_DATA_HOME"_s, m_dir.filePath(u"data"_s));
        // The extra variable is split at its first '=' and inserted after the removals, so
        // "DISPLAY=:987" survives them; the value keeps any later '=' signs.
        process.setProcessEnvironment(environment);
        // `program` is the built executable, a copy of it, or "script" when a pseudo-terminal is
        // wanted.
        process.start(program, arguments);
        Run run;
        // Two minutes at most. On timeout the child is killed and reaped, and the Run comes back
        // with exit code -1, empty output and an explanation in err.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            run.err = u"quenvo did not finish in time"_s;
            return run;
        }
        // A crash or death by signal counts as -1, whatever exit code QProcess reports for it.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Read only after the process has finished, so the whole output is already buffered.
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // The same against the simulator's port on loopback.
    Run quenvoAt(const DevsimProcess &displays, QStringList arguments,
                 const QString &program = QStringLiteral(QUENVO_EXECUTABLE))
    {
        // Appended after the command and its own options: port 0 lets the system choose a free
        // loopback port to send from, and replies are expected on it because the simulator runs
        // with --reply-to-sender.
        arguments << u"--bind"_s << u"127.0.0.1:0"_s << u"--to"_s << u"127.0.0.1:%1"_s.arg(displays.port());
        return quenvo(arguments, program);
    }

    // How many set-parameters requests the simulator has logged, once its output is in.
    static int setRequestsSeen(DevsimProcess &displays)
    {
        // The simulator's log reaches the test through its output, which can lag behind the
        // request; without this pause the last request could go uncounted.
        QTest::qWait(300);
        // Counts each occurrence of the quoted command text anywhere in the log gathered so far.
        return int(displays.log().count(u"cmd=\"SetDevInfo\""_s));
    }

    // False when the simulator could not start; callers wrap it in QVERIFY.
    static bool startDisplays(DevsimProcess &displays, const QStringList &arguments)
    {
        // Every simulator listens on loopback at a port of the system's choosing and answers the
        // sender's own port; the test's own arguments come after these.
        return displays.start(
            QStringLiteral(QUENVO_DEVSIM),
            QStringList{u"--address"_s, u"127.0.0.1"_s, u"--port"_s, u"0"_s, u"--reply-to-sender"_s} +
                arguments);
    }

    // --help as a terminal `columns` wide shows it.
    Run runInTerminal(int columns, const QStringList &arguments)
    {
        // The shell first sets the pseudo-terminal's width, then exec replaces itself with the
        // program, so the program sees a terminal exactly `columns` wide. The arguments are joined
        // with plain spaces, and the callers pass only single words.
        QStringList command{u"stty cols %1 rows 50; exec"_s.arg(columns), QStringLiteral(QUENVO_EXECUTABLE)};
        command += arguments;
        // script -q -e -c runs the command on a pseudo-terminal, quietly, with the command's exit
        // code, and discards its record to /dev/null. Going through quenvo() still strips the
        // display variables.
        return quenvo({u"-qec"_s, command.join(u' '), u"/dev/null"_s}, u"script"_s);
    }

    QString helpInTerminal(const QString &language, int columns)
    {
        // The terminal turns each line feed into "\r\n"; dropping '\r' makes the text comparable
        // with piped output.
        return runInTerminal(columns, {u"--lang"_s, language, u"--help"_s}).out.remove(u'\r');
    }

    // How many columns a terminal gives the line: two for each wide East Asian character.
    static int displayedColumns(const QString &line)
    {
        // Counts code points, not UTF-16 units, so a character outside the basic plane still
        // counts once.
        int columns = 0;
        for (const char32_t c : line.toUcs4())
            columns += (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                               (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                               (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                               (c >= 0xFFE0 && c <= 0xFFE6)
                           ? 2
                           : 1;
        // Example: "一号梯 ok" gives 3 × 2 + 1 + 2 = 9 columns.
        return columns;
    }

    // The runs of Latin letters, digits and signs, in order.
    static QStringList words(const QString &text)
    {
        // A run is a stretch of printable ASCII other than space, so "--wait 秒数 (s)" yields
        // "--wait" and "(s)". If wrapping split a word, two layouts of the same help would yield
        // different lists.
        QStringList found;
        static const QRegularExpression latin(u"[!-~]+"_s);
        for (const QRegularExpressionMatch &match : latin.globalMatch(text))
            found.append(match.captured());
        // The matches come back in the order they appear, so the lists compare as sequences.
        return found;
    }

    QString writeFile(const QString &name, const QByteArray &content)
    {
        // Empty when the file cannot be opened; callers pass that on, and the run that uses it
        // then fails. Truncate lets a data row rewrite a file an earlier row wrote.
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(content);
        return path;
    }

private slots:
    // m_dir holds every plan, list and log these tests write, and it is also the child's
    // XDG_DATA_HOME.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Runs without a simulator: these commands need neither a display nor the network.
    void helpAndVersionNeedNoDisplay()
    {
        const Run help = quenvo({u"--help"_s});
        QCOMPARE(help.exitCode, 0);
        for (const QString &part :
             {u"quenvo search [options]"_s, u"quenvo set [options] MAC"_s, u"quenvo restart [options] MAC"_s,
              u"quenvo apply [options] PLAN"_s, u"--dry-run"_s, u"--wait-back"_s, u"Plan files"_s})
            QVERIFY2(help.out.contains(part), qPrintable(part));
        const Run version = quenvo({u"--version"_s});
        QCOMPARE(version.exitCode, 0);
        // Only the major version is fixed; the rest of the first line may change from build to
        // build.
        QVERIFY(version.out.startsWith(u"quenvo 3."_s));
        QVERIFY2(version.out.section(u'\n', 1, 1).startsWith(u"Copyright (C) 2026 "_s),
                 qPrintable(version.out));
        // A mistyped command is a usage error, exit code 2, reported on standard error and naming
        // what was typed.
        const Run unknown = quenvo({u"serch"_s});
        QCOMPARE(unknown.exitCode, 2);
        QVERIFY2(unknown.err.contains(u"unknown command \"serch\""_s), qPrintable(unknown.err));
    }

    // The window opens only without arguments: anything else that is no command is refused
    // in one line with a hint, and nothing is opened or sent.
    void whatIsNoCommandIsRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Empty when the run needs no extra variable.
        QTest::addColumn<QString>("variable"); // NAME=value
        QTest::addColumn<QString>("message");

        QTest::newRow("mistyped option") << QStringList{u"--hlep"_s} << QString()
                                         << u"quenvo: unknown option '--hlep'; try 'quenvo --help'"_s;
        QTest::newRow("an option of Qt's windows")
            << QStringList{u"-platform"_s, u"offscreen"_s} << QString()
            << u"quenvo: unknown option '-platform'; try 'quenvo --help'"_s;
        QTest::newRow("unknown option before a command")
            << QStringList{u"--colour"_s, u"search"_s} << QString()
            << u"quenvo: unknown option '--colour'; try 'quenvo --help'"_s;
        // The option is known, but only after its command; the program tells these cases apart
        // from an unknown option.
        QTest::newRow("a command's option before it")
            << QStringList{u"--wait=2"_s, u"search"_s} << QString()
            << u"quenvo: option '--wait' goes after its command; try 'quenvo --help'"_s;
        QTest::newRow("--lang alone")
            << QStringList{u"--lang"_s, u"en"_s} << QString()
            << u"quenvo: --lang chooses the language of a command, as in 'quenvo --lang en search'; try "
               "'quenvo --help'"_s;
        // "--lang" at the very end receives an empty value, which the message quotes as "" in both
        // languages.
        QTest::newRow("--lang without its value")
            << QStringList{u"search"_s, u"--lang"_s} << QString()
            << u"quenvo: --lang \"\" is neither zh nor en; --lang 的值只能是 zh 或 en"_s;
        // DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset: no abort, no advice to reinstall.
        QTest::newRow("the window without a display")
            << QStringList{} << QString()
            << u"quenvo: the window needs a display and has none (DISPLAY and WAYLAND_DISPLAY are unset); "
               "the commands run without one: quenvo --help"_s;
        // A display that is gone, a platform that is not there: the window's program says so.
        QTest::newRow("the window on a display that is gone")
            << QStringList{} << u"DISPLAY=:987"_s
            << u"quenvo: the window cannot open: could not connect to display :987; the commands run without "
               "a display: quenvo --help"_s;
        // The empty quotes stand for the path Qt reports as searched for plugins.
        QTest::newRow("the window on a platform that is not there")
            << QStringList{} << u"QT_QPA_PLATFORM=no-such-platform"_s
            << u"quenvo: the window cannot open: Could not find the Qt platform plugin \"no-such-platform\" "
               u"in "
               "\"\"; the commands run without a display: quenvo --help"_s;
    }

    // Each row runs the bare executable with only its arguments and its optional variable.
    void whatIsNoCommandIsRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, variable);
        QFETCH(QString, message);
        const Run run = quenvo(arguments, QStringLiteral(QUENVO_EXECUTABLE), variable);
        QCOMPARE(run.exitCode, 2);
        // Exactly one line on standard error: the message and a single line feed, with nothing
        // before or after.
        QCOMPARE(run.err, message + u'\n');
        // Refused runs print nothing on standard output.
        QCOMPARE(run.out, QString());
    }

    // --help fits the terminal, 80 columns through a pipe, counting a Chinese character as
    // two; it breaks no word and no CSV line: a line runs over only where it cannot break.
    void helpFitsTheTerminal_data()
    {
        // Six rows: each language on a pipe and on terminals 40 and 120 columns wide.
        QTest::addColumn<QString>("language");
        // A pipe reports no width, so 80 is assumed below.
        QTest::addColumn<int>("columns"); // 0: through a pipe
        for (const char *language : {"en", "zh"}) {
            // Tags read like "zh, terminal of 40" or "en, pipe".
            for (const int columns : {0, 40, 120})
                QTest::addRow("%s, %s", language,
                              columns ? qPrintable(u"terminal of %1"_s.arg(columns)) : "pipe")
                    << QString::fromLatin1(language) << columns;
        }
    }

    void helpFitsTheTerminal()
    {
        QFETCH(QString, language);
        QFETCH(int, columns);
        // The pipe case calls quenvo() directly, whose output is a QProcess pipe, not a terminal.
        const QString help =
            columns ? helpInTerminal(language, columns) : quenvo({u"--lang"_s, language, u"--help"_s}).out;
        const int width = columns ? columns : 80;
        const QStringList lines = help.split(u'\n');
        // A line has a break point where whitespace sits between two non-space characters, or
        // wherever a Chinese or full-width character stands. A line wider than the terminal passes
        // only if it has no break point, like one long option name, or if it is a plan example
        // line, which must stay whole.
        static const QRegularExpression breakable(u"\\S\\s+\\S|[\\x{2E80}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"_s);
        // A plan example line starts with a full MAC address followed by a comma, as in
        // "02-00-00-00-01-01,".
        static const QRegularExpression planLine(u"^([0-9A-F]{2}-){5}[0-9A-F]{2},"_s);
        for (const QString &line : lines) {
            const QString text = line.trimmed();
            if (displayedColumns(line) > width)
                QVERIFY2(!text.contains(breakable) || text.contains(planLine), qPrintable(line));
        }
        // The example header has to appear unbroken, indented two spaces, at every width.
        QVERIFY(lines.contains(u"  number,name,ip,mac,gateway,dhcp,model,mask,interface"_s));
        // Every word as the widest layout shows it: none was split.
        QCOMPARE(words(help), words(helpInTerminal(language, 200)));
    }

    void searchListsEveryDisplay()
    {
        // One named display on DHCP plus four generated ones, five in all.
        DevsimProcess displays;
        QVERIFY(startDisplays(displays,
                              {u"--device"_s, u"name=一号梯,mac=00-1A-2B-3C-4D-5E,ip=192.168.1.80,dhcp=1"_s,
                               u"--generate"_s, u"4"_s, u"--repeat"_s, u"1"_s}));
        const QString workbook = m_dir.filePath(u"list.xlsx"_s);
        // One run prints the table and also saves the workbook checked at the end.
        const Run table = quenvoAt(displays, {u"search"_s, u"--wait"_s, u"0.5"_s, u"--output"_s, workbook});
        QCOMPARE(table.exitCode, 0);
        QVERIFY2(table.out.contains(u"No.  Name    IP address"_s), qPrintable(table.out));
        QVERIFY2(table.out.contains(QRegularExpression(
                     u"1 +一号梯 +192\\.168\\.1\\.80 +00-1A-2B-3C-4D-5E +192\\.168\\.1\\.1 +on"_s)),
                 qPrintable(table.out));
        // Five: the named display and the four generated ones.
        QVERIFY2(table.out.contains(u"Displays: 5"_s), qPrintable(table.out));
        // The MAC column starts at one terminal column on every line, Chinese characters
        // taking two, whatever locale the test runs in.
        QSet<int> macColumns;
        // Every line that holds the header "MAC address" or a MAC contributes the column where
        // that text starts.
        for (const QString &line : table.out.split(u'\n')) {
            const qsizetype mac =
                line.indexOf(QRegularExpression(u"MAC address|[0-9A-F]{2}(-[0-9A-F]{2}){5}"_s));
            if (mac < 0)
                continue;
            int width = 0;
            // Counts every character from U+2E80 up as two columns, so "1  一号梯  " is 4 + 6 wide.
            // The set ends up with one entry only if the padding took the wide characters into
            // account.
            for (QChar c : line.first(mac))
                width += c.unicode() >= 0x2E80 ? 2 : 1;
            macColumns.insert(width);
        }
        QCOMPARE(macColumns.size(), 1);

        const Run csv = quenvoAt(displays, {u"search"_s, u"--wait"_s, u"0.5"_s, u"--format"_s, u"csv"_s});
        QCOMPARE(csv.exitCode, 0);
        // CSV records end in "\r\n": a header and five displays give six entries.
        const QStringList csvLines = csv.out.trimmed().split(u"\r\n"_s);
        QCOMPARE(csvLines.size(), 6);
        QCOMPARE(
            csvLines[0],
            u"\"number\",\"name\",\"ip\",\"mac\",\"gateway\",\"dhcp\",\"model\",\"mask\",\"interface\""_s);
        // The replies came in on loopback.
        QCOMPARE(
            csvLines[1],
            u"\"1\",\"一号梯\",\"192.168.1.80\",\"00-1A-2B-3C-4D-5E\",\"192.168.1.1\",\"1\",\"KRM-PWX\",\"255.255.255.0\",\"lo 127.0.0.1/8\""_s);
        // The check is on the raw output, where a mark would be the first QChar.
        QVERIFY(!csv.out.startsWith(QChar(0xFEFF))); // a pipe gets no byte order mark

        // A .csv file gets the same lines behind a UTF-8 byte order mark, so that a spreadsheet
        // program on a Chinese desktop does not read it as GBK.
        const QString csvFile = m_dir.filePath(u"list.csv"_s);
        // The format option says json, but the file is checked below as CSV, so the output file's
        // extension decides what it holds.
        QCOMPARE(quenvoAt(displays, {u"search"_s, u"--wait"_s, u"0.5"_s, u"--format"_s, u"json"_s,
                                     u"--output"_s, csvFile})
                     .exitCode,
                 0);
        QFile savedCsv(csvFile);
        QVERIFY(savedCsv.open(QIODevice::ReadOnly));
        const QByteArray content = savedCsv.readAll();
        // The bytes EF BB BF are the UTF-8 byte order mark, followed at once by the quoted header.
        QVERIFY2(content.startsWith("\xEF\xBB\xBF\"number\",\"name\""), content.left(40).constData());
        // Six records, each ending in "\r\n", the last one included.
        QCOMPARE(content.count("\r\n"), 6);
        // The record written to the file is the same as the one printed to the pipe.
        QVERIFY(content.contains(csvLines[1].toUtf8()));

        const Run json = quenvoAt(displays, {u"search"_s, u"--wait"_s, u"0.5"_s, u"--format"_s, u"json"_s});
        QCOMPARE(json.exitCode, 0);
        const QStringList jsonLines = json.out.trimmed().split(u'\n');
        // One JSON object per display per line, five lines, with no header and no count line.
        QCOMPARE(jsonLines.size(), 5);
        QVERIFY2(jsonLines[0].contains(u"\"name\":\"一号梯\""_s) &&
                     jsonLines[0].contains(u"\"dhcp\":true"_s) &&
                     jsonLines[0].contains(u"\"interface\":\"lo 127.0.0.1/8\""_s),
                 qPrintable(jsonLines[0]));

        // The workbook is the window's: header row, the displays, raw MAC in H, mask in I.
        const ReadBack saved = readBack(workbook);
        // readBack gives either an error or the cells keyed by their A1-style reference.
        QVERIFY2(saved.error.isEmpty(), qPrintable(saved.error));
        QCOMPARE(saved.cells.value(u"A1"_s), u"序号"_s);
        QCOMPARE(saved.cells.value(u"B2"_s), u"一号梯"_s);
        QCOMPARE(saved.cells.value(u"H2"_s), u"001A2B3C4D5E"_s);
        QCOMPARE(saved.cells.value(u"I2"_s), u"255.255.255.0"_s);
        // Row 6 is the fifth display, the last of the generated ones.
        QCOMPARE(saved.cells.value(u"D6"_s), u"02-00-00-00-00-05"_s);
    }

    // The file-format module is loaded only by a command that writes or reads a file in
    // another program's format; one that cannot load it says why before anything is sent,
    // and the other commands run without it.
    void aMissingFileFormatModuleStopsOnlyWhatNeedsIt_data()
    {
        // A command whose output needs no file format lists the display and exits 0; the others
        // stop with exit code 2.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("module"); // what lies where the module belongs; none when null
        QTest::addColumn<QString>("failure");   // what the command says; none when it runs
        // Written while the rows are built, before any test row runs: one plan row for the single
        // display.
        const QString plan =
            writeFile(u"lone-plan.csv"_s, "mac,ip\n" + buildingMac(1).toUtf8() + ",10.0.0.1\n");
        const QStringList search{u"search"_s, u"--wait"_s, u"0.3"_s};
        // %1 is filled in with the module's expected path when the row runs.
        const QString missing = u"quenvo: the file-format module %1 is not there"_s;
        // The plain table is the only row expected to work without the module.
        QTest::newRow("table") << search << QByteArray() << QString();
        QTest::newRow("csv listing") << (search + QStringList{u"--format"_s, u"csv"_s}) << QByteArray()
                                     << missing;
        QTest::newRow("saved workbook")
            << (search + QStringList{u"--output"_s, m_dir.filePath(u"lone.xlsx"_s)}) << QByteArray()
            << missing;
        QTest::newRow("plan") << QStringList{u"apply"_s, plan, u"--wait"_s, u"0.3"_s} << QByteArray()
                              << missing;
        // A file of text bytes where the library belongs: it is found but cannot be loaded.
        // QString::arg fills both %1 markers with the same path.
        QTest::newRow("plan, damaged module")
            << QStringList{u"apply"_s, plan, u"--wait"_s, u"0.3"_s} << QByteArray("not a library")
            << u"quenvo: the file-format module cannot be loaded: Cannot load library %1: (%1: file too short)"_s;
    }

    void aMissingFileFormatModuleStopsOnlyWhatNeedsIt()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, module);
        QFETCH(QString, failure);
        // A copy of the program without its private folder, or with something else there.
        const QString root = m_dir.filePath(module.isNull() ? u"lone"_s : u"damaged"_s);
        const QString program = root + u"/bin/quenvo"_s;
        // The path beside the copy where the failure message says the module should be.
        const QString modulePath = root + u"/libexec/quenvo/libquenvo-fileformats.so"_s;
        QVERIFY(QDir().mkpath(root + u"/bin"_s));
        // The copy is made once and reused by later rows; QFile::copy would not overwrite it.
        QVERIFY(QFile::exists(program) || QFile::copy(QStringLiteral(QUENVO_EXECUTABLE), program));
        // Only the damaged row puts something where the module goes.
        if (!module.isNull()) {
            QVERIFY(QDir().mkpath(QFileInfo(modulePath).path()));
            QFile file(modulePath);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    file.write(module) == module.size());
        }
        DevsimProcess displays;
        // One display, so a working command has something to list or change.
        QVERIFY(startDisplays(displays, buildingDevices(1)));
        const Run run = quenvoAt(displays, arguments, program);
        // The command that needs no module must list the display.
        if (failure.isEmpty()) {
            QCOMPARE(run.exitCode, 0);
            QVERIFY2(run.out.contains(buildingMac(1)), qPrintable(run.out));
            return;
        }
        // A command that needs the module stops before its first request: no output, no workbook,
        // and after 300 ms no "recv " line in the simulator's log.
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err.trimmed(), failure.arg(modulePath));
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFile::exists(m_dir.filePath(u"lone.xlsx"_s)));
        QTest::qWait(300);
        QVERIFY2(!displays.log().contains(u"recv "_s), qPrintable(displays.log()));
    }

    // A list that search saved is a plan that apply reads, in each format: both go through
    // the file-format module, the .xls plan on through its reader process.
    void aSavedListIsAPlan_data()
    {
        // Each row saves the list in one format and reads it back as a plan.
        QTest::addColumn<QString>("fileName");
        QTest::newRow("xlsx") << u"saved.xlsx"_s;
        QTest::newRow("xls") << u"saved.xls"_s;
        QTest::newRow("csv") << u"saved.csv"_s;
    }

    void aSavedListIsAPlan()
    {
        QFETCH(QString, fileName);
        DevsimProcess displays;
        QVERIFY(startDisplays(displays, buildingDevices(3)));
        const QString list = m_dir.filePath(fileName);
        const Run search = quenvoAt(displays, {u"search"_s, u"--wait"_s, u"0.5"_s, u"--output"_s, list});
        QCOMPARE(search.exitCode, 0);
        // A plan read from a list of the same displays asks for nothing new.
        const Run dryRun = quenvoAt(displays, {u"apply"_s, list, u"--dry-run"_s, u"--wait"_s, u"0.5"_s});
        QCOMPARE(dryRun.exitCode, 0);
        QVERIFY2(dryRun.out.contains(u"dry run: 3 planned, 0 with problems"_s),
                 qPrintable(dryRun.out + dryRun.err));
        // Each of the three rows matches its display, so each reads "no change".
        QCOMPARE(dryRun.out.count(u"no change"_s), 3);
    }

    // Names with a zero byte, a line feed and tab, and an escape sequence cannot cut the
    // table, merge CSV records, forge a change-log line or reach the terminal raw.
    void namesCannotForgeOutput()
    {
        // The names hold escape sequences that the program must not print raw.
        DevsimProcess displays;
        QVERIFY(startDisplays(
            displays,
            {u"--device"_s, u"name=Lobby\\x00Cut,mac=02-00-00-00-02-01,ip=192.168.1.11,dhcp=0"_s,
             u"--device"_s, u"name=Line\\x0a\\x09Forged,mac=02-00-00-00-02-02,ip=192.168.1.12,dhcp=0"_s,
             u"--device"_s, u"name=Esc\\x1b[31mRed,mac=02-00-00-00-02-03,ip=192.168.1.13,dhcp=0"_s,
             u"--repeat"_s, u"1"_s}));
        // The program shows each control character as its Unicode control picture: NUL as ␀, line
        // feed as ␊, tab as ␉ and ESC as ␛.
        const QStringList shownNames = {u"Lobby␀Cut"_s, u"Line␊␉Forged"_s, u"Esc␛[31mRed"_s};
        // A raw line feed cannot be told from the output's own line breaks here; the line and
        // record counts below catch it.
        const auto raw = [](const QString &text) {
            return text.contains(QChar(0)) || text.contains(QChar(0x1B)) || text.contains(u'\t');
        };

        const Run table = quenvoAt(displays, {u"search"_s, u"--wait"_s, u"0.5"_s});
        QCOMPARE(table.exitCode, 0);
        QVERIFY(!raw(table.out));
        const QStringList lines = table.out.trimmed().split(u'\n');
        // A raw line feed in a name would add a sixth line.
        QCOMPARE(lines.size(), 5); // the header, three displays, the count
        // Each row starts with its number and the name as shown, followed by the display's
        // address.
        for (int i = 0; i < 3; ++i)
            QVERIFY2(lines[i + 1].contains(QRegularExpression(
                         u"^%1 +%2 +192"_s.arg(i + 1).arg(QRegularExpression::escape(shownNames[i])))),
                     qPrintable(table.out));

        const Run csv = quenvoAt(displays, {u"search"_s, u"--wait"_s, u"0.5"_s, u"--format"_s, u"csv"_s});
        QCOMPARE(csv.exitCode, 0);
        QVERIFY(!raw(csv.out));
        const QStringList records = csv.out.trimmed().split(u"\r\n"_s);
        // A header and three records; a line feed left raw inside quotes would still split a
        // record here.
        QCOMPARE(records.size(), 4);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(records[i + 1].startsWith(u"\"%1\",\"%2\","_s.arg(i + 1).arg(shownNames[i])),
                     qPrintable(csv.out));

        // JSON escapes as JSON does.
        const Run json = quenvoAt(displays, {u"search"_s, u"--wait"_s, u"0.5"_s, u"--format"_s, u"json"_s});
        QCOMPARE(json.exitCode, 0);
        QVERIFY(!raw(json.out));
        QVERIFY2(json.out.contains(u"\"name\":\"Lobby\\u0000Cut\""_s), qPrintable(json.out));
        QVERIFY2(json.out.contains(u"\"name\":\"Line\\n\\tForged\""_s), qPrintable(json.out));

        const QString log = m_dir.filePath(u"names.log"_s);
        // Renames the display whose old name holds the line feed and tab, logging to a file of its
        // own.
        const Run set = quenvoAt(displays, {u"set"_s, u"02-00-00-00-02-02"_s, u"--name"_s, u"Lift"_s,
                                            u"--log"_s, log, u"--wait"_s, u"0.3"_s, u"--timeout"_s, u"5"_s});
        QVERIFY2(set.exitCode == 0, qPrintable(set.out + set.err));
        // The old name appears in its shown form, so the confirmation stays on one line.
        QCOMPARE(set.out.trimmed(),
                 u"02-00-00-00-02-02: name \"%1\" -> \"Lift\": confirmed"_s.arg(shownNames[1]));
        QFile logFile(log);
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        const QStringList logLines = QString::fromUtf8(logFile.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // The request sent, then its outcome: each line whole, its MAC in the second field.
        QCOMPARE(logLines.size(), 2);
        for (const QString &line : logLines) {
            QCOMPARE(line.section(u'\t', 1, 1), u"02-00-00-00-02-02"_s);
            QVERIFY2(line.contains(shownNames[1]), qPrintable(line));
        }
    }

    void setVerifiesOrRefuses()
    {
        DevsimProcess displays;
        // The third display ignores set requests but still answers searches with its old values.
        QVERIFY(startDisplays(displays, buildingDevices(3) + QStringList{u"--ignore-set"_s, buildingMac(3)}));

        // A lower-case MAC without dashes, "020000000101", is accepted for the same display.
        const Run set = quenvoAt(displays, {u"set"_s, buildingMac(1).toLower().remove(u'-'), u"--ip"_s,
                                            u"192.168.1.201"_s, u"--name"_s, u"大堂"_s, u"--wait"_s, u"0.3"_s,
                                            u"--timeout"_s, u"5"_s});
        QCOMPARE(set.exitCode, 0);
        // The old name is the simulator's default for display 1, and both changes are reported in
        // one line.
        QCOMPARE(set.out.trimmed(),
                 u"%1: ip 192.168.1.101 -> 192.168.1.201, name \"1号梯\" -> \"大堂\": confirmed"_s.arg(
                     buildingMac(1)));

        // The address of the second display: refused, nothing sent.
        const Run conflict = quenvoAt(
            displays, {u"set"_s, buildingMac(1), u"--ip"_s, u"192.168.1.102"_s, u"--wait"_s, u"0.3"_s});
        // The address belongs to display 2: exit code 1, and the message names the override that
        // would send it anyway.
        QCOMPARE(conflict.exitCode, 1);
        QVERIFY2(
            conflict.out.contains(
                u"refused: the IP is in use by another display, %1 (--allow-conflict or a force column sends it anyway)"_s
                    .arg(buildingMac(2))),
            qPrintable(conflict.out));
        const Run badMask = quenvoAt(
            displays, {u"set"_s, buildingMac(1), u"--mask"_s, u"255.0.255.0"_s, u"--wait"_s, u"0.3"_s});
        // A mask with a hole is refused before anything is sent.
        QCOMPARE(badMask.exitCode, 1);
        QVERIFY2(badMask.out.contains(u"The subnet mask is not valid"_s), qPrintable(badMask.out));
        // Only the first set reached the simulator; the two refused ones sent nothing.
        QCOMPARE(setRequestsSeen(displays), 1);

        const Run ignored = quenvoAt(displays, {u"set"_s, buildingMac(3), u"--ip"_s, u"192.168.1.203"_s,
                                                u"--wait"_s, u"0.3"_s, u"--timeout"_s, u"1.5"_s});
        // The display answers but keeps its old values, so the run ends with exit code 1 after the
        // 1.5 s timeout, quoting what it answered.
        QCOMPARE(ignored.exitCode, 1);
        QVERIFY2(ignored.out.contains(
                     u"answered with ip 192.168.1.103, mask 255.255.255.0, gateway 192.168.1.1"_s),
                 qPrintable(ignored.out));

        const Run unknown = quenvoAt(displays, {u"set"_s, u"02-00-00-00-09-99"_s, u"--ip"_s,
                                                u"192.168.1.209"_s, u"--wait"_s, u"0.3"_s});
        QCOMPARE(unknown.exitCode, 1);
        // A MAC that no search found gets no answer, and the line says so.
        QCOMPARE(unknown.out.trimmed(), u"02-00-00-00-09-99: no answer from 02-00-00-00-09-99"_s);

        const Run malformed = quenvoAt(displays, {u"set"_s, buildingMac(1), u"--ip"_s, u"192.168.1"_s});
        // An address with three octets is a usage error, exit code 2, reported on standard error.
        QCOMPARE(malformed.exitCode, 2);
        QVERIFY2(malformed.err.contains(u"--ip \"192.168.1\" is no IPv4 address"_s),
                 qPrintable(malformed.err));
    }

    void aDisplayThatGoesSilentGivesNoAnswer()
    {
        DevsimProcess displays;
        // After taking the change the display stays silent for 60 s, far beyond the 1.5 s timeout.
        QVERIFY(startDisplays(displays,
                              buildingDevices(1) +
                                  QStringList{u"--restart-on-set"_s, u"--restart-silence"_s, u"60000"_s}));
        const Run set = quenvoAt(displays, {u"set"_s, buildingMac(1), u"--ip"_s, u"192.168.1.201"_s,
                                            u"--wait"_s, u"0.3"_s, u"--timeout"_s, u"1.5"_s});
        QCOMPARE(set.exitCode, 1);
        // Only the end of the line is checked: what the change was comes before it.
        QVERIFY2(set.out.trimmed().endsWith(u"no answer from %1"_s.arg(buildingMac(1))), qPrintable(set.out));
    }

    // Displays that stop answering once they took their change: each waits the same bounded
    // time, all at once, and the summary names every one.
    void displaysThatStopAnsweringAreNamed()
    {
        DevsimProcess displays;
        // All three displays go silent once they take their change.
        QVERIFY(startDisplays(displays,
                              buildingDevices(3) +
                                  QStringList{u"--restart-on-set"_s, u"--restart-silence"_s, u"60000"_s}));
        const QString planFile =
            writeFile(u"silent.csv"_s, "mac,ip\n" + buildingMac(1).toUtf8() + ",192.168.1.201\n" +
                                           buildingMac(2).toUtf8() + ",192.168.1.202\n" +
                                           buildingMac(3).toUtf8() + ",192.168.1.203\n");
        const Run apply =
            quenvoAt(displays, {u"apply"_s, planFile, u"--wait"_s, u"0.3"_s, u"--timeout"_s, u"1.5"_s});
        // Exit code 1 because none confirmed.
        QCOMPARE(apply.exitCode, 1);
        QVERIFY2(apply.out.contains(u"applied 3, confirmed 0, failed 3 of 3 planned"_s),
                 qPrintable(apply.out));
        for (int n = 1; n <= 3; ++n)
            QVERIFY2(apply.out.contains(
                         u"  line %1, %2: no answer from %2 (check its cable and power)"_s.arg(n + 1).arg(
                             buildingMac(n))),
                     qPrintable(apply.out));
    }

    void restartWaitsUntilTheDisplayIsBack()
    {
        DevsimProcess displays;
        // The display is silent for 2 s after a restart; --wait-back allows up to 10 s.
        QVERIFY(startDisplays(displays, buildingDevices(1) + QStringList{u"--restart-silence"_s, u"2000"_s}));
        const Run restart = quenvoAt(displays, {u"restart"_s, buildingMac(1), u"--wait-back"_s, u"10"_s});
        QCOMPARE(restart.exitCode, 0);
        // The reported time has to lie from 2.0 s to 4.9 s: no earlier than the silence, and not
        // much later.
        QVERIFY2(
            restart.out.contains(QRegularExpression(u"back after [2-4]\\.[0-9] s, ip 192\\.168\\.1\\.101"_s)),
            qPrintable(restart.out));
        // The simulator must have logged the restart within a second.
        QVERIFY(!displays.takeLine(u"restarting %1"_s.arg(buildingMac(1)), 1000).isEmpty());
    }

    // --watch prints a line per change: every display appears, one that goes silent for
    // three searches goes offline, and appears again when it is back.
    void watchFollowsADisplayThatGoesAndComesBack()
    {
        DevsimProcess displays;
        // A 4 s silence against a search every 0.5 s: about eight searches without an answer, well
        // past the three that mark a display offline.
        QVERIFY(startDisplays(displays, buildingDevices(3) + QStringList{u"--restart-silence"_s, u"4000"_s}));
        QProcess watch;
        watch.start(QStringLiteral(QUENVO_EXECUTABLE),
                    {u"search"_s, u"--watch"_s, u"--every"_s, u"0.5"_s, u"--bind"_s, u"127.0.0.1:0"_s,
                     u"--to"_s, u"127.0.0.1:%1"_s.arg(displays.port())});
        // Every event read is kept, across all waitFor calls, so first() is the first event of the
        // whole run.
        QList<QJsonObject> events;
        // The next event of `kind` for `mac`; false when none came within 15 s.
        const auto waitFor = [&](const QString &kind, const QString &mac) {
            return QTest::qWaitFor(
                [&] {
                    // Reads every complete line that is ready, waiting up to 50 ms for more. When
                    // nothing comes, qWaitFor calls again until its 15 s are up; events that do
                    // not match are kept and skipped.
                    while (watch.canReadLine() || watch.waitForReadyRead(50)) {
                        if (!watch.canReadLine())
                            continue;
                        events.append(QJsonDocument::fromJson(watch.readLine()).object());
                        if (events.last().value(u"event"_s) == kind && events.last().value(u"mac"_s) == mac)
                            return true;
                    }
                    return false;
                },
                15000);
        };
        for (int n = 1; n <= 3; ++n)
            QVERIFY2(waitFor(u"appeared"_s, buildingMac(n)), qPrintable(watch.readAllStandardError()));
        // The first event is display 1 appearing with its address and the loopback interface it
        // answered on.
        QCOMPARE(events.first().value(u"ip"_s).toString(), u"192.168.1.101"_s);
        QCOMPARE(events.first().value(u"interface"_s).toString(), u"lo 127.0.0.1/8"_s);

        // The restart runs as a separate process while the watch keeps going.
        QCOMPARE(quenvoAt(displays, {u"restart"_s, buildingMac(2)}).exitCode, 0);
        QVERIFY(waitFor(u"offline"_s, buildingMac(2)));
        QVERIFY(waitFor(u"appeared"_s, buildingMac(2)));
        // The watch runs until it is stopped, so it is killed once it has seen display 2 come
        // back.
        watch.kill();
        watch.waitForFinished();
        // The display restarted went offline once, not again while it was silent.
        QCOMPARE(std::count_if(events.cbegin(), events.cend(),
                               [](const QJsonObject &event) {
                                   return event.value(u"event"_s) == u"offline"_s &&
                                          event.value(u"mac"_s) == buildingMac(2);
                               }),
                 1);
    }

    void applyCommissionsFiftyDisplays()
    {
        DevsimProcess displays;
        QVERIFY(startDisplays(displays, buildingDevices(50)));
        // Capitalised column names are accepted as well.
        QByteArray plan = "MAC,IP,Mask,Gateway,Name\n";
        for (int n = 1; n <= 50; ++n)
            plan += u"%1,10.20.%2.%3,255.255.0.0,10.20.0.1,%4层\n"_s.arg(buildingMac(n))
                        .arg(n / 10)
                        .arg(10 + n)
                        .arg(n)
                        .toUtf8();
        const QString planFile = writeFile(u"building.csv"_s, plan);
        const QString log = m_dir.filePath(u"building.log"_s);

        const Run apply = quenvoAt(
            displays, {u"apply"_s, planFile, u"--log"_s, log, u"--wait"_s, u"0.5"_s, u"--timeout"_s, u"5"_s});
        // Every one confirmed, so exit code 0.
        QCOMPARE(apply.exitCode, 0);
        QVERIFY2(apply.out.contains(u"applied 50, confirmed 50, failed 0 of 50 planned"_s),
                 qPrintable(apply.out));
        // The last display's line shows its progress as [50/50] and every field that changed.
        QVERIFY2(apply.out.contains(
                     u"[50/50] %1: ip 192.168.1.150 -> 10.20.5.60, mask 255.255.255.0 -> 255.255.0.0, "
                     "gateway 192.168.1.1 -> 10.20.0.1, name \"50号梯\" -> \"50层\": confirmed"_s.arg(
                         buildingMac(50))),
                 qPrintable(apply.out));

        QFile logFile(log);
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        const QStringList logLines = QString::fromUtf8(logFile.readAll()).trimmed().split(u'\n');
        // A line as each request leaves, a line with each outcome.
        QCOMPARE(logLines.size(), 100);
        // The fields are tab-separated: the MAC comes second, then the change, and the last field
        // is the line's outcome.
        QVERIFY2(logLines[0].contains(u"\t%1\tip 192.168.1.101 -> 10.20.0.11"_s.arg(buildingMac(1))) &&
                     logLines[0].endsWith(u"\tsent"_s),
                 qPrintable(logLines[0]));
        QCOMPARE(logLines.filter(QRegularExpression(u"\tconfirmed$"_s)).size(), 50);

        // A second run finds nothing left to do.
        const Run again = quenvoAt(displays, {u"apply"_s, planFile, u"--wait"_s, u"0.5"_s});
        QCOMPARE(again.exitCode, 0);
        // Displays that already hold the plan's values count as confirmed without a request being
        // sent.
        QVERIFY2(again.out.contains(u"applied 0, confirmed 50, failed 0 of 50 planned"_s),
                 qPrintable(again.out.right(800)));
    }

    void dryRunListsThePlantedProblems()
    {
        DevsimProcess displays;
        QVERIFY(startDisplays(displays, buildingDevices(6)));
        const QByteArray plan =
            "mac,ip,mask,gateway\n" + buildingMac(1).toUtf8() + ",192.168.1.201,,\n" + // fine
            "02-00-00-00-09-99,192.168.1.202,,\n" +                                    // unknown MAC
            buildingMac(2).toUtf8() + ",192.168.1.210,,\n" + // two planned with one IP
            buildingMac(3).toUtf8() + ",192.168.1.210,,\n" + buildingMac(4).toUtf8() +
            ",192.168.1.106,,\n" +                          // the IP of display 6, not planned
            buildingMac(5).toUtf8() + ",192.168.1.255,,\n"; // the subnet's broadcast address
        const QString planFile = writeFile(u"problems.csv"_s, plan);

        const Run dryRun = quenvoAt(displays, {u"apply"_s, planFile, u"--dry-run"_s, u"--wait"_s, u"0.5"_s});
        // Any refused row makes the dry run exit with code 1.
        QCOMPARE(dryRun.exitCode, 1);
        const QStringList lines = dryRun.out.split(u'\n');
        // The row for plan line n is the output line that starts with n and a space; an empty
        // string when there is none.
        const auto lineOf = [&](int planLine) {
            for (const QString &line : lines) {
                if (line.startsWith(QString::number(planLine) + u' '))
                    return line;
            }
            return QString();
        };
        QVERIFY2(lineOf(2).endsWith(u"192.168.1.101 -> 192.168.1.201  255.255.255.0  192.168.1.1  ok"_s),
                 qPrintable(dryRun.out));
        QVERIFY2(lineOf(3).endsWith(u"refused: no answer: unknown MAC or display not answering"_s),
                 qPrintable(dryRun.out));
        // Each of the two rows that share an address names the other's line.
        QVERIFY2(lineOf(4).endsWith(u"refused: the same IP is planned on line 5"_s), qPrintable(dryRun.out));
        QVERIFY2(lineOf(5).endsWith(u"refused: the same IP is planned on line 4"_s), qPrintable(dryRun.out));
        QVERIFY2(
            lineOf(6).endsWith(u"refused: the IP is in use by another display, %1"_s.arg(buildingMac(6))),
            qPrintable(dryRun.out));
        QVERIFY2(
            lineOf(7).endsWith(
                u"refused: The IP address is the subnet's network or broadcast address; no display can have it."_s),
            qPrintable(dryRun.out));
        QVERIFY2(dryRun.out.contains(
                     u"dry run: 6 planned, 5 with problems, 0 let through by an override; nothing sent"_s),
                 qPrintable(dryRun.out));

        // Applied, the good change goes through and the others are named.
        const Run apply =
            quenvoAt(displays, {u"apply"_s, planFile, u"--wait"_s, u"0.5"_s, u"--timeout"_s, u"5"_s});
        QCOMPARE(apply.exitCode, 1);
        // The good row goes through and the other five fail.
        QVERIFY2(apply.out.contains(u"applied 1, confirmed 1, failed 5 of 6 planned"_s),
                 qPrintable(apply.out));
        // The unknown MAC is reported by its plan line.
        QVERIFY2(apply.out.contains(u"  line 3, 02-00-00-00-09-99: no answer from 02-00-00-00-09-99"_s),
                 qPrintable(apply.out));
        // Exactly one set request reached the simulator: the refused rows sent nothing.
        QCOMPARE(setRequestsSeen(displays), 1);
    }

    void aMistypedPlanSendsNothing()
    {
        DevsimProcess displays;
        QVERIFY(startDisplays(displays, buildingDevices(2)));
        const QString planFile =
            writeFile(u"typo.csv"_s, "mac,ip\n" + buildingMac(1).toUtf8() + ",10.0.0.1\n" +
                                         buildingMac(2).toUtf8() + ",10.0.0.2.\n");
        const Run apply = quenvoAt(displays, {u"apply"_s, planFile, u"--wait"_s, u"0.3"_s});
        QCOMPARE(apply.exitCode, 2);
        // The error names the file and the plan line, as path:3.
        QCOMPARE(apply.err.trimmed(),
                 u"quenvo: %1:3: ip \"10.0.0.2.\" is no IPv4 address like 192.168.1.80"_s.arg(planFile));
        QVERIFY(apply.out.isEmpty());
        QTest::qWait(300);
        // No "recv " line after 300 ms: nothing reached the simulator.
        QVERIFY2(!displays.log().contains(u"recv "_s), qPrintable(displays.log()));
    }

    // A plan that is no regular file is refused at once, before anything is sent.
    void aFifoForAPlanSendsNothing()
    {
        DevsimProcess displays;
        QVERIFY(startDisplays(displays, buildingDevices(1)));
        // The name ends in .xlsx, but the file's type decides. Opening a FIFO for reading would
        // wait for a writer, so it is refused instead of opened.
        const QString fifo = m_dir.filePath(u"plan.xlsx"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const Run apply = quenvoAt(displays, {u"apply"_s, fifo, u"--wait"_s, u"0.3"_s});
        QCOMPARE(apply.exitCode, 2);
        QCOMPARE(apply.err.trimmed(),
                 u"quenvo: %1: is a FIFO, not a regular file that holds a plan"_s.arg(fifo));
        QTest::qWait(300);
        QVERIFY2(!displays.log().contains(u"recv "_s), qPrintable(displays.log()));
    }

    // Each row decides for itself: a row giving one address twice and a row giving this
    // computer's own address are refused whatever is allowed; the others go on.
    void everyRowDecidesForItself()
    {
        DevsimProcess displays;
        // A seventh display, on DHCP, besides the six generated ones.
        QVERIFY(startDisplays(displays,
                              buildingDevices(6) +
                                  QStringList{u"--device"_s,
                                              u"mac=02-00-00-00-01-07,ip=192.168.1.107,mask=255.255.255.0,"
                                              "gw=192.168.1.1,dhcp=1"_s}));
        const QByteArray plan =
            "mac,ip,dhcp,force\n" + buildingMac(1).toUtf8() + ",192.168.1.201,,\n" + // fine
            buildingMac(2).toUtf8() + ",192.168.1.210,,1\n" + // one address twice, forced
            buildingMac(3).toUtf8() + ",192.168.1.210,,\n" + buildingMac(4).toUtf8() +
            ",127.0.0.1,,1\n" +                               // this computer's own
            buildingMac(5).toUtf8() + ",192.168.1.104,,1\n" + // kept by refused line 5, forced
            "02-00-00-00-01-07,192.168.1.207,0,\n" +          // DHCP off
            buildingMac(6).toUtf8() + ",,1,\n";               // to DHCP
        const QString planFile = writeFile(u"rows.csv"_s, plan);

        const Run dryRun =
            quenvoAt(displays, {u"apply"_s, planFile, u"--dry-run"_s, u"--force"_s, u"--wait"_s, u"0.5"_s});
        // The dry run with --force still exits with code 1: some rows are refused whatever is
        // allowed.
        QCOMPARE(dryRun.exitCode, 1);
        const auto lineOf = [&](int planLine) {
            for (const QString &line : dryRun.out.split(u'\n')) {
                if (line.startsWith(QString::number(planLine) + u' '))
                    return line;
            }
            return QString();
        };
        QVERIFY2(lineOf(2).endsWith(u"  ok"_s), qPrintable(dryRun.out));
        QVERIFY2(lineOf(3).endsWith(u"refused: the same IP is planned on line 4"_s), qPrintable(dryRun.out));
        QVERIFY2(lineOf(5).contains(u"refused: the IP 127.0.0.1 is this computer's own address"_s),
                 qPrintable(dryRun.out));
        // --force lets the conflict through and reports it under --allow-conflict.
        QVERIFY2(
            lineOf(6).endsWith(u"allowed by --allow-conflict: the IP is in use by another display, %1"_s.arg(
                buildingMac(4))),
            qPrintable(dryRun.out));
        // The dhcp column's 0 turns DHCP off on the display that had it on, and the row is ok.
        QVERIFY2(lineOf(7).contains(u"1 -> 0"_s) && lineOf(7).endsWith(u"  ok"_s), qPrintable(dryRun.out));
        QVERIFY2(dryRun.out.contains(u"dry run: 7 planned, 3 with problems, 1 let through by an override"_s),
                 qPrintable(dryRun.out));

        // Without --force the force column lets line 6 through; nothing lets lines 3 to 5 through.
        const Run apply =
            quenvoAt(displays, {u"apply"_s, planFile, u"--wait"_s, u"0.5"_s, u"--timeout"_s, u"5"_s});
        QCOMPARE(apply.exitCode, 1);
        QVERIFY2(apply.out.contains(u"applied 4, confirmed 4, failed 3 of 7 planned"_s),
                 qPrintable(apply.out));
        QCOMPARE(setRequestsSeen(displays), 4);
    }

    void aDisplayOnDhcpNeedsTheDhcpColumn()
    {
        DevsimProcess displays;
        QVERIFY(startDisplays(displays,
                              {u"--device"_s, u"mac=02-00-00-00-01-01,ip=192.168.1.101,mask=255.255.255.0,"
                                              "gw=192.168.1.1,dhcp=1"_s}));
        // --force does not lift the DHCP refusal.
        const Run refused = quenvoAt(displays, {u"set"_s, buildingMac(1), u"--ip"_s, u"192.168.1.201"_s,
                                                u"--force"_s, u"--wait"_s, u"0.3"_s});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(
            refused.out.contains(u"refused: DHCP is on: put 0 in the plan's dhcp column (set: --dhcp 0)"_s),
            qPrintable(refused.out));
        const Run set =
            quenvoAt(displays, {u"set"_s, buildingMac(1), u"--ip"_s, u"192.168.1.201"_s, u"--dhcp"_s, u"0"_s,
                                u"--wait"_s, u"0.3"_s, u"--timeout"_s, u"5"_s});
        QCOMPARE(set.exitCode, 0);
        // With --dhcp 0 the address and DHCP change together and are confirmed.
        QVERIFY2(set.out.trimmed().endsWith(u"ip 192.168.1.101 -> 192.168.1.201, dhcp 1 -> 0: confirmed"_s),
                 qPrintable(set.out));
    }

    void restartOfAnUnknownMacSendsNothing()
    {
        DevsimProcess displays;
        QVERIFY(startDisplays(displays, buildingDevices(1)));
        // The MAC is looked for first; none answers, so no restart request goes out.
        const Run restart = quenvoAt(displays, {u"restart"_s, u"02-00-00-00-09-99"_s, u"--wait"_s, u"0.3"_s});
        QCOMPARE(restart.exitCode, 1);
        QCOMPARE(restart.out.trimmed(), u"no display with MAC 02-00-00-00-09-99 answered"_s);
        QTest::qWait(200);
        // The simulator logged no "ReStart" request.
        QVERIFY2(!displays.log().contains(u"ReStart"_s), qPrintable(displays.log()));
    }

    void interruptedApplyLosesNoRecord_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<int>("exitCode");
        // Each expected exit code is 128 plus the signal's number: SIGINT 2 gives 130, SIGTERM 15
        // gives 143, SIGHUP 1 gives 129.
        QTest::newRow("SIGINT") << int(SIGINT) << false << 130;
        QTest::newRow("SIGTERM") << int(SIGTERM) << false << 143;
        QTest::newRow("SIGHUP") << int(SIGHUP) << false << 129;
        // The second SIGINT comes while the program waits for confirmations that cannot arrive.
        QTest::newRow("SIGINT twice") << int(SIGINT) << true << 130;
    }

    // Interrupted while requests leave: what was sent is confirmed (or, asked twice, not
    // waited for) and logged, what was not is logged as cancelled, and the summary comes.
    void interruptedApplyLosesNoRecord()
    {
        QFETCH(int, signal);
        QFETCH(bool, twice);
        QFETCH(int, exitCode);
        // Enough rows that the signal lands while requests are still leaving.
        constexpr int Count = 1000;
        DevsimProcess displays;
        // Displays that go silent once they took their change: only the wait tells what was sent.
        QStringList simulator{u"--generate"_s, QString::number(Count), u"--first-mac"_s,
                              u"02-00-00-00-10-00"_s};
        // Only in the twice case do the displays go silent after their change, so the sent
        // requests can only end as no-answer.
        if (twice)
            simulator << u"--restart-on-set"_s << u"--restart-silence"_s << u"60000"_s;
        QVERIFY(startDisplays(displays, simulator));
        QByteArray plan = "mac,ip,mask,gateway,dhcp\n";
        for (int i = 0; i < Count; ++i)
            plan += u"02-00-00-00-%1-%2,10.1.%3.%4,255.0.0.0,0.0.0.0,0\n"_s
                        .arg(0x10 + (i >> 8), 2, 16, QChar(u'0'))
                        .arg(i & 0xFF, 2, 16, QChar(u'0'))
                        .arg(i / 200)
                        .arg(i % 200 + 1)
                        .toUpper()
                        .toUtf8();
        const QString planFile = writeFile(u"interrupted.csv"_s, plan);
        // One log per data row, removed first so the counts below start from an empty file.
        const QString log = m_dir.filePath(u"interrupted-%1.log"_s.arg(QTest::currentDataTag()));
        QFile::remove(log);

        QProcess process;
        process.start(QStringLiteral(QUENVO_EXECUTABLE),
                      {u"apply"_s, planFile, u"--log"_s, log, u"--wait"_s, u"1"_s, u"--bind"_s,
                       u"127.0.0.1:0"_s, u"--to"_s, u"127.0.0.1:%1"_s.arg(displays.port())});
        QVERIFY(process.waitForStarted());
        // Interrupted once the first requests have left.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(log).size() > 0, 20000);
        ::kill(pid_t(process.processId()), signal);
        // 100 ms between the two signals, so the first has already begun the shutdown.
        if (twice) {
            QTest::qWait(100);
            ::kill(pid_t(process.processId()), signal);
        }
        QVERIFY(process.waitForFinished(20000));
        // The program catches the signal and exits by itself with that code, instead of being
        // killed by it.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());

        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // Counts the lines whose last tab-separated field is exactly `keyword`.
        const auto count = [&](const QString &keyword) {
            return int(lines.filter(QRegularExpression(u"\t%1$"_s.arg(keyword))).size());
        };
        const int sent = count(u"sent"_s);
        // Some requests left and some did not: the signal landed in the middle of the run.
        QVERIFY2(sent > 0 && sent < Count, qPrintable(QString::number(sent)));
        QCOMPARE(count(twice ? u"no-answer"_s : u"confirmed"_s), sent);
        QCOMPARE(count(u"cancelled"_s), Count - sent);
        // Each sent row has two lines and each row left out has one: with 300 sent, 600 + 700 =
        // 1300 lines.
        QCOMPARE(lines.size(), sent * 2 + (Count - sent));
        QVERIFY2(out.contains(u"applied %1, confirmed %2, failed %3 of %4 planned"_s.arg(sent)
                                  .arg(twice ? 0 : sent)
                                  .arg(twice ? sent : 0)
                                  .arg(Count)),
                 qPrintable(out.right(2000)));
        // The signal's name is the data tag's first word, so "SIGINT twice" gives "SIGINT".
        QVERIFY2(out.contains(u"interrupted by %1: %2 not sent"_s
                                  .arg(QString::fromLatin1(QTest::currentDataTag()).section(u' ', 0, 0))
                                  .arg(Count - sent)),
                 qPrintable(out.right(2000)));
    }

    void portInUseIsOneSentence()
    {
        // The window's endpoint holds the port.
        quenvo::UdpEndpoint window(quenvo::Ipv4Address::localHost(), 0);
        // The endpoint must open, giving a default-constructed outcome, and it holds its port for
        // the rest of the test.
        QCOMPARE(window.open(), quenvo::SocketOutcome());
        // Binding fails before anything is sent, so port 9 as the destination is never used.
        const Run search = quenvo({u"search"_s, u"--bind"_s, u"127.0.0.1:%1"_s.arg(window.localPort()),
                                   u"--to"_s, u"127.0.0.1:9"_s});
        QCOMPARE(search.exitCode, 2);
        QCOMPARE(search.err.trimmed(),
                 u"quenvo: UDP port %1 is in use by another program, most likely the Quenvo "
                 "window; close it and try again."_s.arg(window.localPort()));
    }
};

// The test itself needs no display: every command it checks runs as a child process.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
