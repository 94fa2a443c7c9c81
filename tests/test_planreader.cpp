/*
 * Tests the plan reader end to end: each test writes or finds a plan file, calls readPlan on its
 * path, and compares either the changes, rendered one text line per row by describedRows, or the
 * text planFailureText gives for the failure. initTestCase must run first: it points .xls reading
 * at the reader program and runs two Python scripts that write the fixture workbooks and CSV files
 * into the shared temporary folder m_dir. Most tests read in this process. hostilePlans starts a
 * separate reader process for each file so it can bound that read's time and peak memory.
 * xlsReaderFaultsRefuseThePlan swaps the .xls reader program and sets it back when each row ends.
 */
#include "commissioning/planreader.h"
#include "commissioning/xlsreaderprogram.h"
#include "devicelist/devicetablemodel.h"
#include "devicelist/tablesheet.h"
#include "export/saveworkbook.h"
#include "ipaddress/macaddress.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

// An empty optional prints as "(keep)", so a value the plan leaves out is told apart from an empty
// text.
QString described(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("(keep)");
}

// Addresses print in dotted form through toString(); an empty optional prints as "(keep)", as
// texts do.
QString described(const std::optional<Ipv4Address> &value)
{
    return value ? value->toString() : QStringLiteral("(keep)");
}

// One line per row: "line mac ip mask gateway name", then " dhcp N" and " force" where the
// plan gives them, so a failure shows the whole plan.
QStringList describedRows(const Plan &plan)
{
    QStringList lines;
    for (const DisplayChange &change : plan.changes) {
        // The MAC prints through MacAddress::text(), in the dashed form the expected rows use, as
        // 00-1A-2B-3C-4D-5E. The first field is the plan's own line number, so row 2 of a file
        // with one header row begins "2 ".
        QString line = QStringLiteral("%1 %2 %3 %4 %5 %6")
                           .arg(change.line)
                           .arg(QString::fromLatin1(MacAddress(change.mac).text()), described(change.ip),
                                described(change.mask), described(change.gateway), described(change.name));
        // dhcp is printed only when the plan sets it, as 1 or 0, so "dhcp 0" means a fixed address
        // was asked for, not that the column was absent.
        if (change.dhcp)
            line += QStringLiteral(" dhcp %1").arg(*change.dhcp ? 1 : 0);
        if (change.force)
            line += QStringLiteral(" force");
        lines.append(line);
    }
    return lines;
}

// Gives the GBK bytes of a text; savedDeviceListsAreReadBack hands such bytes to
// SearchReply::setName, and the row read back from the saved workbook must show the text again.
QByteArray cp936(const char16_t *text)
{
    return QStringEncoder("GBK").encode(QString::fromUtf16(text));
}

} // namespace

// Data-driven QtTest case: QtTest calls each _data slot to fill rows, then runs the matching test
// once per row, with initTestCase before all of them.
class TestPlanReader final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void plansWrittenByOtherPrograms_data();
    void plansWrittenByOtherPrograms();
    void savedDeviceListsAreReadBack_data();
    void savedDeviceListsAreReadBack();
    void badPlans_data();
    void badPlans();
    void failureKinds_data();
    void failureKinds();
    void hostilePlans_data();
    void hostilePlans();
    void xlsReaderFaultsRefuseThePlan_data();
    void xlsReaderFaultsRefuseThePlan();
    void headers_data();
    void headers();

private:
    // Holds every fixture and scratch file for the whole run and is removed with the object. Rows
    // that write a file reuse one name per test, so each write replaces the previous row's
    // content.
    QTemporaryDir m_dir;
};

