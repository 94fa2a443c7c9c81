// Saving the device table as a workbook, read back with readers that share no code with
// the writers: openpyxl for .xlsx, xlrd for .xls (tests/read_workbook.py).
#include "devicelink/codepage936.h"
#include "export/saveworkbook.h"
#include "workbookreadback.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

// A table as the device list holds it, and the cells its workbook must show.
struct Table
{
    std::vector<DeviceRowCells> rows;
    SheetCells cells;

    QString address(int column) const { return QChar(u'A' + column) + QString::number(rows.size()); }

    Table &header()
    {
        const QStringList titles = {u"序号"_s, u"设备名称"_s, u"设备IP地址"_s, u"MAC地址"_s,
                                    u"网关"_s, u"DHCP"_s,     u"设备型号"_s};
        DeviceRowCells row;
        rows.push_back(row);
        for (int column = 0; column < titles.size(); ++column) {
            rows.back()[column] = Cp936::encode(titles[column]);
            cells[address(column)] = titles[column];
        }
        return *this;
    }

    Table &emptyRows(int count)
    {
        rows.resize(rows.size() + count);
        return *this;
    }

    // A device numbered `number`, its other texts made from the number.
    Table &device(int number, const QString &name = u"楼显"_s)
    {
        const quint8 lastMacByte = quint8(number);
        const QByteArray mac = QByteArray("\x00\x1A\x2B\x3C\x4D", 5) + char(lastMacByte);
        const QString shown[DeviceColumnCount] = {
            QString::number(number),
            name,
            u"192.168.%1.%2"_s.arg(number / 250).arg(number % 250 + 1),
            u"00-1A-2B-3C-4D-%1"_s.arg(uint(lastMacByte), 2, 16, QLatin1Char('0')).toUpper(),
            u"192.168.1.1"_s,
            number % 2 ? u"开启"_s : u"关闭"_s,
            u"FD-300"_s,
            u"001A2B3C4D%1"_s.arg(uint(lastMacByte), 2, 16, QLatin1Char('0')).toUpper(),
            u"255.255.255.0"_s,
        };
        rows.emplace_back();
        for (int column = 0; column < DeviceColumnCount; ++column) {
            rows.back()[column] = column == MacBytesColumn ? mac : Cp936::encode(shown[column]);
            cells[address(column)] = shown[column];
        }
        return *this;
    }

    // Replaces a cell of the last row with raw bytes, and what the sheet must show for it.
    Table &cell(int column, const QByteArray &bytes, const QString &shown)
    {
        rows.back()[column] = bytes;
        cells[address(column)] = shown;
        return *this;
    }

    Table &devices(int count)
    {
        for (int number = 1; number <= count; ++number)
            device(number);
        return *this;
    }
};

} // namespace

Q_DECLARE_METATYPE(Table)

namespace {

QString shortened(const QString &text)
{
    return text.size() > 40 ? text.left(40) + u"…(%1 characters)"_s.arg(text.size()) : text;
}

// The first cell in which two sheets differ, or nothing when they are the same.
QString firstDifference(const SheetCells &actual, const SheetCells &expected)
{
    QStringList addresses = actual.keys() + expected.keys();
    addresses.removeDuplicates();
    for (const QString &address : std::as_const(addresses)) {
        if (actual.value(address, u"<none>"_s) != expected.value(address, u"<none>"_s)) {
            return u"%1: written %2, expected %3"_s.arg(address,
                                                        shortened(actual.value(address, u"<none>"_s)),
                                                        shortened(expected.value(address, u"<none>"_s)));
        }
    }
    return {};
}

QString formatOf(const QString &fileName)
{
    return workbookFormatFor(fileName) == WorkbookFormat::Xls ? u"xls"_s : u"xlsx"_s;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Makes the process unable to write files past `bytes`, root included, for its lifetime.
class FileSizeLimit final
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    Q_DISABLE_COPY_MOVE(FileSizeLimit)

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

QString repeated(const QString &piece, qsizetype length)
{
    return piece.repeated(length / piece.size() + 1).left(length);
}

} // namespace

class TestWorkbook final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    static constexpr const char *Suffixes[] = {".xlsx", ".xls"};

    void addBothFormats(const char *name, const Table &table)
    {
        for (const char *suffix : Suffixes)
            QTest::addRow("%s%s", name, suffix) << QString::fromLatin1(suffix) << table;
    }

