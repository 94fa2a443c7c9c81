// Measures how long saving the device table takes and how much memory it needs, for tables
// of 10,000 and 100,000 listed devices in both formats, against openpyxl writing the same
// cells in the same run. Every case runs in a process of its own, so that its peak memory
// is its own.
//
//   bench_export [DEVICES ...]              the report; 10000 100000 unless told
//   bench_export --export xlsx|xls N FILE   one case: prints its figures, or the refusal
//   bench_export --cells N FILE             writes the cells of the block for the baseline
#include "export/saveworkbook.h"
#include "export/workbookcontent.h"
#include "export/xlsworkbook.h"
#include "sampletable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <cstdio>
#include <optional>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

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

qint64 peakKib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int exportCase(const QString &format, int devices, const QString &fileName)
{
    const std::vector<DeviceRowCells> rows = sampleTable(devices);
    const qint64 base = residentKib();
    QElapsedTimer timer;
    timer.start();
    const std::optional<QString> failure =
        saveTableAsWorkbook(fileName + u'.' + format, workbookRowsOf(rows));
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (failure) {
        std::printf("refused %s\n", qPrintable(*failure));
        return 0;
    }
    std::printf("seconds %.6f base_kib %lld peak_kib %lld\n", seconds, base, peakKib());
    return 0;
}

int writeCells(int devices, const QString &fileName)
{
    const std::vector<DeviceRowCells> rows = sampleTable(devices);
    QJsonArray block;
    for (const DeviceRowCells &row : rows) {
        QJsonArray cells;
        for (int column = 0; column < DeviceColumnCount; ++column)
            cells.append(workbookCellText(row, column));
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
    qint64 baseKib = 0;
    qint64 peakKib = 0;
    QString refusal;
};

// Runs one case and reads the line it prints.
std::optional<Figures> runOnce(const QString &program, const QStringList &arguments)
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
        else if (words[i] == u"base_kib")
            figures.baseKib = words[i + 1].toLongLong();
        else if (words[i] == u"peak_kib")
            figures.peakKib = words[i + 1].toLongLong();
    }
    return figures;
}

// The best time of a few runs: other work on the machine only ever adds time.
constexpr int Runs = 5;

std::optional<Figures> run(const QString &program, const QStringList &arguments)
{
    std::optional<Figures> best;
    for (int i = 0; i < Runs; ++i) {
        const std::optional<Figures> figures = runOnce(program, arguments);
        if (!figures || !figures->refusal.isEmpty())
            return figures;
        if (!best || figures->seconds < best->seconds)
            best = figures;
    }
    return best;
}

double mib(qint64 kib)
{
    return kib / 1024.0;
}

class Report final
{
public:
    Report() : m_out(stdout) {}

    void header()
    {
        m_out << "Each case runs " << Runs << " times, each in a process of its own; the best time counts.\n"
              << "seconds: the export alone. base: memory held with the table built (for openpyxl: the\n"
                 "cells loaded). peak: the process's highest. extra: peak - base.\n"
                 "ratio: openpyxl's seconds (write-only mode / plain mode) / this writer's.\n\n";
        m_out << qSetFieldWidth(8) << Qt::right << "devices" << qSetFieldWidth(0) << "  "
              << qSetFieldWidth(28) << Qt::left << "writer" << qSetFieldWidth(10) << Qt::right << "seconds"
              << "base MiB"
              << "peak MiB"
              << "extra MiB" << qSetFieldWidth(16) << "ratio" << qSetFieldWidth(0) << Qt::endl;
    }

    void row(int devices, const QString &writer, const Figures &figures, const QString &ratio = u"-"_s)
    {
        m_out << qSetFieldWidth(8) << Qt::right << devices << qSetFieldWidth(0) << "  " << qSetFieldWidth(28)
              << Qt::left << writer << qSetFieldWidth(10) << Qt::right
              << QString::number(figures.seconds, 'f', 3) << QString::number(mib(figures.baseKib), 'f', 1)
              << QString::number(mib(figures.peakKib), 'f', 1)
              << QString::number(mib(figures.peakKib - figures.baseKib), 'f', 1) << qSetFieldWidth(16)
              << ratio << qSetFieldWidth(0) << Qt::endl;
    }

    void line(const QString &text) { m_out << text << Qt::endl; }

private:
    QTextStream m_out;
};

QString ratios(const Figures &writeOnly, const Figures &plain, const Figures &figures)
{
    return QString::number(writeOnly.seconds / figures.seconds, 'f', 1) + u" / "_s +
           QString::number(plain.seconds / figures.seconds, 'f', 1);
}

int report(const QList<int> &deviceCounts)
{
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const QString table = folder.filePath(u"table"_s);
    Report out;
    out.header();

    for (const int devices : deviceCounts) {
        const QString cells = folder.filePath(u"cells.json"_s);
        if (!runOnce(self, {u"--cells"_s, QString::number(devices), cells})) {
            out.line(u"could not write the cells for %1 devices"_s.arg(devices));
            return 1;
        }
        Figures openpyxl[2];
        const QString modes[2] = {u"write-only"_s, u"plain"_s};
        for (int mode = 0; mode < 2; ++mode) {
            const std::optional<Figures> figures =
                run(QStringLiteral(QUENVO_PYTHON), {QStringLiteral(QUENVO_BENCH_DIR "/openpyxl_baseline.py"),
                                                    modes[mode], cells, folder.filePath(u"openpyxl.xlsx"_s)});
            if (!figures) {
                out.line(u"openpyxl failed for %1 devices"_s.arg(devices));
                return 1;
            }
            openpyxl[mode] = *figures;
            out.row(devices, u"openpyxl .xlsx, "_s + modes[mode], *figures);
        }

        for (const QString &format : {u"xlsx"_s, u"xls"_s}) {
            const QString writer = u"saveTableAsWorkbook ."_s + format;
            const std::optional<Figures> figures =
                run(self, {u"--export"_s, format, QString::number(devices), table});
            if (!figures) {
                out.line(u"%1 failed for %2 devices"_s.arg(writer).arg(devices));
                return 1;
            }
            if (figures->refusal.isEmpty()) {
                out.row(devices, writer, *figures, ratios(openpyxl[0], openpyxl[1], *figures));
                continue;
            }
            out.line(u"%1  %2 refused: %3"_s.arg(devices, 8).arg(writer, figures->refusal));
            // The longest table an .xls sheet holds instead, for its time and memory.
            const int largest = int(MaxXlsRows) - 1;
            if (const std::optional<Figures> longest =
                    run(self, {u"--export"_s, format, QString::number(largest), table});
                longest && longest->refusal.isEmpty())
                out.row(largest, writer, *longest);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() == 4 && arguments[0] == u"--export")
        return exportCase(arguments[1], arguments[2].toInt(), arguments[3]);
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