void TestPlanReader::initTestCase()
{
    // Set before anything reads an .xls; xlsReaderFaultsRefuseThePlan changes this, and its guard
    // sets the same program back.
    setXlsReaderProgram(QStringLiteral(QUENVO_XLS_READER));
    QVERIFY(m_dir.isValid());
    QProcess writer;
    // Forwarding lets the scripts' output and tracebacks show in the test log, since nothing here
    // reads them.
    writer.setProcessChannelMode(QProcess::ForwardedChannels);
    writer.start(QStringLiteral(QUENVO_PYTHON),
                 {QStringLiteral(QUENVO_TESTS_DIR "/write_plan_files.py"), m_dir.path()});
    // A time-out or a non-zero exit fails initTestCase, which stops the run, as every later test
    // needs these files.
    QVERIFY(writer.waitForFinished(60000));
    QCOMPARE(writer.exitCode(), 0);
    // The second script writes into its own subfolder, where hostilePlans also makes its FIFOs,
    // links, folders and sparse files.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("hostile")));
    writer.start(QStringLiteral(QUENVO_PYTHON), {QStringLiteral(QUENVO_TESTS_DIR "/write_hostile_plans.py"),
                                                 m_dir.filePath(QStringLiteral("hostile"))});
    QVERIFY(writer.waitForFinished(120000));
    QCOMPARE(writer.exitCode(), 0);
}

void TestPlanReader::plansWrittenByOtherPrograms_data()
{
    QTest::addColumn<QString>("fileName");
    // lines holds the expected line number of each of the three displays, which differs by format.
    QTest::addColumn<QList<int>>("lines");

    // In CSV the first display's name spans lines 2 and 3; a blank line comes before the last.
    QTest::newRow("CSV, UTF-8 with byte order mark") << "plan-utf8-bom.csv" << QList<int>{2, 4, 6};
    QTest::newRow("CSV, GBK, Chinese header texts") << "plan-gbk.csv" << QList<int>{2, 4, 6};
    // In a workbook the number is the sheet row, and the multi-line name stays in one cell, so the
    // second display is on row 3.
    QTest::newRow("xlsx by openpyxl, shared strings") << "plan-openpyxl.xlsx" << QList<int>{2, 3, 5};
    QTest::newRow("xlsx with inline strings") << "plan-inline.xlsx" << QList<int>{2, 3, 5};
    QTest::newRow("xls by xlwt") << "plan-xlwt.xls" << QList<int>{2, 3, 5};
}

void TestPlanReader::plansWrittenByOtherPrograms()
{
    QFETCH(QString, fileName);
    QFETCH(QList<int>, lines);

    // On failure the test prints the failure's text instead of a bare false, so the log shows why
    // the file was refused.
    const PlanResult plan = readPlan(m_dir.filePath(fileName));
    if (!plan)
        QFAIL(qPrintable(planFailureText(plan.failure())));
    // The first name holds a comma and a line break, so CSV must quote it and a workbook cell must
    // keep the break. The other rows leave most columns empty, which read as (keep).
    const QStringList expected = {
        QStringLiteral("%1 00-1A-2B-3C-4D-5E 10.20.1.11 255.255.255.0 10.20.1.1 1号梯, 大堂\n北")
            .arg(lines[0]),
        QStringLiteral("%1 00-1A-2B-3C-4D-5F 10.20.1.12 (keep) (keep) (keep)").arg(lines[1]),
        // A number cell reads as the number typed, not "101.0".
        QStringLiteral("%1 00-1A-2B-3C-4D-60 (keep) (keep) (keep) 101").arg(lines[2]),
    };
    // The whole list is compared, so an extra row, a missing one or a wrong order fails.
    QCOMPARE(describedRows(*plan), expected);
}

void TestPlanReader::savedDeviceListsAreReadBack_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("xlsx") << "saved.xlsx";
    QTest::newRow("xls") << "saved.xls";
}

void TestPlanReader::savedDeviceListsAreReadBack()
{
    QFETCH(QString, fileName);

    // A list as the window saves it: the header row, the displays, then empty rows.
    DeviceTableModel table;
    // The calls follow a search's order: start, list the reply, then show listed rows; the saved
    // sheet is built from the table after that.
    table.startSearch();
    SearchReply reply;
    reply.setName(cp936(u"一号梯"));
    reply.setIp("192.168.1.80");
    reply.setGateway("192.168.1.1");
    // dhcp false must come back as "dhcp 0", since the saved list carries a DHCP column the plan
    // reader understands; the model is not part of a plan.
    reply.dhcp = false;
    reply.setModel("KRM-PWX");
    // Set as six raw bytes, read back in the dashed text form.
    reply.setMac(QByteArray::fromHex("001A2B3C4D5E"));
    reply.setMask("255.255.0.0");
    table.listDevice(reply);
    table.showListedRows();
    const QString path = m_dir.filePath(fileName);
    QVERIFY(saveTableAsWorkbook(path, tableSheet(table)));

    const PlanResult plan = readPlan(path);
    if (!plan)
        QFAIL(qPrintable(planFailureText(plan.failure())));
    // Row 2 because the header is row 1; the empty rows after the display add no change.
    QCOMPARE(describedRows(*plan),
             QStringList{
                 QStringLiteral("2 00-1A-2B-3C-4D-5E 192.168.1.80 255.255.0.0 192.168.1.1 一号梯 dhcp 0")});
}

