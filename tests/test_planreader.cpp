#include "commissioning/planreader.h"
#include "devicelink/deviceframe.h"
#include "devicelist/devicetablemodel.h"
#include "devicelist/tablesheet.h"
#include "export/saveworkbook.h"

#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace quenvo;

namespace {

QString described(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("(keep)");
}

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
        QString line = QStringLiteral("%1 %2 %3 %4 %5 %6")
                           .arg(change.line)
                           .arg(QString::fromLatin1(macText(change.mac)), described(change.ip),
                                described(change.mask), described(change.gateway), described(change.name));
        if (change.dhcp)
            line += QStringLiteral(" dhcp %1").arg(*change.dhcp ? 1 : 0);
        if (change.force)
            line += QStringLiteral(" force");
        lines.append(line);
    }
    return lines;
}

QByteArray cp936(const char16_t *text)
{
    return QStringEncoder("GBK").encode(QString::fromUtf16(text));
}

} // namespace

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
    void headers_data();
    void headers();

private:
    QTemporaryDir m_dir;
};

void TestPlanReader::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedChannels);
    writer.start(QStringLiteral(QUENVO_PYTHON),
                 {QStringLiteral(QUENVO_TESTS_DIR "/write_plan_files.py"), m_dir.path()});
    QVERIFY(writer.waitForFinished(60000));
    QCOMPARE(writer.exitCode(), 0);
}

void TestPlanReader::plansWrittenByOtherPrograms_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QList<int>>("lines");

    // In CSV the first display's name spans lines 2 and 3; a blank line comes before the last.
    QTest::newRow("CSV, UTF-8 with byte order mark") << "plan-utf8-bom.csv" << QList<int>{2, 4, 6};
    QTest::newRow("CSV, GBK, Chinese header texts") << "plan-gbk.csv" << QList<int>{2, 4, 6};
    QTest::newRow("xlsx by openpyxl, shared strings") << "plan-openpyxl.xlsx" << QList<int>{2, 3, 5};
    QTest::newRow("xlsx with inline strings") << "plan-inline.xlsx" << QList<int>{2, 3, 5};
    QTest::newRow("xls by xlwt") << "plan-xlwt.xls" << QList<int>{2, 3, 5};
}

void TestPlanReader::plansWrittenByOtherPrograms()
{
    QFETCH(QString, fileName);
    QFETCH(QList<int>, lines);

    const auto plan = readPlan(m_dir.filePath(fileName));
    if (const PlanError *error = std::get_if<PlanError>(&plan))
        QFAIL(qPrintable(error->text()));
    const QStringList expected = {
        QStringLiteral("%1 00-1A-2B-3C-4D-5E 10.20.1.11 255.255.255.0 10.20.1.1 1号梯, 大堂\n北")
            .arg(lines[0]),
        QStringLiteral("%1 00-1A-2B-3C-4D-5F 10.20.1.12 (keep) (keep) (keep)").arg(lines[1]),
        // A number cell reads as the number typed, not "101.0".
        QStringLiteral("%1 00-1A-2B-3C-4D-60 (keep) (keep) (keep) 101").arg(lines[2]),
    };
    QCOMPARE(describedRows(std::get<Plan>(plan)), expected);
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
    table.startSearch();
    SearchReply reply;
    reply.name = cp936(u"一号梯");
    reply.ip = "192.168.1.80";
    reply.gateway = "192.168.1.1";
    reply.dhcp = false;
    reply.model = "KRM-PWX";
    reply.mac = QByteArray::fromHex("001A2B3C4D5E");
    reply.mask = "255.255.0.0";
    table.listDevice(reply);
    table.showListedRows();
    const QString path = m_dir.filePath(fileName);
    QCOMPARE(saveTableAsWorkbook(path, tableSheet(table)), std::nullopt);

    const auto plan = readPlan(path);
    if (const PlanError *error = std::get_if<PlanError>(&plan))
        QFAIL(qPrintable(error->text()));
    QCOMPARE(describedRows(std::get<Plan>(plan)),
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
    QTest::newRow("quote inside a field")
        << "plan.csv" << header + "00-1A-2B-3C-4D-5E,,,,Lob\"by\n"
        << "%1:2: cannot be read as CSV (error parsing data while strict checking "
           "enabled)";
    QTest::newRow("empty file")
        << "plan.csv" << QByteArray()
        << "%1: is empty: a plan needs a header row (mac, ip, mask, gateway, name) and a "
           "row for every display";
    QTest::newRow("header only")
        << "plan.csv" << header
        << "%1: plans no display: below the header row there is no row with a MAC address";
    QTest::newRow("text file") << "plan.txt" << header
                               << "%1: is no plan file: its name must end in .csv, .xlsx or .xls";
    QTest::newRow("csv named xlsx") << "plan.xlsx" << header << "%1: is no .xlsx workbook";
    QTest::newRow("csv named xls") << "plan.xls" << header << "%1: is no .xls workbook that can be read";
}

void TestPlanReader::badPlans()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);

    const QString path = m_dir.filePath(QStringLiteral("bad-") + fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();

    const auto plan = readPlan(path);
    if (const Plan *read = std::get_if<Plan>(&plan))
        QFAIL(qPrintable(QStringLiteral("read as a plan:\n") + describedRows(*read).join(u'\n')));
    QCOMPARE(std::get<PlanError>(plan).text(), error.arg(path));
}

void TestPlanReader::headers_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("read"); // the one row as describedRows() gives it, or the error

    const QByteArray row = "00-1A-2B-3C-4D-5E,10.0.0.5,255.255.0.0,10.0.0.1,大堂\n";
    const QString plain = QStringLiteral("2 00-1A-2B-3C-4D-5E 10.0.0.5 255.255.0.0 10.0.0.1 大堂");
    QTest::newRow("English") << "mac,ip,mask,gateway,name\n" + row << plain;
    QTest::newRow("English, other case") << "MAC,Ip,Netmask,GATEWAY,Name\n" + row << plain;
    QTest::newRow("Chinese") << "MAC地址,IP地址,子网掩码,网关,名称\n" + row << plain;
    QTest::newRow("Chinese, other words") << "物理地址,设备IP地址,掩码,默认网关,设备名称\n" + row << plain;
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
    QTest::newRow("typo") << "mac,ip,mask,gatway,name\n" + row
                          << QStringLiteral("%1:1: unknown column 'gatway' — did you mean 'gateway'?");
    QTest::newRow("Chinese typo") << "mac,ip,子网掩马,网关,name\n" + row
                                  << QStringLiteral(
                                         "%1:1: unknown column '子网掩马' — did you mean '子网掩码'?");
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

    const QString path = m_dir.filePath(QStringLiteral("headers.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(csv);
    file.close();
    const auto plan = readPlan(path);
    if (const PlanError *error = std::get_if<PlanError>(&plan))
        QVERIFY2(error->text().startsWith(read.arg(path)), qPrintable(error->text()));
    else
        QCOMPARE(describedRows(std::get<Plan>(plan)), QStringList{read});
}

QTEST_GUILESS_MAIN(TestPlanReader)
#include "test_planreader.moc"
