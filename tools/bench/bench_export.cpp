// How long saving the device table takes and how much memory it adds, for tables of
// 10,000 and 100,000 listed devices (an .xls sheet holds at most 65,535, so .xls runs
// that instead of 100,000). Baselines in the same run: libxlsxwriter alone writing the same
// cells with the same options; a plain write (and fsync, as the save does) of the very
// bytes the save produced, the floor of any writer; openpyxl's write-only mode as a
// second reference. Every run is a process of its own, so that its peak memory is its
// own. Each written workbook is read back once with an independent reader (openpyxl,
// xlrd) and compared cell by cell; a file that does not read back fails the benchmark.
//
//   bench_export [DEVICES ...]                 the report; 10000 100000 unless told
//   bench_export --run WRITER N FILE [SOURCE]  one run: WRITER xlsx, xls, libxlsxwriter,
//                                              or plain (writes the bytes of SOURCE)
//   bench_export --cells N FILE                the cells as JSON, for openpyxl
#include "allocationcount.h"
#include "devicelist/devicerow.h"
#include "devicelist/devicetablemodel.h"
#include "devicelist/tablesheet.h"
#include "export/saveworkbook.h"
#include "export/xlsworkbook.h"
#include "figure.h"
#include "sampletable.h"
#include "spread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <map>
#include <optional>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

constexpr int Runs = 5;
constexpr int LongestXlsTable = int(MaxXlsRows) - 1;

// The text a sheet cell shows for a sample table's cell: the sample holds no control
// characters, so this is the code page 936 text, or the raw MAC as hexadecimal digits.
QString expectedCellText(const DeviceRowCells &row, int column)
{
    if (column == MacBytesColumn)
        return QString::fromLatin1(row[column].toHex().toUpper());
    QStringDecoder gbk("GBK");
    return gbk.decode(row[column]);
}

// The reply a sample row was listed from.
SearchReply replyOf(const DeviceRowCells &row)
{
    SearchReply reply;
    reply.setMac(row[MacBytesColumn]);
    reply.setName(row[NameColumn]);
    reply.setIp(row[IpColumn]);
    reply.setGateway(row[GatewayColumn]);
    reply.setModel(row[ModelColumn]);
    reply.setMask(row[MaskColumn]);
    reply.dhcp = row[DhcpColumn] == dhcpOnText();
    return reply;
}

// /proc files claim to be empty, so they are read whole rather than line by line.
qint64 residentKib()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).simplified().split(' ').value(0).toLongLong();
    }
    return 0;
}

qint64 peakResidentKib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// libxlsxwriter on its own, with the options the save uses, the texts already in UTF-8.
std::optional<QString> writeWithLibxlsxwriter(const QString &path, const std::vector<QByteArray> &utf8,
                                              double &seconds)
{
    QElapsedTimer timer;
    timer.start();
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet *sheet = workbook ? workbook_add_worksheet(workbook, nullptr) : nullptr;
    if (!sheet)
        return u"libxlsxwriter could not start a workbook"_s;
    for (std::size_t cell = 0; cell < utf8.size(); ++cell) {
        if (!utf8[cell].isEmpty())
            worksheet_write_string(sheet, lxw_row_t(cell / DeviceColumnCount),
                                   lxw_col_t(cell % DeviceColumnCount), utf8[cell].constData(), nullptr);
    }
    if (workbook_close(workbook) != LXW_NO_ERROR)
        return u"libxlsxwriter failed"_s;
    seconds = timer.nsecsElapsed() / 1e9;
    return std::nullopt;
}

// The floor: the same bytes written and made durable in one go.
std::optional<QString> writePlain(const QString &path, const QByteArray &bytes, double &seconds)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        ::fsync(file.handle()) != 0)
        return u"plain write failed"_s;
    file.close();
    seconds = timer.nsecsElapsed() / 1e9;
    return std::nullopt;
}