void TestPlanReader::badPlans_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error"); // %1: the file's path

    const QByteArray header = "mac,ip,mask,gateway,name\n";
    QTest::newRow("no mac column")
        << "plan.csv" << QByteArray("ip,mask\n10.0.0.1,255.0.0.0\n")
        << "%1:1: the header row has no \"mac\" column; it names the columns mac, ip, "
           "mask, gateway and name";
    // Without a header the first display's MAC is taken for one and no column is found.
    QTest::newRow("no header row")
        << "plan.csv" << QByteArray("00-1A-2B-3C-4D-5E,10.0.0.1\n")
        << "%1:1: the header row has no \"mac\" column; it names the columns mac, ip, "
           "mask, gateway and name";
    // IP and ip name one column, as headers match without regard to case; the error uses the
    // lowercase name.
    QTest::newRow("column named twice") << "plan.csv" << QByteArray("mac,IP,ip\n00-1A-2B-3C-4D-5E,1.2.3.4,\n")
                                        << "%1:1: the column \"ip\" appears twice in the header row";
    QTest::newRow("malformed MAC") << "plan.csv"
                                   << header +
                                          "00-1A-2B-3C-4D-5E,10.0.0.1,,,\n00-1A-2B-3C-4D-5G,10.0.0.2,,,\n"
                                   << "%1:3: \"00-1A-2B-3C-4D-5G\" is no MAC address (00-1A-2B-3C-4D-5E, "
                                      "00:1a:2b:3c:4d:5e or 12 hexadecimal digits)";
    QTest::newRow("MAC with mixed separators")
        << "plan.csv" << header + "00-1A:2B-3C-4D-5E,,,,\n"
        << "%1:2: \"00-1A:2B-3C-4D-5E\" is no MAC address (00-1A-2B-3C-4D-5E, "
           "00:1a:2b:3c:4d:5e or 12 hexadecimal digits)";
    QTest::newRow("empty MAC") << "plan.csv" << header + ",10.0.0.1,,,\n"
                               << "%1:2: no MAC address";
    // Lines ended by a lone CR, as old Mac spreadsheet programs wrote them, are counted too.
    QTest::newRow("lone CR line ends")
        << "plan.csv" << QByteArray("mac,ip\r00-1A-2B-3C-4D-5E,10.0.0.1\r,10.0.0.2\r")
        << "%1:3: no MAC address";
    QTest::newRow("address out of range") << "plan.csv" << header + "00-1A-2B-3C-4D-5E,10.0.0.256,,,\n"
                                          << "%1:2: ip \"10.0.0.256\" is no IPv4 address like 192.168.1.80";
    // An address field would read the unreadable part as 255; a plan must not.
    QTest::newRow("three-part mask") << "plan.csv" << header + "00-1A-2B-3C-4D-5E,,255.255.0,,\n"
                                     << "%1:2: mask \"255.255.0\" is no IPv4 address like 192.168.1.80";
    QTest::newRow("letters in gateway") << "plan.csv" << header + "00-1A-2B-3C-4D-5E,,,10.0.0.x,\n"
                                        << "%1:2: gateway \"10.0.0.x\" is no IPv4 address like 192.168.1.80";
    QTest::newRow("MAC planned twice")
        << "plan.csv" << header + "00-1A-2B-3C-4D-5E,10.0.0.1,,,\n\n001a2b3c4d5e,10.0.0.2,,,\n"
        << "%1:4: the MAC address 00-1A-2B-3C-4D-5E is already planned on line 2";
    QTest::newRow("name a display cannot store")
        << "plan.csv" << header + "00-1A-2B-3C-4D-5E,,,,Lift \xF0\x9F\x9B\x97\n"
        << "%1:2: the name \"Lift \U0001F6D7\" has characters a display "
           "cannot store";
    QTest::newRow("quote left open") << "plan.csv"
                                     << header + "00-1A-2B-3C-4D-5E,,,,\"Lobby\n00-1A-2B-3C-4D-5F,,,,\n"
                                     << "%1:2: a quoted field is never closed";
    // The parenthesised part is the CSV parser's own message, passed through, so this row fixes
    // that wording too.
    QTest::newRow("quote inside a field")
        << "plan.csv" << header + "00-1A-2B-3C-4D-5E,,,,Lob\"by\n"
        << "%1:2: cannot be read as CSV (error parsing data while strict checking "
           "enabled)";
    // Whole-file failures carry no line number: their text begins with the path and a colon.
    QTest::newRow("empty file")
        << "plan.csv" << QByteArray()
        << "%1: is empty: a plan needs a header row (mac, ip, mask, gateway, name) and a "
           "row for every display";
    QTest::newRow("header only")
        << "plan.csv" << header
        << "%1: plans no display: below the header row there is no row with a MAC address";
    // The bytes are only a header row, which as CSV would fail as "plans no display"; the
    // extension is judged first.
    QTest::newRow("text file") << "plan.txt" << header
                               << "%1: is no plan file: its name must end in .csv, .xlsx or .xls";
    // The extension chooses the reader, so CSV text under an .xlsx or .xls name fails as a
    // workbook.
    QTest::newRow("csv named xlsx") << "plan.xlsx" << header << "%1: is no .xlsx workbook";
    QTest::newRow("csv named xls") << "plan.xls" << header << "%1: is no .xls workbook that can be read";
}

