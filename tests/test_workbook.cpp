// Saving the device table as a workbook, read back with readers that share no code with
// the writers: openpyxl for .xlsx, xlrd for .xls (tests/read_workbook.py).
#include "devicelink/codepage936.h"
#include "devicelist/tablesheet.h"
#include "export/columnwidths.h"
#include "export/saveworkbook.h"
#include "export/workbookcontent.h"
#include "workbookreadback.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

// Saves as the window does: nothing when the workbook was saved, else the text the user reads.
std::optional<QString> savedOrWhyNot(const QString &fileName, const SheetRows &rows)
{
    // A SaveOutcome is true on success; only a failed one is asked for its failure(), which
    // saveFailureText turns into the message that failureTexts checks word for word.
    const SaveOutcome saved = saveTableAsWorkbook(fileName, rows);
    if (saved)
        return std::nullopt;
    return saveFailureText(saved.failure());
}

// A table as the device list holds it, and the cells its workbook must show.
struct Table
{
    // One entry per sheet row, each holding the raw bytes of every cell as the device list stores
    // them: code page 936 text, or the six MAC bytes in MacBytesColumn.
    std::vector<DeviceRowCells> rows;
    SheetCells cells;

    // The row number is rows.size(), so this must run after the row is appended: column 2 of the
    // third row gives "C3". Only single letters are made, A for column 0 up to Z for column 25.
    QString address(int column) const { return QChar(u'A' + column) + QString::number(rows.size()); }

    // Appends the seven titles as row 1, encoded as the device list holds them; columns past the
    // titles stay empty and expect nothing.
    Table &header()
    {
        const QStringList titles = {u"序号"_s, u"设备名称"_s, u"设备IP地址"_s, u"MAC地址"_s,
                                    u"网关"_s, u"DHCP"_s,     u"设备型号"_s};
        DeviceRowCells row;
        // Pushed before the loop so address() already counts this row and yields "A1" to "G1".
        rows.push_back(row);
        for (int column = 0; column < titles.size(); ++column) {
            rows.back()[column] = Cp936::encode(titles[column]);
            cells[address(column)] = titles[column];
        }
        return *this;
    }

    // Appends rows with every cell empty; they add no expected cells, so the sheet must show
    // nothing in them.
    Table &emptyRows(int count)
    {
        rows.resize(rows.size() + count);
        return *this;
    }

    // A device numbered `number`, its other texts made from the number.
    Table &device(int number, const QString &name = u"楼显"_s)
    {
        // Only the low eight bits of the number are kept: device 300 ends its MAC in 300 − 256 =
        // 44, hex 2C, so MACs repeat every 256 devices.
        const quint8 lastMacByte = quint8(number);
        const QByteArray mac = QByteArray("\x00\x1A\x2B\x3C\x4D", 5) + char(lastMacByte);
        // The address spreads the number over a third octet, number / 250, and a fourth, number %
        // 250 + 1: device 251 is 192.168.1.2. Odd numbers show DHCP 开启, even ones 关闭.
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
            // Every column but MacBytesColumn stores its shown text encoded; MacBytesColumn stores
            // the six raw bytes, and the sheet must show them as the hex text at that index of
            // shown.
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

    // Devices numbered 1 to count, each with the default name, so number, address, MAC and DHCP
    // texts all follow from the row.
    Table &devices(int count)
    {
        for (int number = 1; number <= count; ++number)
            device(number);
        return *this;
    }
};

} // namespace

// Registers Table with Qt's meta-type system so it can be a QTest data column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(Table)

namespace {

// Texts longer than 40 characters are cut to their first 40 plus their length, so a
// 32767-character cell prints as 40 characters and "…(32767 characters)".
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
    // Any format other than Xls is reported as "xlsx", in the same words ReadBack's format field
    // is compared against.
    return workbookFormatFor(fileName) == WorkbookFormat::Xls ? u"xls"_s : u"xlsx"_s;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unopenable file reads as an empty array, which differs from every non-empty
    // content compared against it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opens and every byte is written; a short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Makes the process unable to write files past `bytes`, root included, for its lifetime.
class FileSizeLimit final
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The previous limits are kept for the destructor. Only the soft limit is lowered; the
        // hard limit stays, so the destructor can raise the soft one back.
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // Restores the saved limit and signal handler, so tests after the limited save can write
        // files of any size again.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    // Copies are barred, so the saved limit and handler are restored exactly once.
    Q_DISABLE_COPY_MOVE(FileSizeLimit)

private:
    // The limits in force before the constructor ran.
    rlimit m_saved{};
    // The SIGXFSZ handler that SIG_IGN replaced.
    void (*m_savedHandler)(int) = nullptr;
};

// Every entry of a folder, hidden ones included.
QStringList entries(const QString &folder)
{
    // Leaves out "." and "..", so an empty folder gives an empty list, while a hidden left-over
    // temporary still shows up.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString linkText(const QString &link)
{
    std::error_code error;
    // The error_code overload does not throw: a name that is not a readable link gives an empty
    // path, hence an empty string. The text is the link's content as stored, not resolved.
    return QString::fromStdString(std::filesystem::read_symlink(link.toStdString(), error).string());
}

// `count` rows, all empty but the header row and a device in the last row, read without
// being held; `rowsRead` counts the rows the writer asked for.
SheetRows sparseRows(qsizetype count, std::atomic<int> &rowsRead)
{
    // The factory returns a reader that is called once per row the writer asks for. It captures
    // rowsRead by reference, so the counter must outlive the save.
    return {count, DeviceColumnCount, [count, &rowsRead]() -> SheetRowReader {
                return [count, &rowsRead](qsizetype row, std::span<QAnyStringView> cells) {
                    ++rowsRead;
                    // Every cell is first set to a null view, so only the two rows set below hold
                    // text.
                    std::fill(cells.begin(), cells.end(), QAnyStringView());
                    if (row == 0)
                        cells[NumberColumn] = "No.";
                    // count − 1 is the last row's index; with count 65536 its text lands in
                    // A65536, as rowLimits checks.
                    if (row == count - 1)
                        cells[NumberColumn] = "last";
                };
            }};
}

QString repeated(const QString &piece, qsizetype length)
{
    // Enough copies to pass length, then cut: "Floor display " (14 characters) with length 200
    // gives 200 / 14 + 1 = 15 copies, 210 characters, cut to 200. piece must not be empty.
    return piece.repeated(length / piece.size() + 1).left(length);
}

// A sheet of texts, one list a row.
SheetRows textRows(const std::vector<std::vector<QAnyStringView>> &rows)
{
    // The column count comes from the first row, so rows must not be empty and every row needs
    // that many entries. rows is captured by reference and must live until the save returns.
    return {qsizetype(rows.size()), int(rows.front().size()), [&rows]() -> SheetRowReader {
                return [&rows](qsizetype row, std::span<QAnyStringView> cells) {
                    std::copy(rows[std::size_t(row)].begin(), rows[std::size_t(row)].end(), cells.begin());
                };
            }};
}

} // namespace