// One run in this process; prints its figures, or the refusal.
int runOnce(const QString &writer, int devices, const QString &fileName, const QString &source)
{
    const std::vector<DeviceRowCells> rows = sampleTable(devices);
    DeviceTableModel table;
    std::vector<QByteArray> utf8;
    QByteArray sourceBytes;
    if (writer == u"xlsx" || writer == u"xls") {
        table.startSearch();
        for (std::size_t row = 1; row < rows.size(); ++row)
            table.listDevice(replyOf(rows[row]));
        table.showListedRows();
    } else if (writer == u"libxlsxwriter") {
        for (const DeviceRowCells &row : rows) {
            for (int column = 0; column < DeviceColumnCount; ++column)
                utf8.push_back(expectedCellText(row, column).toUtf8());
        }
    } else if (writer == u"plain") {
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        sourceBytes = file.readAll();
    }
    const qint64 base = residentKib();
    const qint64 heapBase = allocationCounts().liveBytes;
    restartPeakLiveBytes();
    double seconds = 0;
    std::optional<QString> failure;
    if (writer == u"libxlsxwriter") {
        failure = writeWithLibxlsxwriter(fileName, utf8, seconds);
    } else if (writer == u"plain") {
        failure = writePlain(fileName, sourceBytes, seconds);
    } else {
        // Saved from the table as 保存为Excel saves it.
        QElapsedTimer timer;
        timer.start();
        const SaveOutcome saved = saveTableAsWorkbook(fileName, tableSheet(table));
        if (!saved)
            failure = saveFailureText(saved.failure());
        seconds = timer.nsecsElapsed() / 1e9;
    }
    if (failure) {
        std::printf("refused %s\n", qPrintable(*failure));
        return 0;
    }
    std::printf("seconds %.6f extra_kib %lld heap_kib %lld\n", seconds, peakResidentKib() - base,
                (allocationCounts().peakLiveBytes - heapBase) / 1024);
    return 0;
}

int writeCells(int devices, const QString &fileName)
{
    QJsonArray block;
    for (const DeviceRowCells &row : sampleTable(devices)) {
        QJsonArray cells;
        for (int column = 0; column < DeviceColumnCount; ++column)
            cells.append(expectedCellText(row, column));
        block.append(cells);
    }
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(block).toJson(QJsonDocument::Compact)) < 0)
        return 1;
    return 0;
}

struct Figures
{
    double seconds = 0;
    double extraMib = 0; // peak resident memory above what the process held before
    double heapMib = 0;  // peak heap above what was live before; 0 for openpyxl
    QString refusal;
};

std::optional<Figures> runProcess(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    const QString line = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    Figures figures;
    if (line.startsWith(u"refused "_s)) {
        figures.refusal = line.mid(8);
        return figures;
    }
    const QStringList words = line.split(u' ');
    for (qsizetype i = 0; i + 1 < words.size(); i += 2) {
        if (words[i] == u"seconds")
            figures.seconds = words[i + 1].toDouble();
        else if (words[i] == u"extra_kib")
            figures.extraMib = words[i + 1].toDouble() / 1024;
        else if (words[i] == u"heap_kib")
            figures.heapMib = words[i + 1].toDouble() / 1024;
        // openpyxl reports its base and peak instead
        else if (words[i] == u"base_kib")
            figures.extraMib -= words[i + 1].toDouble() / 1024;
        else if (words[i] == u"peak_kib")
            figures.extraMib += words[i + 1].toDouble() / 1024;
    }
    return figures;
}

// Empty when an independent reader finds every cell of the table in the workbook.
QString readBackFault(const QString &path, int devices)
{
    QProcess reader;
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reader.start(QStringLiteral(QUENVO_PYTHON), {QStringLiteral(QUENVO_READER), path});
    if (!reader.waitForFinished(-1) || reader.exitCode() != 0)
        return u"the reader could not read the file"_s;
    const QJsonObject cells = QJsonDocument::fromJson(reader.readAllStandardOutput())[u"cells"_s].toObject();
    const std::vector<DeviceRowCells> rows = sampleTable(devices);
    qsizetype expectedCells = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < DeviceColumnCount; ++column) {
            const QString expected = expectedCellText(rows[row], column);
            if (expected.isEmpty())
                continue;
            ++expectedCells;
            const QString address = QChar(u'A' + column) + QString::number(row + 1);
            if (cells[address].toString() != expected)
                return u"cell %1 reads \"%2\", not \"%3\""_s.arg(address, cells[address].toString(),
                                                                 expected);
        }
    }
    return cells.size() == expectedCells
               ? QString()
               : u"%1 cells read, %2 written"_s.arg(cells.size()).arg(expectedCells);
}