void TestPlanReader::badPlans()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);

    // The "bad-" prefix keeps these files apart from the fixtures, such as plan-xlwt.xls; Truncate
    // clears a longer content left by an earlier row.
    const QString path = m_dir.filePath(QStringLiteral("bad-") + fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();

    const PlanResult plan = readPlan(path);
    // A file that reads as a plan fails the row, and the log shows the rows it gave.
    if (plan)
        QFAIL(qPrintable(QStringLiteral("read as a plan:\n") + describedRows(*plan).join(u'\n')));
    QCOMPARE(planFailureText(plan.failure()), error.arg(path));
}

// Plans made to cost unbounded memory or time, or to slip text past the reader. Each is
// read by a process of its own, which must answer with the bound's one-line message within
// a minute and without growing past MaxPeakKiB. Files are small or sparse; the .xlsx ones
// come from write_hostile_plans.py. Nothing is sent: reading a plan sends nothing, and
// `quenvo apply` reads the whole plan before it sends.
// Each kind of failure, from the step that finds it, as the window and the command line show it.
void TestPlanReader::failureKinds_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content"); // a folder is made when empty
    QTest::addColumn<PlanFailure::Kind>("kind");
    QTest::addColumn<QString>("text"); // %1: the file's path

    QTest::newRow("name") << "kind.txt" << QByteArray("mac\n") << PlanFailure::Kind::File
                          << "%1: is no plan file: its name must end in .csv, .xlsx or .xls";
    QTest::newRow("folder") << "kind.csv" << QByteArray() << PlanFailure::Kind::File
                            << "%1: is a folder, not a regular file that holds a plan";
    QTest::newRow("table") << "kind.csv" << QByteArray("mac\n\"00-1A-2B-3C-4D-5E\n")
                           << PlanFailure::Kind::Table << "%1:2: a quoted field is never closed";
    QTest::newRow("content") << "kind.csv" << QByteArray("mac\n00-1A-2B-3C-4D-5G\n")
                             << PlanFailure::Kind::Content
                             << "%1:2: \"00-1A-2B-3C-4D-5G\" is no MAC address (00-1A-2B-3C-4D-5E, "
                                "00:1a:2b:3c:4d:5e or 12 hexadecimal digits)";
}