class TestWorkbook final : public QObject
{
    Q_OBJECT

private:
    // One folder for the tests that need no fresh one, removed with the test object.
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The two formats every paired test runs in, each with its dot.
    static constexpr const char *Suffixes[] = {".xlsx", ".xls"};

    // Adds one row per format, named after the case and the suffix, such as "large.xls".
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
    // Every path() below lies in m_dir, so a folder that could not be made stops the run here.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Only a name whose last ending is .xls, in any case, picks xls; no ending, another ending, or
    // .xls followed by more gives xlsx.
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

        // Header and four empty rows: only A1 to G1 may hold text.
        addBothFormats("right after start", Table().header().emptyRows(4));
        // Each cell() changes the device just added. Device 2's name loses its carriage returns
        // and keeps the line feed. In device 4's name the tab stays, while bytes 01, 00 and 1F
        // show as their control pictures. Device 5's model ends in a lone lead byte read as
        // U+FFFD, and device 6's spaces stay.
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
        // Device n's name is 1001 × n characters long, from 1001 to 12012: Chinese for odd n,
        // Latin for even n.
        for (int number = 1; number <= 12; ++number) {
            longTexts.device(
                number, repeated(number % 2 ? u"电梯楼显"_s : u"Floor display "_s, 1000 * number + number));
        }
        // 32767 characters, the most a cell holds per the CellTooLong text; 32768 is refused in
        // failureLeavesTheFolderAsItWas.
        longTexts.device(13, repeated(u"满"_s, 32767));
        addBothFormats("long texts", longTexts);
        // Over 7 MB of text: more FAT sectors than the header can list.
        Table large;
        large.header();
        // 300 names of 14000 characters each, 4,200,000 characters in all.
        for (int number = 1; number <= 300; ++number)
            large.device(number, repeated(u"楼%1显"_s.arg(number), 14000));
        addBothFormats("large", large);
        // Cell texts are looked up in batches, beside the reading: texts that recur every
        // 256 rows (MAC addresses), every row (mask) and never (numbers), over many batches.
        addBothFormats("thousands of devices", Table().header().devices(6000));
        Table fullSheet;
        // 1 header row, 65534 empty rows and device 65535 make 65536 rows, the most rowLimits lets
        // an .xls sheet hold; the number lands in A65536.
        fullSheet.header().emptyRows(65534).device(65535);
        addBothFormats("as many rows as an xls sheet holds", fullSheet);
    }

    void writtenCellsReadBack()
    {
        QFETCH(QString, suffix);
        QFETCH(Table, table);
        // Folder and file names outside ASCII, so the writers must handle such paths.
        QVERIFY(QDir(m_dir.path()).mkpath(u"导出"_s));
        const QString fileName = path(u"导出/网络电梯楼显IP列表"_s + suffix);

        const std::optional<QString> failure = savedOrWhyNot(fileName, cellRowsSheet(table.rows));
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));

        const ReadBack sheet = readBack(fileName);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        // The format the reader found must match the name's ending, the workbook must hold one
        // sheet and nonText must be empty before the cells are compared.
        QCOMPARE(sheet.format, formatOf(fileName));
        QCOMPARE(sheet.sheets.size(), 1);
        QCOMPARE(sheet.nonText, QStringList());
        // Only the first differing address is reported, with long texts shortened.
        const QString difference = firstDifference(sheet.cells, table.cells);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Each column as wide as its widest text, header included, within the limits; a
    // column without text keeps the sheet's default width.
    void columnsFitTheirText_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("width"); // 0: none given
        for (const char *suffix : Suffixes) {
            const auto add = [suffix](const char *name, const char *column, int width) {
                QTest::addRow("%s%s", name, suffix)
                    << QString::fromLatin1(suffix) << QString::fromLatin1(column) << width;
            };
            add("ASCII addresses", "A", 15 + 1);
            // "地下二层货梯楼显" is 8 Chinese characters at two each, 16, plus one.
            add("Chinese names count two a character", "B", 16 + 1);
            add("no text", "C", 0);
            // longName's 200 characters exceed the cap, so the width stops at
            // MaxFittedColumnWidth.
            add("a long name stops at the widest", "D", MaxFittedColumnWidth);
            // The header "设备型号" counts 4 × 2 = 8, wider than "FD-30", so 8 + 1.
            add("a wider header", "E", 8 + 1);
            // "序号" counts 4 and "1" counts one, both below the floor, so the width is
            // MinFittedColumnWidth.
            add("short texts get the narrowest", "F", MinFittedColumnWidth);
            // The widest text here, "A𠀀𠀁𠀂𠀃B", must count 10, giving 11.
            add("characters beyond UTF-16's first plane", "G", 10 + 1);
            // The same names as column B, handed over as UTF-8, must give the same width as B.
            add("Chinese names in UTF-8", "H", 16 + 1);
        }
    }

    void columnsFitTheirText()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, column);
        QFETCH(int, width);
        // The texts in each of the kinds a sheet's rows hand over: Latin-1, UTF-16, UTF-8.
        const QString longName = repeated(u"Floor display "_s, 200);
        // Column C holds only null views, so no width may be written for it.
        const std::vector<std::vector<QAnyStringView>> rows = {
            {"IP"_L1, u"设备名称", {}, u"名称", u"设备型号", u"序号", u"𠀀", u8"名称"},
            {"192.168.100.200"_L1, u"一号梯", {}, longName, u"FD-3", u"1", u"A𠀀𠀁𠀂𠀃B", u8"一号梯"},
            {"10.99.2.3"_L1, u"地下二层货梯楼显", {}, u"二号梯", u"FD-30", u"2", u"𠀀", u8"地下二层货梯楼显"},
        };
        const QString fileName = path(u"widths"_s + suffix);
        const std::optional<QString> failure = savedOrWhyNot(fileName, textRows(rows));
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));

        const ReadBack sheet = readBack(fileName);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        // Width 0 means the column must have no stored width at all.
        if (width == 0) {
            QVERIFY(!sheet.widths.contains(column));
            return;
        }
        QVERIFY(sheet.widths.contains(column));
        // Both formats store the cell's margins (under one character) with the width.
        const double stored = sheet.widths.value(column);
        // The stored width must lie in [width, width + 1): for column A, from 16 up to but not
        // including 17.
        QVERIFY2(stored >= width && stored < width + 1, qPrintable(QString::number(stored)));
    }

    void textsOfEveryKindReadBack_data() { addSuffixRows(); }

    // A sheet's rows hand over Latin-1, UTF-16 and UTF-8 texts; each cell reads back as its text.
    void textsOfEveryKindReadBack()
    {
        QFETCH(QString, suffix);
        // One row of six texts in Latin-1, UTF-16 and UTF-8, with a character past U+FFFF in both
        // UTF-16 and UTF-8.
        const std::vector<std::vector<QAnyStringView>> rows = {
            {"192.168.100.200"_L1, u"一号梯", u8"地下二层货梯楼显", u8"Floor 2", u"A𠀀B", u8"A𠀀B"},
        };
        const QString fileName = path(u"kinds"_s + suffix);
        const std::optional<QString> failure = savedOrWhyNot(fileName, textRows(rows));
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));

        const ReadBack sheet = readBack(fileName);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        SheetCells expected;
        // Each expected text is its view converted with toString(), at the first row's address of
        // its column.
        for (std::size_t column = 0; column < rows[0].size(); ++column)
            expected[cellAddress(0, int(column))] = rows[0][column].toString();
        const QString difference = firstDifference(sheet.cells, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Controls are found eight bytes (four UTF-16 units) at a time: wherever a control
    // stands in a text, first, last or where two words meet, it is shown as its picture,
    // carriage returns go, tab and line feed stay, and bytes above 0x7F are no controls.
    void controlsShowWhereverTheyStand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("carried");
        const QString plain = u"0123456789abcdef"_s;
        // Positions 0 and 15 are the ends of the 16-character text. 3 and 7 close a four-unit
        // UTF-16 word, 7 and 8 meet at the eight-character Latin-1 word boundary, and 9 follows
        // it.
        for (const int at : {0, 3, 7, 8, 9, 15}) {
            QString text = plain;
            // U+0001 must come out as its picture, U+2401.
            text[at] = QChar(u'\x01');
            QString carried = plain;
            carried[at] = QChar(u'\u2401');
            QTest::addRow("control at %d", at) << text << carried;
        }
        QTest::newRow("short, control last") << u"ab\x1F"_s << u"ab\u241F"_s;
        // Eleven characters: the last word is not full, so the control must be found in the
        // partial tail.
        QTest::newRow("control in the last, partial word") << u"0123456789\x02"_s << u"0123456789\u2402"_s;
        QTest::newRow("carriage returns go") << u"一号\r\n梯\r 2"_s << u"一号\n梯 2"_s;
        QTest::newRow("tab and line feed stay") << u"a\tb\nc\td\ne"_s << u"a\tb\nc\td\ne"_s;
        // U+0080 to U+009F and U+00A0 must pass through unchanged.
        QTest::newRow("Latin-1 letters are no controls")
            << u"Étage \u00A0\u0080\u009F 12"_s << u"Étage \u00A0\u0080\u009F 12"_s;
        // A null text must come out empty.
        QTest::newRow("nothing to carry") << QString() << QString();
    }

    void controlsShowWhereverTheyStand()
    {
        QFETCH(QString, text);
        QFETCH(QString, carried);
        QCOMPARE(carriableText(text), carried);
        // The Latin-1 view is checked only when the text survives a round trip through Latin-1,
        // which the row with Chinese does not.
        if (const QByteArray latin1 = text.toLatin1(); QString::fromLatin1(latin1) == text)
            QCOMPARE(carriableText(QLatin1StringView(latin1)), carried);
        // Every row is also checked as UTF-8.
        QCOMPARE(carriableText(QUtf8StringView(text.toUtf8())), carried);
    }

    void aNameWithoutKnownEndingGetsXlsx()
    {
        // A name with no ending at all must be saved as xlsx.
        const QString fileName = path(u"table"_s);
        QVERIFY(!savedOrWhyNot(fileName, cellRowsSheet(Table().header().emptyRows(4).rows)));
        const ReadBack sheet = readBack(fileName);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        QCOMPARE(sheet.format, u"xlsx"_s);
        // A1 holds the header's first title.
        QCOMPARE(sheet.cells.value(u"A1"_s), u"序号"_s);
    }

    void replacingAFileKeepsItsPermissions_data() { addSuffixRows(); }

    void replacingAFileKeepsItsPermissions()
    {
        QFETCH(QString, suffix);
        const QString fileName = path(u"existing"_s + suffix);
        // The old content is replaced, but its rw-r----- permissions must survive.
        QVERIFY(writeFile(fileName, "an older list"));
        const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(fileName, permissions));

        QVERIFY(!savedOrWhyNot(fileName, cellRowsSheet(Table().header().device(1).rows)));
        // I2 is the device's ninth column, the mask text, showing the new table was written.
        QCOMPARE(readBack(fileName).cells.value(u"I2"_s), u"255.255.255.0"_s);
        // 0x7077 keeps Qt's owner, group and other flags and drops the User flags, which describe
        // the current user rather than the file's mode.
        QCOMPARE(QFile::permissions(fileName) & 0x7077, permissions & 0x7077);

        // A new file gets the permissions of any other new file in the folder.
        const QString newName = path(u"new"_s + suffix);
        const QString reference = path(u"reference"_s);
        // writeFile makes a plain new file whose permissions follow the process's umask; the new
        // workbook must match it in every flag.
        QVERIFY(writeFile(reference, {}));
        QVERIFY(!savedOrWhyNot(newName, cellRowsSheet(Table().header().rows)));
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
            // An empty reasonPart is contained in every text, so for these rows only a non-empty
            // message is demanded.
            QTest::addRow("target is a folder%s", qPrintable(suffix))
                << u"folder"_s + suffix << small << u""_s;
            // The parent folder "missing" does not exist.
            QTest::addRow("folder missing%s", qPrintable(suffix))
                << u"missing/list"_s + suffix << small << u""_s;
            // 32768 characters, one over the cell limit, in B2, which the message must name.
            Table tooLong = Table().header().device(1, repeated(u"长"_s, 32768));
            QTest::addRow("cell too long%s", qPrintable(suffix))
                << u"existing"_s + suffix << tooLong << u"B2"_s;
        }
        Table tooManyRows;
        // Header, 65535 empty rows and device 65536 make 65537 rows, one over an .xls sheet; only
        // .xls is tried, as .xlsx takes them.
        tooManyRows.header().emptyRows(65535).device(65536);
        QTest::newRow("more rows than an xls sheet") << u"existing.xls"_s << tooManyRows << u"65536"_s;
    }

    void failureLeavesTheFolderAsItWas()
    {
        QFETCH(QString, target);
        QFETCH(Table, table);
        QFETCH(QString, reasonPart);
        // A fresh folder per row, so the listing below shows exactly what this save left.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // folder.xlsx and folder.xls are folders, the targets of the first rows; folder.xlsx holds
        // a file that must survive.
        QVERIFY(QDir(folder.path()).mkpath(u"folder.xlsx"_s) && QDir(folder.path()).mkpath(u"folder.xls"_s));
        QVERIFY(writeFile(folder.filePath(u"folder.xlsx/inside"_s), "kept"));
        QVERIFY(writeFile(folder.filePath(u"existing.xlsx"_s), "an older list"));
        QVERIFY(writeFile(folder.filePath(u"existing.xls"_s), "an older list"));
        // Hidden entries are listed, so a left-over temporary would change the list.
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden);

        const std::optional<QString> failure =
            savedOrWhyNot(folder.filePath(target), cellRowsSheet(table.rows));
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
        QVERIFY(!savedOrWhyNot(fileName, cellRowsSheet(table.rows)));
        const ReadBack sheet = readBack(fileName);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        // Row 1 is the header, so device 65536 lands in row 65537.
        QCOMPARE(sheet.cells.value(u"A65537"_s), u"65536"_s);
    }

    // Every kind of failure as the window shows it, word for word.
    void failureTexts_data()
    {
        using Kind = SaveFailure::Kind;
        using Type = SaveFailure::FileType;
        QTest::addColumn<SaveFailure>("failure");
        QTest::addColumn<QString>("text");
        const QString name = u"/data/list.xlsx"_s;
        const QString denied = u"Permission denied"_s;
        // rowCount and rowLimit are printed as given; only the xls text adds the advice to use
        // .xlsx.
        QTest::newRow("too many rows, xls")
            << SaveFailure{.kind = Kind::TooManyRows,
                           .format = WorkbookFormat::Xls,
                           .rowCount = 65537,
                           .rowLimit = 65536}
            << u"表格有 65537 行，而 .xls 文件最多容纳 65536 行；请保存为 .xlsx 文件"_s;
        QTest::newRow("too many rows, xlsx")
            << SaveFailure{.kind = Kind::TooManyRows, .rowCount = 1048577, .rowLimit = 1048576}
            << u"表格有 1048577 行，而 .xlsx 文件最多容纳 1048576 行"_s;
        QTest::newRow("cannot create")
            << SaveFailure{.kind = Kind::CannotCreateFile, .path = u"/data"_s, .reason = denied}
            << u"无法在文件夹“/data”中创建文件：Permission denied"_s;
        QTest::newRow("cannot write")
            << SaveFailure{.kind = Kind::CannotWrite, .reason = u"No space left on device"_s}
            << u"写入文件失败：No space left on device"_s;
        QTest::newRow("cannot save as")
            << SaveFailure{.kind = Kind::CannotSaveAs, .path = name, .reason = denied}
            << u"无法以“/data/list.xlsx”为名保存：Permission denied"_s;
        // Each file type puts its own noun into the same sentence.
        const QList<std::pair<Type, QString>> types{{Type::Fifo, u"命名管道"_s},
                                                    {Type::Device, u"设备"_s},
                                                    {Type::Folder, u"文件夹"_s},
                                                    {Type::Socket, u"套接字"_s},
                                                    {Type::Other, u"特殊文件"_s}};
        for (const auto &[type, typeText] : types) {
            QTest::addRow("not regular: %s", qPrintable(typeText))
                << SaveFailure{.kind = Kind::NotRegularFile,
                               .path = name,
                               .otherPath = u"/dev/x"_s,
                               .fileType = type}
                << u"无法以“/data/list.xlsx”为名保存：“/dev/x”是%1，保存只替换普通文件"_s.arg(typeText);
        }
        // freeName is the not-yet-made name in the shared folder otherPath.
        QTest::newRow("link to a free shared name")
            << SaveFailure{.kind = Kind::LinkToFreeSharedName,
                           .path = name,
                           .otherPath = u"/tmp"_s,
                           .freeName = u"new.xlsx"_s}
            << u"无法以“/data/list.xlsx”为名保存：符号链接指向共享文件夹“/tmp”中还不存在的“new.xlsx”"_s;
        QTest::newRow("someone else's link")
            << SaveFailure{.kind = Kind::OthersLinkInSharedFolder,
                           .path = name,
                           .otherPath = u"/tmp/list.xlsx"_s}
            << u"无法以“/data/list.xlsx”为名保存：“/tmp/list.xlsx”是共享文件夹中属于他人的符号链接，不跟随它"_s;
        QTest::newRow("unreadable link")
            << SaveFailure{.kind = Kind::UnreadableLink, .path = name, .otherPath = u"/data/link"_s}
            << u"无法以“/data/list.xlsx”为名保存：读不出符号链接“/data/link”"_s;
        QTest::newRow("several hard links")
            << SaveFailure{.kind = Kind::SeveralHardLinks, .path = name, .linkCount = 2}
            << u"无法以“/data/list.xlsx”为名保存：这个文件有 2 个名称（硬链接），替换后其他名称仍是旧内容"_s;
        QTest::newRow("endless links") << SaveFailure{.kind = Kind::EndlessLinks, .path = name}
                                       << u"“/data/list.xlsx”是一串走不到头的符号链接"_s;
        // cellRow and cellColumn count from zero: row 6, column 2 is named C7.
        QTest::newRow("cell too long")
            << SaveFailure{.kind = Kind::CellTooLong, .cellRow = 6, .cellColumn = 2, .cellLength = 40000}
            << u"单元格 C7 有 40000 个字符，超过了单元格能容纳的 32767 个字符"_s;
        QTest::newRow("xls too large") << SaveFailure{.kind = Kind::XlsTooLarge}
                                       << u"表格的内容超过了 .xls 文件能容纳的 4 GB；请保存为 .xlsx 文件"_s;
        QTest::newRow("no workbook") << SaveFailure{.kind = Kind::CannotCreateWorkbook}
                                     << u"无法创建 xlsx 工作簿"_s;
        QTest::newRow("no sheet") << SaveFailure{.kind = Kind::CannotCreateSheet} << u"无法创建工作表"_s;
        QTest::newRow("xlsx not written")
            << SaveFailure{.kind = Kind::XlsxNotWritten, .reason = u"No space left on device"_s}
            << u"无法写入 xlsx 文件：No space left on device"_s;
        QTest::newRow("xlsx incomplete") << SaveFailure{.kind = Kind::XlsxIncomplete}
                                         << u"xlsx 文件没有完整写出（临时文件夹所在的磁盘可能已满）"_s;
    }

    void failureTexts()
    {
        QFETCH(SaveFailure, failure);
        QFETCH(QString, text);
        QCOMPARE(saveFailureText(failure), text);
    }

    // A table longer than its sheet is refused before a row is read or a file made.
    void rowLimits_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<qsizetype>("rowCount"); // the header row included
        QTest::addColumn<QString>("reasonPart"); // empty when the table fits
        QTest::newRow("xls, full sheet") << u".xls"_s << qsizetype(65536) << QString();
        QTest::newRow("xls, one row over")
            << u".xls"_s << qsizetype(65537)
            << u"表格有 65537 行，而 .xls 文件最多容纳 65536 行；请保存为 .xlsx 文件"_s;
        QTest::newRow("xlsx, full sheet") << u".xlsx"_s << qsizetype(1048576) << QString();
        QTest::newRow("xlsx, one row over")
            << u".xlsx"_s << qsizetype(1048577) << u"表格有 1048577 行，而 .xlsx 文件最多容纳 1048576 行"_s;
    }

    void rowLimits()
    {
        QFETCH(QString, suffix);
        QFETCH(qsizetype, rowCount);
        QFETCH(QString, reasonPart);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString fileName = folder.filePath(u"long"_s + suffix);
        // Counts reader calls; a refused table must leave it at 0.
        std::atomic<int> rowsRead = 0;
        const std::optional<QString> failure = savedOrWhyNot(fileName, sparseRows(rowCount, rowsRead));
        if (!reasonPart.isEmpty()) {
            QVERIFY(failure);
            QVERIFY2(failure->contains(reasonPart), qPrintable(*failure));
            // The limit is checked before any row is read and before any file is made, so the
            // folder stays empty.
            QCOMPARE(rowsRead, 0);
            QCOMPARE(entries(folder.path()), QStringList());
            return;
        }
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
        const ReadBack sheet = readBack(fileName);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        // The last row's "last" sits in column A at row rowCount, showing no row was dropped.
        QCOMPARE(sheet.cells.value(u"A%1"_s.arg(rowCount)), u"last"_s);
    }

    // Saving under the name of a symbolic link replaces the file the link leads to, with
    // its permissions, and keeps the link, as editors do.
    void symbolicLinkKeepsTheLink_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QStringList>("links"); // name, then what it holds; the first one is saved under
        QTest::addColumn<QString>("target");    // the file that receives the table
        QTest::addColumn<bool>("targetExists");
        for (const char *suffix : Suffixes) {
            const QString s = QString::fromLatin1(suffix);
            QTest::addRow("beside it%s", suffix)
                << s << QStringList{u"list"_s + s, u"real"_s + s} << u"real"_s + s << true;
            QTest::addRow("into another folder%s", suffix)
                << s << QStringList{u"list"_s + s, u"data/real"_s + s} << u"data/real"_s + s << true;
            // "@" stands for the test's folder.
            QTest::addRow("absolute%s", suffix)
                << s << QStringList{u"list"_s + s, u"@/data/real"_s + s} << u"data/real"_s + s << true;
            // list leads to middle, which leads to data/real; both links must keep their text.
            QTest::addRow("chain of two links%s", suffix)
                << s << QStringList{u"list"_s + s, u"middle"_s, u"middle"_s, u"data/real"_s + s}
                << u"data/real"_s + s << true;
            // The link leads to a name not yet made in data, an ordinary folder, so the save
            // creates the file there.
            QTest::addRow("to a file not made yet%s", suffix)
                << s << QStringList{u"list"_s + s, u"data/new"_s + s} << u"data/new"_s + s << false;
        }
    }

    void symbolicLinkKeepsTheLink()
    {
        QFETCH(QString, suffix);
        QFETCH(QStringList, links);
        QFETCH(QString, target);
        QFETCH(bool, targetExists);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkpath(u"data"_s));
        const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        if (targetExists) {
            QVERIFY(writeFile(folder.filePath(target), "an older list"));
            QVERIFY(QFile::setPermissions(folder.filePath(target), permissions));
        }
        // Links come in pairs: links[i] is the name, links[i + 1] its text, with "@" replaced by
        // the folder's path to make an absolute link.
        for (qsizetype i = 0; i + 1 < links.size(); i += 2) {
            links[i + 1].replace(u'@', folder.path());
            QCOMPARE(::symlink(QFile::encodeName(links[i + 1]).constData(),
                               QFile::encodeName(folder.filePath(links[i])).constData()),
                     0);
        }
        // Listed after the links exist; the save must add no name to the folder.
        const QStringList before = entries(folder.path());

        const std::optional<QString> failure =
            savedOrWhyNot(folder.filePath(links[0]), cellRowsSheet(Table().header().device(1).rows));
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));

        // Each link must still hold its text, so no link was replaced by a file.
        for (qsizetype i = 0; i + 1 < links.size(); i += 2)
            QCOMPARE(linkText(folder.filePath(links[i])), links[i + 1]);
        QCOMPARE(readBack(folder.filePath(target)).cells.value(u"I2"_s), u"255.255.255.0"_s);
        // An existing target keeps its rw-r----- flags, masked as in
        // replacingAFileKeepsItsPermissions.
        if (targetExists)
            QCOMPARE(QFile::permissions(folder.filePath(target)) & 0x7077, permissions & 0x7077);
        QCOMPARE(entries(folder.path()), before);
        // data must hold only the target, "data/real.xlsx" giving "real.xlsx", or nothing when the
        // target lies beside the links.
        const QStringList inData = target.startsWith(u"data/"_s) ? QStringList{target.mid(5)} : QStringList();
        QCOMPARE(entries(folder.filePath(u"data"_s)), inData);
    }

    // A save replaces a regular file or makes a new one, nothing else: a name that is, or
    // links to, a FIFO, a device or a folder is refused, and so is a link that a shared
    // sticky folder holds for someone else or that leads to a free name in such a folder.
    void onlyRegularFilesAreReplaced_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reasonPart");
        QTest::addColumn<bool>("asNobody"); // saved by a process without root's rights
        for (const char *suffix : Suffixes) {
            const QString s = QString::fromLatin1(suffix);
            QTest::addRow("link to a FIFO%s", suffix) << s << u"fifo link"_s << u"是命名管道"_s << false;
            QTest::addRow("a FIFO itself%s", suffix) << s << u"fifo"_s << u"是命名管道"_s << false;
            // Its other name would keep the old content.
            QTest::addRow("a file with two names%s", suffix) << s << u"hard link"_s << u"硬链接"_s << false;
            QTest::addRow("link to a folder%s", suffix) << s << u"folder link"_s << u"是文件夹"_s << false;
            // Saved without root's rights, so that a fault could never replace the device.
            QTest::addRow("link to /dev/null%s", suffix) << s << u"device link"_s << u"是设备"_s << true;
            QTest::addRow("link to a free name in a sticky folder%s", suffix)
                << s << u"dangling into sticky"_s << u"还不存在"_s << false;
            QTest::addRow("someone else's link in a sticky folder%s", suffix)
                << s << u"foreign link in sticky"_s << u"属于他人的符号链接"_s << true;
            QTest::addRow("own link in a sticky folder%s", suffix)
                << s << u"own link in sticky"_s << QString() << true;
        }
    }

    void onlyRegularFilesAreReplaced()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, kind);
        QFETCH(QString, reasonPart);
        QFETCH(bool, asNobody);
        constexpr uid_t NobodyId = 65534;
        constexpr uid_t SomeoneElseId = 4242;
        // The sticky-folder link rows need lchown to another user, which only root may do.
        if (kind.contains(u"sticky"_s) && kind.contains(u"link in"_s) && ::geteuid() != 0)
            QSKIP("links of other users can only be made as root");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString top = folder.path();
        // Mode 0705: others, nobody included, may enter and read the top folder but not write in
        // it.
        QVERIFY(QFile::setPermissions(top, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadOther | QFile::ExeOther));
        const QString shared = folder.filePath(u"shared"_s);
        QVERIFY(QDir(top).mkdir(u"data"_s) && QDir(top).mkdir(u"shared"_s));
        // shared is world-writable with the sticky bit, 01777, so only an entry's owner may remove
        // or rename it.
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        // A file the saving process may replace: nobody's own when nobody saves.
        const QString data = folder.filePath(u"data"_s);
        const QString real = data + u"/real"_s + suffix;
        QVERIFY(writeFile(real, "an older list"));
        // When the child saves as nobody, it must own data and real to be allowed to replace real.
        if (asNobody && ::geteuid() == 0) {
            QCOMPARE(::chown(QFile::encodeName(data).constData(), NobodyId, NobodyId), 0);
            QCOMPARE(::chown(QFile::encodeName(real).constData(), NobodyId, NobodyId), 0);
        }
        const auto link = [](const QString &target, const QString &name) {
            return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()) == 0;
        };
        QString fileName = folder.filePath(u"list"_s + suffix);
        QString untouched; // what must still be there as it was
        // Each kind sets fileName, the name saved under, and untouched, the object whose inode and
        // mode must not change.
        if (kind == u"fifo link" || kind == u"fifo") {
            untouched = data + u"/pipe"_s;
            QCOMPARE(::mkfifo(QFile::encodeName(untouched).constData(), 0666), 0);
            // "fifo" saves under the FIFO itself, "fifo link" under a link to it.
            if (kind == u"fifo")
                fileName = untouched;
            else
                QVERIFY(link(untouched, fileName));
        } else if (kind == u"hard link") {
            // fileName becomes a second hard name of real, so real has two names.
            QCOMPARE(::link(QFile::encodeName(real).constData(), QFile::encodeName(fileName).constData()), 0);
        } else if (kind == u"folder link") {
            untouched = data;
            QVERIFY(link(data, fileName));
        } else if (kind == u"device link") {
            untouched = u"/dev/null"_s;
            QVERIFY(link(untouched, fileName));
        } else if (kind == u"dangling into sticky") {
            // The link leads to a name in the sticky folder that does not exist yet.
            QVERIFY(link(shared + u"/new"_s + suffix, fileName));
        } else {
            // The link lies in the sticky folder, which belongs to root.
            fileName = shared + u"/list"_s + suffix;
            QVERIFY(link(real, fileName));
            // The saving process, nobody, owns the link in the "own" case; 4242 owns it otherwise.
            const uid_t owner = kind == u"own link in sticky" ? NobodyId : SomeoneElseId;
            QCOMPARE(::lchown(QFile::encodeName(fileName).constData(), owner, owner), 0);
        }
        // lstat looks at the object itself rather than following links, so before and after
        // describe the FIFO, folder or device node.
        struct stat before = {};
        if (!untouched.isEmpty())
            QCOMPARE(::lstat(QFile::encodeName(untouched).constData(), &before), 0);
        // Listings of the three folders, to show that a refused save adds or removes nothing
        // anywhere.
        const QList<QStringList> entriesBefore = {entries(top), entries(data), entries(shared)};

        std::optional<QString> failure;
        if (asNobody && ::geteuid() == 0) {
            QProcess child;
            // The child saves without root's rights; exit code 0 means saved, and any other code
            // makes its standard output the failure text.
            child.start(QStringLiteral(QUENVO_SAVE_CHILD), {fileName, u"10"_s, u"--as-nobody"_s});
            QVERIFY(child.waitForFinished(60000));
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            if (child.exitCode() != 0)
                failure = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        } else {
            failure = savedOrWhyNot(fileName, cellRowsSheet(Table().header().device(1).rows));
        }

        // No reason expected: the save went through the own link in the sticky folder, and real
        // must now read as a workbook.
        if (reasonPart.isEmpty()) {
            QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
            const ReadBack sheet = readBack(real);
            QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
            return;
        }
        QVERIFY(failure);
        QVERIFY2(failure->contains(reasonPart), qPrintable(*failure));
        QCOMPARE((QList<QStringList>{entries(top), entries(data), entries(shared)}), entriesBefore);
        QCOMPARE(readFile(real), QByteArray("an older list"));
        if (!untouched.isEmpty()) {
            struct stat after = {};
            QCOMPARE(::lstat(QFile::encodeName(untouched).constData(), &after), 0);
            // Same inode and mode: the object was neither replaced nor changed.
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_mode, before.st_mode);
        }
    }

    // A file root saves over stays its owner's, with its group and permissions.
    void replacedFileKeepsItsOwner()
    {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (const char *suffix : Suffixes) {
            const QString fileName = folder.filePath(u"list"_s + QString::fromLatin1(suffix));
            QVERIFY(writeFile(fileName, "an older list"));
            const QByteArray name = QFile::encodeName(fileName);
            // Owner 4242, group 4343 and mode 0640 are set so that each can be seen to survive the
            // save.
            QCOMPARE(::chown(name.constData(), 4242, 4343), 0);
            QCOMPARE(::chmod(name.constData(), 0640), 0);
            const std::optional<QString> failure =
                savedOrWhyNot(fileName, cellRowsSheet(Table().header().device(1).rows));
            QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
            struct stat status = {};
            QCOMPARE(::stat(name.constData(), &status), 0);
            QCOMPARE(status.st_uid, uid_t(4242));
            QCOMPARE(status.st_gid, gid_t(4343));
            // 07777 keeps the permission bits with setuid, setgid and sticky, dropping the
            // file-type bits.
            QCOMPARE(status.st_mode & 07777, mode_t(0640));
            // The content must have changed, so the file was indeed replaced.
            QVERIFY(readFile(fileName) != QByteArray("an older list"));
        }
    }

    // A save killed half-way leaves no file behind, and the old file as it was.
    void killedSaveLeavesNoFile_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QStringList>("childOptions");
        QTest::addColumn<int>("signal");
        for (const char *suffix : Suffixes) {
            // A 65536-byte file size limit makes the child's writes past it raise SIGXFSZ, which
            // kills it by default.
            QTest::addRow("killed mid-write%s", suffix)
                << QString::fromLatin1(suffix) << QStringList{u"--file-size-limit"_s, u"65536"_s}
                << int(SIGXFSZ);
            // --kill-at-row 15000 ends the child with SIGKILL while it reads the rows.
            QTest::addRow("killed while reading the rows%s", suffix)
                << QString::fromLatin1(suffix) << QStringList{u"--kill-at-row"_s, u"15000"_s} << int(SIGKILL);
        }
    }

    void killedSaveLeavesNoFile()
    {
        QFETCH(QString, suffix);
        QFETCH(QStringList, childOptions);
        QFETCH(int, signal);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString fileName = folder.filePath(u"list"_s + suffix);
        QVERIFY(writeFile(fileName, "an older list"));
        const QStringList before = entries(folder.path());

        QProcess child;
        child.start(QStringLiteral(QUENVO_SAVE_CHILD), QStringList{fileName, u"20000"_s} + childOptions);
        QVERIFY(child.waitForFinished(60000));
        // A crashed child reports the killing signal as its exit code, which must match the row's
        // signal.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(child.exitCode(), signal);
        // The folder must list exactly what it did before, so no temporary is left behind.
        QCOMPARE(entries(folder.path()), before);
        QCOMPARE(readFile(fileName), QByteArray("an older list"));

        // A later save in the same folder must succeed and still leave nothing beside the list.
        QVERIFY(!savedOrWhyNot(fileName, cellRowsSheet(Table().header().device(1).rows)));
        QCOMPARE(entries(folder.path()), before);
    }

    // What a save killed where the system has no unnamed files leaves is removed by the
    // next save in the folder; nothing else is.
    void staleTemporariesAreRemoved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // file, locked file, link or folder
        QTest::addColumn<bool>("removed");
        // Only this row is removed: a regular, unlocked file named by a dot, "quenvo-", eight
        // lower-case hex digits and ".tmp". Each other row breaks one of these.
        QTest::newRow("left by a killed save") << u".quenvo-0123abcd.tmp"_s << u"file"_s << true;
        QTest::newRow("being written by a live save")
            << u".quenvo-0123abcd.tmp"_s << u"locked file"_s << false;
        QTest::newRow("a symbolic link") << u".quenvo-0123abcd.tmp"_s << u"link"_s << false;
        QTest::newRow("a folder") << u".quenvo-0123abcd.tmp"_s << u"folder"_s << false;
        QTest::newRow("upper-case digits") << u".quenvo-0123ABCD.tmp"_s << u"file"_s << false;
        QTest::newRow("seven digits") << u".quenvo-0123abc.tmp"_s << u"file"_s << false;
        QTest::newRow("not hidden") << u"quenvo-0123abcd.tmp"_s << u"file"_s << false;
    }

    void staleTemporariesAreRemoved()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(name);
        int lockedDescriptor = -1;
        if (kind == u"folder") {
            QVERIFY(QDir(folder.path()).mkdir(name));
        } else if (kind == u"link") {
            QVERIFY(writeFile(folder.filePath(u"kept"_s), "kept"));
            QVERIFY(QFile::link(folder.filePath(u"kept"_s), path));
        } else {
            QVERIFY(writeFile(path, "half a list"));
        }
        if (kind == u"locked file") {
            // The test holds an exclusive flock on the file, as a live save would; unlock closes
            // the descriptor, and so releases the lock, when it goes out of scope.
            lockedDescriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(lockedDescriptor >= 0 && ::flock(lockedDescriptor, LOCK_EX) == 0);
        }
        auto unlock = qScopeGuard([lockedDescriptor] {
            if (lockedDescriptor >= 0)
                ::close(lockedDescriptor);
        });

        // A name that must stay must survive both saves; one to be removed is already gone after
        // the first.
        for (const char *suffix : Suffixes) {
            const QString fileName = folder.filePath(u"list"_s + QString::fromLatin1(suffix));
            QVERIFY(!savedOrWhyNot(fileName, cellRowsSheet(Table().header().device(1).rows)));
            QCOMPARE(entries(folder.path()).contains(name), !removed);
        }
    }

    void unwritableFolderLeavesTheFileAsItWas_data() { addSuffixRows(); }

    // Root may write anywhere, so as root the save runs in a process without its rights.
    void unwritableFolderLeavesTheFileAsItWas()
    {
        QFETCH(QString, suffix);
        QTemporaryDir top;
        QVERIFY(top.isValid());
        const QString folder = top.filePath(u"locked"_s);
        QVERIFY(QDir(top.path()).mkdir(u"locked"_s));
        const QString fileName = folder + u"/list"_s + suffix;
        QVERIFY(writeFile(fileName, "an older list"));
        const QFile::Permissions readAndEnter = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        // top stays writable by its owner so QTemporaryDir can clean up; only locked is made
        // read-and-enter for all.
        QVERIFY(QFile::setPermissions(top.path(), readAndEnter | QFile::WriteOwner));
        QVERIFY(QFile::setPermissions(folder, readAndEnter));
        // Gives locked its write right back on leaving, so the temporary folder can be deleted.
        auto restore = qScopeGuard([&] { QFile::setPermissions(folder, readAndEnter | QFile::WriteOwner); });

        std::optional<QString> failure;
        // Root is not stopped by the folder's mode, so the save runs in the child as nobody, which
        // must exit with 1 and print the failure.
        if (::geteuid() == 0) {
            QProcess child;
            child.start(QStringLiteral(QUENVO_SAVE_CHILD), {fileName, u"10"_s, u"--as-nobody"_s});
            QVERIFY(child.waitForFinished(60000));
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(child.exitCode(), 1);
            failure = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        } else {
            failure = savedOrWhyNot(fileName, cellRowsSheet(Table().header().device(1).rows));
        }
        QVERIFY(failure);
        // The message must be the CannotCreateFile text naming the locked folder.
        QVERIFY2(failure->startsWith(u"无法在文件夹“%1”中创建文件："_s.arg(folder)), qPrintable(*failure));
        // locked must hold just the old file.
        QCOMPARE(entries(folder), QStringList{u"list"_s + suffix});
        QCOMPARE(readFile(fileName), QByteArray("an older list"));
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
        // 2000 devices with names that vary per device, far more than the 16 KiB limit lets the
        // save write.
        for (int number = 1; number <= 2000; ++number)
            table.device(number, u"楼显 %1"_s.arg(number * 7919));

        std::optional<QString> failure;
        {
            // The limit holds only inside this block, so the checks and readFile below run without
            // it.
            const FileSizeLimit limit(16 * 1024);
            failure = savedOrWhyNot(fileName, cellRowsSheet(table.rows));
        }
        QVERIFY(failure);
        QVERIFY(!failure->isEmpty());
        // Files only, hidden included: no temporary may remain beside the list.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"list"_s + suffix});
        QCOMPARE(readFile(fileName), QByteArray("an older list"));
    }

    // A disk that fills up while the .xlsx package is zipped: the message gives the
    // system's reason, and the old file stays. The small disk is a tmpfs mounted in a
    // mount namespace of the save's own, which vanishes with it.
    void fullDiskNamesTheReason()
    {
        // Mounting needs root, and unshare gives the save a mount namespace of its own.
        if (::geteuid() != 0 || QStandardPaths::findExecutable(u"unshare"_s).isEmpty())
            QSKIP("a small disk of its own needs root and unshare");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The script mounts a 64 KiB tmpfs over the folder or exits with 3, writes the old list
        // and runs the save child. It then prints the child's exit status, the list's content and
        // the folder's entries, hidden ones included.
        const QString script = uR"(mount -t tmpfs -o size=64k tmpfs "$1" || exit 3
printf 'an older list' >"$1/list.xlsx"
"$2" "$1/list.xlsx" 20000
echo "exit $?"
cat "$1/list.xlsx"; echo
ls -A "$1")"_s;
        QProcess save;
        // --propagation private keeps the tmpfs mount from reaching the rest of the system; "sh"
        // becomes $0, the folder $1 and the child's path $2.
        save.start(u"unshare"_s, {u"--mount"_s, u"--propagation"_s, u"private"_s, u"sh"_s, u"-c"_s, script,
                                  u"sh"_s, folder.path(), QStringLiteral(QUENVO_SAVE_CHILD)});
        QVERIFY(save.waitForFinished(60000));
        // Exit 3 comes only from a failed mount.
        if (save.exitCode() == 3)
            QSKIP("no tmpfs can be mounted here");
        const QStringList lines = QString::fromUtf8(save.readAllStandardOutput()).trimmed().split(u'\n');
        // Four lines are expected: the xlsx failure text with the system's ENOSPC message, the
        // child's exit status 1, the old content, and list.xlsx as the only entry.
        QCOMPARE(lines, (QStringList{u"无法写入 xlsx 文件：%1"_s.arg(
                                         QString::fromStdString(std::generic_category().message(ENOSPC))),
                                     u"exit 1"_s, u"an older list"_s, u"list.xlsx"_s}));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestWorkbook)
#include "test_workbook.moc"