class Report final
{
public:
    Report() : m_out(stdout) {}

    void header()
    {
        m_out
            << "Each writer runs " << Runs
            << " times, each run a process of its own, the writers alternating. Figures as\n"
               "min / median / max over the runs. seconds: the write alone. +RSS MiB: the process's peak\n"
               "resident memory above what it held with the table built. +heap MiB: the peak of live heap\n"
               "blocks above the same point, counted by a wrapped malloc. ratio: this save / the writer of\n"
               "that line, per run. libxlsxwriter alone: the same cells, already UTF-8, same options.\n"
               "plain write: the bytes the save produced, written and fsynced in one go.\n";
    }

    void caseTitle(const QString &title)
    {
        m_out << "\n" << title << Qt::endl;
        line(u"writer"_s, {u"seconds"_s, u"+RSS MiB"_s, u"+heap MiB"_s, u"save / this"_s});
    }

    void figures(const QString &writer, const std::vector<Figures> &runs, const std::vector<Figures> &ours)
    {
        std::vector<double> seconds, extra, heap, ratio;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            seconds.push_back(runs[i].seconds);
            extra.push_back(runs[i].extraMib);
            heap.push_back(runs[i].heapMib);
            ratio.push_back(ours[i].seconds / runs[i].seconds);
        }
        // The plain writer's peak comes from reading its source, before the write.
        const bool plain = writer.startsWith(u"plain");
        line(writer, {spreadText(spreadOf(seconds), 3), plain ? u"-"_s : spreadText(spreadOf(extra), 1),
                      writer.startsWith(u"openpyxl") ? u"-"_s : spreadText(spreadOf(heap), 1),
                      &runs == &ours ? u"-"_s : spreadText(spreadOf(ratio), 2)});
    }

    void text(const QString &text) { m_out << text << Qt::endl; }
    void figure(const Figure &figure) { printFigure(m_out, figure); }

private:
    void line(const QString &writer, const QStringList &cells)
    {
        m_out << qSetFieldWidth(26) << Qt::left << writer << Qt::right;
        for (const QString &cell : cells)
            m_out << qSetFieldWidth(26) << cell;
        m_out << qSetFieldWidth(0) << Qt::endl;
    }

    QTextStream m_out;
};

struct Writer
{
    QString name;
    QString program; // empty: this program
    QStringList arguments;
};

// The README's rows: the save against libxlsxwriter alone (.xlsx) or the plain write of
// its bytes (.xls), and the memory it adds.
void printFigures(Report &out, int devices, const QString &format, const QList<Writer> &writers,
                  std::map<QString, std::vector<Figures>> &runs)
{
    const std::vector<Figures> &ours = runs[writers.front().name];
    const QString baseline = format == u"xlsx" ? u"libxlsxwriter alone"_s : u"plain write, same bytes"_s;
    const std::vector<Figures> &floor = runs[baseline];
    std::vector<double> seconds, floorSeconds, ratio, heap;
    for (std::size_t run = 0; run < ours.size(); ++run) {
        seconds.push_back(ours[run].seconds);
        floorSeconds.push_back(floor[run].seconds);
        ratio.push_back(ours[run].seconds / floor[run].seconds);
        heap.push_back(ours[run].heapMib);
    }
    const double heapGoal = format == u"xlsx" ? 4 : 16;
    const Spread heapSpread = spreadOf(heap);
    // An .xlsx save is held to the library that writes it; an .xls save, our own writer
    // throughout, to what a technician waits for: a full sheet in under a third of a second.
    const bool xlsx = format == u"xlsx";
    const double goal = xlsx ? 1.25 : 0.3;
    const bool fastEnough = xlsx ? spreadOf(ratio).median <= goal : spreadOf(seconds).median <= goal;
    out.figure({u"Save %1 rows as .%2"_s.arg(devices).arg(format),
                spreadText(spreadOf(seconds), 3) + u" s, +"_s + spreadText(heapSpread, 1) + u" MiB heap"_s,
                baseline + u" "_s + spreadText(spreadOf(floorSeconds), 3) + u" s"_s,
                ratioText(spreadOf(ratio)),
                (xlsx ? u"≤ %1×"_s : u"≤ %1 s"_s).arg(goal) + u", ≤ %1 MiB"_s.arg(heapGoal),
                fastEnough && heapSpread.median <= heapGoal});
}