void TestPlanReader::failureKinds()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(PlanFailure::Kind, kind);
    QFETCH(QString, text);

    // A folder of its own for each row, so a folder made for one row never takes the name of
    // another row's file; it is removed when the row ends.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName);
    // Empty content means the path must be a folder, as the "folder" row needs.
    if (content.isEmpty()) {
        QVERIFY(QDir(dir.path()).mkdir(fileName));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const PlanResult plan = readPlan(path);
    QVERIFY(!plan);
    // kind tells which step refused the file, and fileName must be the path exactly as passed to
    // readPlan.
    QCOMPARE(plan.failure().kind, kind);
    QCOMPARE(plan.failure().fileName, path);
    QCOMPARE(planFailureText(plan.failure()), text.arg(path));
}

void TestPlanReader::hostilePlans_data()
{
    QTest::addColumn<QString>("fileName"); // in the folder "hostile"
    QTest::addColumn<QString>("kind"); // bytes, written by the script, fifo, device, folder, kernel or sparse
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("answer"); // %1: the file's path

    // Three row makers: bytes rows carry the content the test writes; special and script rows
    // leave content empty, and the file is made by its kind or was written by the script.
    const auto bytes = [](const char *name, const QByteArray &content, const char *answer) {
        QTest::newRow(name) << QString::fromLatin1(name) << QStringLiteral("bytes") << content
                            << QString::fromUtf8(answer);
    };
    const auto special = [](const char *name, const char *kind, const char *answer) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind) << QByteArray()
                            << QString::fromUtf8(answer);
    };
    const auto script = [](const char *name, const char *answer) {
        QTest::newRow(name) << QString::fromLatin1(name) << QStringLiteral("script") << QByteArray()
                            << QString::fromUtf8(answer);
    };
    const QByteArray header = "mac,name\n";
    const QByteArray display = "00-1A-2B-3C-4D-5E,";

    // Not regular files: refused before anything waits on them or reads them.
    special("fifo.csv", "fifo", "%1: is a FIFO, not a regular file that holds a plan");
    special("fifo.xlsx", "fifo", "%1: is a FIFO, not a regular file that holds a plan");
    special("fifo.xls", "fifo", "%1: is a FIFO, not a regular file that holds a plan");
    special("zero.csv", "device", "%1: is a device, not a regular file that holds a plan");
    special("folder.xlsx", "folder", "%1: is a folder, not a regular file that holds a plan");
    // A link to a file of the kernel's, which reading could change (as /proc/kmsg).
    special("kernel.csv", "kernel", "%1: is a file of the system (under /proc or /sys), not a plan");
    // The test sizes this file to 67108865 bytes, one past the bound, without writing its data.
    special("huge.csv", "sparse", "%1: is larger than 67108864 bytes, more than a plan needs");

    // CSV.
    bytes("long-line.csv", header + display + QByteArray(2 * 1024 * 1024, 'x'),
          "%1:2: the line, or the record that begins on it, is longer than 1048576 bytes");
    // Each line is 61441 bytes, well under the line bound, but the open quote joins twenty of them
    // into a record of 1228820 bytes, so the record bound must catch it; the line given is where
    // the record began.
    bytes("long-record.csv",
          header + display + '"' + (QByteArray(60 * 1024, 'x') + '\n').repeated(20) + "\"\n",
          "%1:2: the line, or the record that begins on it, is longer than 1048576 bytes");
    // 40000 characters stay under the line bound of 1048576 bytes and trip only the cell bound.
    bytes("long-field.csv", header + display + QByteArray(40000, 'x') + '\n',
          "%1:2: a cell holds more than 32767 characters, more than a sheet's cell holds");
    bytes("too-many-rows.csv", header + QByteArray("x\n").repeated(1048576),
          "%1:1048577: the plan has more than 1048576 rows with text, more than a sheet holds");
    bytes("neither-utf8-nor-gbk.csv", header + display + "Lobby\xFF\n",
          "%1:2: the line is neither UTF-8 nor GBK (code page 936) text");
    // Once read as code page 936, whose user-defined area made this a private-use character.
    bytes("private-use.csv", header + display + "Lobby\xAA\xA1\n",
          "%1:2: the line is neither UTF-8 nor GBK (code page 936) text");
    bytes("bom-then-no-utf8.csv", "\xEF\xBB\xBF" + header + display + "Lobby\xC3\n",
          "%1:2: the line is no UTF-8 text, though the file begins as UTF-8 does");
    // The extra fields take 400000 bytes, under the line bound. The answer "1 rows" is compared as
    // it stands, so this plan must be read, not refused.
    bytes("fields-right-of-header.csv", header + display + "Lobby" + QByteArray(",x").repeated(200000) + '\n',
          "1 rows");

    // .xlsx.
    script("reference-zzz.xlsx",
           "%1:2: the cell reference \"ZZZ2\" names no cell of a sheet (A1 to XFD1048576)");
    script("reference-fullwidth.xlsx",
           "%1:2: the cell reference \"ｚｚｚ2\" names no cell of a sheet (A1 to XFD1048576)");
    script("reference-xfe.xlsx",
           "%1:2: the cell reference \"XFE2\" names no cell of a sheet (A1 to XFD1048576)");
    script("row-beyond-sheet.xlsx", "%1: the row number \"1048577\" is no row of a sheet (1 to 1048576)");
    script("deep.xml.xlsx", "%1: the sheet is damaged (elements nest deeper than 32)");
    script("long-cell.xlsx", "%1:2: a cell holds more than 32767 characters, more than a sheet's cell holds");
    script("shared-strings.xlsx", "%1: the workbook's shared texts hold more than 16777216 characters");
    script("part-too-large.xlsx",
           "%1: the part xl/worksheets/sheet1.xml of the workbook unpacks to more than 67108864 bytes");
    // A row count again: this workbook must be read within the bounds, not refused.
    script("cells-right.xlsx", "50000 rows");
    // 4194304 is 256 rows of 16384 cells, the width from A to XFD, so a bound crossed on row 257
    // matches rows that each reach the last column.
    script("cells-wide.xlsx", "%1:257: the plan holds more than 4194304 cells, counting the blank ones left "
                              "of each row's last text");
}