    // A "suffix" column with one row per format, named after it.
    static void addSuffixRows()
    {
        QTest::addColumn<QString>("suffix");
        for (const char *suffix : Suffixes)
            QTest::newRow(suffix + 1) << QString::fromLatin1(suffix);
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void formatFollowsTheNameEnding_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("format");
        QTest::newRow("proposed name") << u"网络电梯楼显IP列表.xls"_s << u"xls"_s;
        QTest::newRow(".XLS") << u"list.XLS"_s << u"xls"_s;
        QTest::newRow(".xlsx") << u"list.xlsx"_s << u"xlsx"_s;
        QTest::newRow(".XlsX") << u"list.XlsX"_s << u"xlsx"_s;
        QTest::newRow("no extension") << u"list"_s << u"xlsx"_s;
        QTest::newRow("other extension") << u"list.csv"_s << u"xlsx"_s;
        QTest::newRow(".xls not at the end") << u"list.xls.bak"_s << u"xlsx"_s;
    }

    void formatFollowsTheNameEnding()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, format);
        QCOMPARE(formatOf(fileName), format);
    }

    void writtenCellsReadBack_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<Table>("table");

        addBothFormats("right after start", Table().header().emptyRows(4));
        addBothFormats("seven devices",
                       Table()
                           .header()
                           .device(1, u"一号梯"_s)
                           .device(2)
                           .cell(NameColumn, Cp936::encode(u"二号\r\n梯\r"_s), u"二号\n梯"_s)
                           .device(3)
                           // A MAC address with zero bytes and a carriage-return byte keeps all six.
                           .cell(MacBytesColumn, QByteArray("\x00\x1A\x00\x3C\x0D\x5E", 6), u"001A003C0D5E"_s)
                           .device(4)
                           .cell(NameColumn, QByteArray("\tA\x01\x00\x1F", 5), u"\tA\u2401\u2400\u241F"_s)
                           .device(5)
                           // An incomplete character at the end of a device's text.
                           .cell(ModelColumn, QByteArray("FD\xC4"), u"FD\uFFFD"_s)
                           .device(6)
                           .cell(NameColumn, QByteArray(" 10 "), u" 10 "_s)
                           .device(7));
        // Sorted by the number column: the empty rows first.
        addBothFormats("two devices sorted", Table().header().emptyRows(2).device(1).device(2));
        // Long strings split across records in both character widths, and enough strings
        // for several index entries.
        Table longTexts;
        longTexts.header();
        for (int number = 1; number <= 12; ++number) {
            longTexts.device(
                number, repeated(number % 2 ? u"电梯楼显"_s : u"Floor display "_s, 1000 * number + number));
        }
        longTexts.device(13, repeated(u"满"_s, 32767));
        addBothFormats("long texts", longTexts);
        // Over 7 MB of text: more FAT sectors than the header can list.
        Table large;
        large.header();
        for (int number = 1; number <= 300; ++number)
            large.device(number, repeated(u"楼%1显"_s.arg(number), 14000));
        addBothFormats("large", large);
        Table fullSheet;
        fullSheet.header().emptyRows(65534).device(65535);
        addBothFormats("as many rows as an xls sheet holds", fullSheet);
    }

    void writtenCellsReadBack()
    {
        QFETCH(QString, suffix);
        QFETCH(Table, table);
        QVERIFY(QDir(m_dir.path()).mkpath(u"导出"_s));
        const QString fileName = path(u"导出/网络电梯楼显IP列表"_s + suffix);

        const std::optional<QString> failure = saveTableAsWorkbook(fileName, table.rows);
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));

        const ReadBack sheet = readBack(fileName);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        QCOMPARE(sheet.format, formatOf(fileName));
        QCOMPARE(sheet.sheets.size(), 1);
        QCOMPARE(sheet.nonText, QStringList());
        const QString difference = firstDifference(sheet.cells, table.cells);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void aNameWithoutKnownEndingGetsXlsx()
    {
        const QString fileName = path(u"table"_s);
        QVERIFY(!saveTableAsWorkbook(fileName, Table().header().emptyRows(4).rows));
        const ReadBack sheet = readBack(fileName);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        QCOMPARE(sheet.format, u"xlsx"_s);
        QCOMPARE(sheet.cells.value(u"A1"_s), u"序号"_s);
    }

    void replacingAFileKeepsItsPermissions_data() { addSuffixRows(); }

    void replacingAFileKeepsItsPermissions()
    {
        QFETCH(QString, suffix);
        const QString fileName = path(u"existing"_s + suffix);
        QVERIFY(writeFile(fileName, "an older list"));
        const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(fileName, permissions));

        QVERIFY(!saveTableAsWorkbook(fileName, Table().header().device(1).rows));
        QCOMPARE(readBack(fileName).cells.value(u"I2"_s), u"255.255.255.0"_s);
        QCOMPARE(QFile::permissions(fileName) & 0x7077, permissions & 0x7077);

        // A new file gets the permissions of any other new file in the folder.
        const QString newName = path(u"new"_s + suffix);
        const QString reference = path(u"reference"_s);
        QVERIFY(writeFile(reference, {}));
        QVERIFY(!saveTableAsWorkbook(newName, Table().header().rows));
        QCOMPARE(QFile::permissions(newName), QFile::permissions(reference));
    }

    // Every failure leaves what was there untouched, leaves no temporary file behind and
    // says why.
    void failureLeavesTheFolderAsItWas_data()
    {
        QTest::addColumn<QString>("target"); // relative to a fresh folder
        QTest::addColumn<Table>("table");
        QTest::addColumn<QString>("reasonPart");

        const Table small = Table().header().device(1);
        for (const QString &suffix : {u".xlsx"_s, u".xls"_s}) {
            QTest::addRow("target is a folder%s", qPrintable(suffix))
                << u"folder"_s + suffix << small << u""_s;
            QTest::addRow("folder missing%s", qPrintable(suffix))
                << u"missing/list"_s + suffix << small << u""_s;
            Table tooLong = Table().header().device(1, repeated(u"长"_s, 32768));
            QTest::addRow("cell too long%s", qPrintable(suffix))
                << u"existing"_s + suffix << tooLong << u"B2"_s;
        }
        Table tooManyRows;
        tooManyRows.header().emptyRows(65535).device(65536);
        QTest::newRow("more rows than an xls sheet") << u"existing.xls"_s << tooManyRows << u"65536"_s;
    }

    void failureLeavesTheFolderAsItWas()
    {
        QFETCH(QString, target);
        QFETCH(Table, table);
        QFETCH(QString, reasonPart);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkpath(u"folder.xlsx"_s) && QDir(folder.path()).mkpath(u"folder.xls"_s));
        QVERIFY(writeFile(folder.filePath(u"folder.xlsx/inside"_s), "kept"));
        QVERIFY(writeFile(folder.filePath(u"existing.xlsx"_s), "an older list"));
        QVERIFY(writeFile(folder.filePath(u"existing.xls"_s), "an older list"));
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden);

        const std::optional<QString> failure = saveTableAsWorkbook(folder.filePath(target), table.rows);
        QVERIFY(failure);
        QVERIFY2(!failure->isEmpty() && failure->contains(reasonPart), qPrintable(*failure));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
        QCOMPARE(readFile(folder.filePath(u"existing.xlsx"_s)), QByteArray("an older list"));
        QCOMPARE(readFile(folder.filePath(u"existing.xls"_s)), QByteArray("an older list"));
        QCOMPARE(readFile(folder.filePath(u"folder.xlsx/inside"_s)), QByteArray("kept"));
    }

    void xlsxTakesMoreRowsThanAnXlsSheet()
    {
        Table table;
        table.header().emptyRows(65535).device(65536);
        const QString fileName = path(u"long.xlsx"_s);
        QVERIFY(!saveTableAsWorkbook(fileName, table.rows));
        const ReadBack sheet = readBack(fileName);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        QCOMPARE(sheet.cells.value(u"A65537"_s), u"65536"_s);
    }

    void failedWriteLeavesTheOldFile_data() { addSuffixRows(); }

    // The disk fills up half-way: the old file stays as it was.
    void failedWriteLeavesTheOldFile()
    {
        QFETCH(QString, suffix);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString fileName = folder.filePath(u"list"_s + suffix);
        QVERIFY(writeFile(fileName, "an older list"));
        Table table;
        table.header();
        for (int number = 1; number <= 2000; ++number)
            table.device(number, u"楼显 %1"_s.arg(number * 7919));

        std::optional<QString> failure;
        {
            const FileSizeLimit limit(16 * 1024);
            failure = saveTableAsWorkbook(fileName, table.rows);
        }
        QVERIFY(failure);
        QVERIFY(!failure->isEmpty());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"list"_s + suffix});
        QCOMPARE(readFile(fileName), QByteArray("an older list"));
    }
};

QTEST_GUILESS_MAIN(TestWorkbook)
#include "test_workbook.moc"