int report(const QList<int> &deviceCounts)
{
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    Report out;
    out.header();
    QStringList faults;

    for (const int requested : deviceCounts) {
        for (const QString &format : {u"xlsx"_s, u"xls"_s}) {
            const int devices = format == u"xls" ? std::min(requested, LongestXlsTable) : requested;
            const QString saved = folder.filePath(u"saved."_s + format);
            const QString cells = folder.filePath(u"cells.json"_s);
            const QString count = QString::number(devices);
            QList<Writer> writers = {
                {u"saveTableAsWorkbook ."_s + format, {}, {u"--run"_s, format, count, saved}}};
            if (format == u"xlsx") {
                if (!runProcess(self, {u"--cells"_s, count, cells})) {
                    out.text(u"could not write the cells of %1 devices"_s.arg(devices));
                    return 1;
                }
                writers.append({u"libxlsxwriter alone"_s,
                                {},
                                {u"--run"_s, u"libxlsxwriter"_s, count, folder.filePath(u"lib.xlsx"_s)}});
                writers.append({u"openpyxl write-only"_s,
                                QStringLiteral(QUENVO_PYTHON),
                                {QStringLiteral(QUENVO_BENCH_DIR "/openpyxl_baseline.py"), u"write-only"_s,
                                 cells, folder.filePath(u"openpyxl.xlsx"_s)}});
            }
            writers.append({u"plain write, same bytes"_s,
                            {},
                            {u"--run"_s, u"plain"_s, count, folder.filePath(u"plain"_s), saved}});

            std::map<QString, std::vector<Figures>> runs;
            for (int run = 0; run < Runs; ++run) {
                for (const Writer &writer : writers) {
                    const std::optional<Figures> figures =
                        runProcess(writer.program.isEmpty() ? self : writer.program, writer.arguments);
                    if (!figures || !figures->refusal.isEmpty()) {
                        out.text(u"%1 failed for %2 devices: %3"_s.arg(writer.name)
                                     .arg(devices)
                                     .arg(figures ? figures->refusal : u"no figures"_s));
                        return 1;
                    }
                    runs[writer.name].push_back(*figures);
                }
            }
            out.caseTitle(u"%1 devices, .%2"_s.arg(devices).arg(format));
            for (const Writer &writer : writers)
                out.figures(writer.name, runs[writer.name], runs[writers.front().name]);
            printFigures(out, devices, format, writers, runs);
            if (const QString fault = readBackFault(saved, devices); !fault.isEmpty())
                faults << u"%1 devices, .%2: %3"_s.arg(devices).arg(format, fault);
            else
                out.text(u"read back with an independent reader: every cell as written"_s);
        }
    }
    for (const QString &fault : faults)
        out.text(u"WRONG: "_s + fault);
    return faults.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() >= 4 && arguments[0] == u"--run")
        return runOnce(arguments[1], arguments[2].toInt(), arguments[3], arguments.value(4));
    if (arguments.size() == 3 && arguments[0] == u"--cells")
        return writeCells(arguments[1].toInt(), arguments[2]);

    QList<int> deviceCounts;
    for (const QString &argument : arguments) {
        bool ok = false;
        const int devices = argument.toInt(&ok);
        if (!ok || devices < 0) {
            std::fprintf(stderr, "usage: bench_export [DEVICES ...]\n");
            return 2;
        }
        deviceCounts << devices;
    }
    if (deviceCounts.isEmpty())
        deviceCounts = {10000, 100000};
    return report(deviceCounts);
}