void TestPlanReader::hostilePlans()
{
    QFETCH(QString, fileName);
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, answer);
    // Far above the 10 MiB a plan takes, far below what the unbounded reader took (gigabytes).
#ifdef QUENVO_SANITIZED
    // AddressSanitizer's shadow memory and its quarantine of freed blocks come on top, and
    // it reads several times slower while the rest of the suite runs beside it.
    constexpr long MaxPeakKiB = 1536 * 1024;
    constexpr int MaxReadMs = 180000;
#else
    // 384 MiB, given in KiB as the child reports its peak.
    constexpr long MaxPeakKiB = 384 * 1024;
    constexpr int MaxReadMs = 60000;
#endif

    const QString path = m_dir.filePath(QStringLiteral("hostile/") + fileName);
    // mkfifo takes the path in the file system's encoding.
    const QByteArray name = QFile::encodeName(path);
    if (kind == u"bytes") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    } else if (kind == u"fifo") {
        // Nothing ever writes to this FIFO, so a reader that opened it for reading would wait, and
        // the time bound would fail the row.
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == u"device") {
        // A link, not the device itself: the answer names a device, so the reader must judge the
        // file the link leads to.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == u"kernel") {
        // As with the device, the link's name says nothing of /proc; the refusal must come from
        // where it leads.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/status"), path));
    } else if (kind == u"sparse") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 64 MiB plus one byte, one past the bound; resize only sets the length, so no data is
        // written.
        QVERIFY(file.resize(64 * 1024 * 1024 + 1));
    }

    QProcess reader;
    // Each file is read in a child so its time can be bounded and its peak memory measured apart
    // from this process and the other rows.
    reader.start(QStringLiteral(QUENVO_PLAN_READ_CHILD), {path});
    const bool finished = reader.waitForFinished(MaxReadMs);
    // Kill before failing, so a reader stuck on the file does not outlive the row.
    if (!finished)
        reader.kill();
    QVERIFY2(finished, "the plan was still being read at the bound");
    // A crash or a signal fails the row even if the child printed an answer.
    QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
    // The child must print exactly two lines: the answer, then a line whose fields from the third
    // on give the peak in KiB.
    const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).trimmed().split(u'\n');
    QCOMPARE(lines.size(), 2);
    // Answers without %1, such as row counts, are compared as they stand.
    QCOMPARE(lines[0], answer.contains(u"%1") ? answer.arg(path) : answer);
    // section(' ', 2) keeps everything from the third field to the end, so that field must be the
    // line's last; toLong gives 0 for anything that is not a number, which the check below
    // refuses.
    const long peakKiB = lines[1].section(u' ', 2).toLong();
    QVERIFY2(peakKiB > 0 && peakKiB < MaxPeakKiB, qPrintable(lines[1]));
}

// Whatever becomes of the .xls reader process, the plan is refused and this process goes
// on: here the process is a stand-in that answers nothing, dies, or cannot be started.
void TestPlanReader::xlsReaderFaultsRefuseThePlan_data()
{
    QTest::addColumn<QString>("script"); // the stand-in, empty for none at all
    QTest::addColumn<QString>("answer"); // %1: the plan's path, %2: the stand-in's

    // exit 0 ends with no output, which must read as a workbook cut short.
    QTest::newRow("says nothing")
        << u"exit 0"_s << u"%1: cannot be read: the .xls reader stopped before the end of the workbook"_s;
    // The script signals its own shell through $$, so it dies of SIGSEGV, reported as signal 11.
    QTest::newRow("dies of a fault")
        << u"kill -SEGV $$"_s
        << u"%1: cannot be read: the .xls reader stopped on this workbook (signal "
           "11); it is damaged or no workbook"_s;
    // The C++ escape leaves \000 in the script, so printf writes T followed by a NUL byte.
    QTest::newRow("answers nonsense") << u"printf 'T\\000'"_s
                                      << u"%1: cannot be read: the .xls reader stopped before the end of the "
                                         "workbook"_s;
    QTest::newRow("answers after its end")
        << u"printf 'ZZ'"_s
        << u"%1: cannot be read: the .xls reader answered what no workbook "
           "holds"_s;
    // No script is written for this row, so the program path names no file and starting it fails.
    QTest::newRow("missing") << QString() << u"%1: cannot be read: the .xls reader %2 cannot be started"_s;
}

void TestPlanReader::xlsReaderFaultsRefuseThePlan()
{
    QFETCH(QString, script);
    QFETCH(QString, answer);
    // Each row's program takes its data tag with the spaces removed, as standin-saysnothing, so
    // rows never share a script.
    const QString program = m_dir.filePath(u"standin-%1"_s.arg(QTest::currentDataTag()).remove(u' '));
    if (!script.isEmpty()) {
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + script.toUtf8() + '\n');
        file.close();
        // Owner read and execute only; the shell needs to read the script to run it.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    }
    setXlsReaderProgram(program);
    // The guard sets the usual reader back when the function returns, even from a failed QVERIFY,
    // so later rows and tests read .xls files normally.
    const auto restore = qScopeGuard([] { setXlsReaderProgram(QStringLiteral(QUENVO_XLS_READER)); });
    // This fixture reads with the usual reader in plansWrittenByOtherPrograms, so any refusal here
    // comes from the program swapped in.
    const QString plan = m_dir.filePath(u"plan-xlwt.xls"_s);

    const PlanResult read = readPlan(plan);
    QVERIFY2(!read, "read as a plan");
    QCOMPARE(planFailureText(read.failure()), answer.replace(u"%1"_s, plan).replace(u"%2"_s, program));
}

void TestPlanReader::headers_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("read"); // the one row as describedRows() gives it, or the error

    // The same display row under each header; plain is how that row reads when every column is
    // recognised.
    const QByteArray row = "00-1A-2B-3C-4D-5E,10.0.0.5,255.255.0.0,10.0.0.1,大堂\n";
    const QString plain = QStringLiteral("2 00-1A-2B-3C-4D-5E 10.0.0.5 255.255.0.0 10.0.0.1 大堂");
    QTest::newRow("English") << "mac,ip,mask,gateway,name\n" + row << plain;
    // Headers match without regard to case, and Netmask is taken as mask.
    QTest::newRow("English, other case") << "MAC,Ip,Netmask,GATEWAY,Name\n" + row << plain;
    QTest::newRow("Chinese") << "MAC地址,IP地址,子网掩码,网关,名称\n" + row << plain;
    QTest::newRow("Chinese, other words") << "物理地址,设备IP地址,掩码,默认网关,设备名称\n" + row << plain;
    // Columns in the listing's order, with number, model and interface outside a plan; the dhcp
    // column adds " dhcp 0".
    QTest::newRow("the listing's CSV, its other columns ignored")
        << QByteArray("number,name,ip,mac,gateway,dhcp,model,mask,interface\n"
                      "1,大堂,10.0.0.5,00-1A-2B-3C-4D-5E,10.0.0.1,0,KRM-PWX,255.255.0.0,eth0\n")
        << plain + QStringLiteral(" dhcp 0");
    QTest::newRow("dhcp and force") << QByteArray("mac,dhcp,force\n00-1A-2B-3C-4D-5E,1,1\n")
                                    << QStringLiteral(
                                           "2 00-1A-2B-3C-4D-5E (keep) (keep) (keep) (keep) dhcp 1 force");
    QTest::newRow("DHCP as the window shows it")
        << QByteArray("mac,DHCP\n00-1A-2B-3C-4D-5E,关闭\n")
        << QStringLiteral("2 00-1A-2B-3C-4D-5E (keep) (keep) (keep) (keep) dhcp 0");
    // Error rows are matched as the start of the message (see headers()), so text after the
    // suggestion may change freely.
    QTest::newRow("typo") << "mac,ip,mask,gatway,name\n" + row
                          << QStringLiteral("%1:1: unknown column 'gatway' — did you mean 'gateway'?");
    QTest::newRow("Chinese typo") << "mac,ip,子网掩马,网关,name\n" + row
                                  << QStringLiteral(
                                         "%1:1: unknown column '子网掩马' — did you mean '子网掩码'?");
    // Only the text up to "A plan's" is checked; the rest of the message is left free.
    QTest::newRow("something else") << "mac,ip,mask,gateway,floor\n" + row
                                    << QStringLiteral("%1:1: unknown column 'floor' A plan's");
    QTest::newRow("bad dhcp value") << QByteArray("mac,dhcp\n00-1A-2B-3C-4D-5E,yes\n")
                                    << QStringLiteral(
                                           "%1:2: dhcp \"yes\" is neither 0 (a fixed address) nor 1 (DHCP)");
    QTest::newRow("bad force value") << QByteArray("mac,force\n00-1A-2B-3C-4D-5E,maybe\n")
                                     << QStringLiteral("%1:2: force \"maybe\" is neither 1 (yes) nor 0 (no)");
    // A list saved by the window with its name column moved to the end.
    QTest::newRow("saved list with moved columns")
        << QByteArray("序号,设备IP地址,MAC地址,网关,DHCP,设备型号,,,设备名称\n"
                      "1,10.0.0.5,00-1A-2B-3C-4D-5E,10.0.0.1,关闭,KRM-PWX,001A2B3C4D5E,255.255.0.0,大堂\n")
        << QStringLiteral("%1:1: this is a device list saved by Quenvo whose columns were moved");
}

void TestPlanReader::headers()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, read);

    // One file for every row, truncated on each write.
    const QString path = m_dir.filePath(QStringLiteral("headers.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(csv);
    file.close();
    const PlanResult plan = readPlan(path);
    // An error passes when its text starts with read; a plan that reads must give exactly one row
    // equal to read, so a row expecting an error fails if the file reads.
    if (!plan)
        QVERIFY2(planFailureText(plan.failure()).startsWith(read.arg(path)),
                 qPrintable(planFailureText(plan.failure())));
    else
        QCOMPARE(describedRows(*plan), QStringList{read});
}

// Builds main() around a QCoreApplication, as these tests need no windows.
QTEST_GUILESS_MAIN(TestPlanReader)
#include "test_planreader.moc"
