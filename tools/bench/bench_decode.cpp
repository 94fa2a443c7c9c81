// The time one search reply takes from datagram to row cells: the header, code page 936
// decoding, JSON parsing and encoding the texts back, per datagram, as percentiles. The
// baseline, measured in the same run, takes the same steps as a plain reader would, with
// one converter each way kept for every reply. Both must give the same cells for every
// reply, or the benchmark fails.
//
//   bench_decode [REPLIES]     100000 unless told
#include "devicelink/deviceframe.h"
#include "devicelink/jsonreader.h"
#include "devicelist/devicerow.h"
#include "figure.h"
#include "ipaddress/macaddress.h"
#include "percentile.h"
#include "samplereplies.h"
#include "spread.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Runs = 5;

// The same steps as a plain reader takes them: the whole payload through one code page
// 936 decoder kept for every reply, every text back through one encoder.
std::optional<DeviceRowCells> readWithOneConverter(QByteArrayView datagram)
{
    static QStringDecoder decoder("GBK");
    static QStringEncoder encoder("GBK");
    const auto encode = [](const QString &text) { return QByteArray(encoder.encode(text)); };
    const std::optional<JsonValue> reply =
        parseFirstJsonValue(QString(decoder.decode(DeviceFrame::payload(datagram))));
    if (!reply)
        return std::nullopt;
    const JsonValue *command = jsonMember(*reply, "CMD");
    if (!command || encode(jsonValueText(*command)).compare("ReSearch", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const JsonValue *info = jsonMember(*reply, "DevInfo");
    const auto member = [&](const char *name) {
        const JsonValue *value = info ? jsonMember(*info, name) : nullptr;
        return value ? encode(jsonValueText(*value)) : QByteArray();
    };
    DeviceRowCells cells;
    const QByteArrayView mac = DeviceFrame::macBytes(datagram);
    cells[NameColumn] = member("DevName");
    cells[IpColumn] = member("DevIP");
    cells[MacTextColumn] = MacAddress(mac).text();
    cells[GatewayColumn] = member("GATE");
    cells[DhcpColumn] = encode(member("DHCP") == "1" ? u"开启"_s : u"关闭"_s);
    cells[ModelColumn] = member("DevType");
    cells[MacBytesColumn] = mac.toByteArray();
    cells[MaskColumn] = member("DevMGW");
    return cells;
}

struct Percentiles
{
    double p50;
    double p99;
    double max;
};

Percentiles percentiles(std::vector<double> &micros)
{
    std::sort(micros.begin(), micros.end());
    return {nearestRankPercentile(micros, 50), nearestRankPercentile(micros, 99), micros.back()};
}

template <typename Read> Percentiles measure(const std::vector<QByteArray> &replies, Read read)
{
    std::vector<double> micros;
    micros.reserve(replies.size());
    for (const QByteArray &datagram : replies) {
        const Clock::time_point start = Clock::now();
        const std::optional<DeviceRowCells> cells = read(datagram);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (!cells)
            std::abort(); // every sample is a search reply
    }
    return percentiles(micros);
}

// The machine's own share of the tail: a loop of plain arithmetic, no memory and no
// system calls, timed the same way. Whatever lengthens its slowest runs (interrupts, the
// hypervisor) lengthens a reply's the same.
Percentiles pureLoop(int samples, int steps)
{
    volatile double value = 1;
    std::vector<double> micros;
    micros.reserve(samples);
    for (int i = 0; i < samples; ++i) {
        const Clock::time_point start = Clock::now();
        for (int step = 0; step < steps; ++step)
            value = value * 1.0000001 + 1e-9;
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return percentiles(micros);
}

// A pure loop whose median matches `median`.
Percentiles pureLoopLike(double median, int samples)
{
    constexpr int ProbeSteps = 1000;
    const double probe = pureLoop(1000, ProbeSteps).p50;
    return pureLoop(samples, std::max(1, int(ProbeSteps * median / probe)));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int count = 100000;
    if (app.arguments().size() > 1) {
        bool ok = false;
        count = app.arguments().at(1).toInt(&ok);
        if (!ok || count <= 0) {
            std::fprintf(stderr, "usage: bench_decode [REPLIES]\n");
            return 2;
        }
    }
    const std::vector<QByteArray> replies = sampleReplies(count);
    qsizetype bytes = 0;
    for (const QByteArray &reply : replies)
        bytes += reply.size();

    for (const QByteArray &reply : replies) {
        if (readDeviceRow(reply) != readWithOneConverter(reply)) {
            std::fprintf(stderr, "readDeviceRow and the plain reader disagree on a reply\n");
            return 1;
        }
    }

    // A first pass warms caches and converters for both, so neither pays for start-up.
    measure(replies, readDeviceRow);
    measure(replies, readWithOneConverter);
    std::vector<double> figures[7];
    for (int run = 0; run < Runs; ++run) {
        const Percentiles ours = measure(replies, readDeviceRow);
        const Percentiles plain = measure(replies, readWithOneConverter);
        const Percentiles machine = pureLoopLike(ours.p50, count);
        const double values[7] = {ours.p50,    ours.p99,    plain.p50,           plain.p99,
                                  machine.p50, machine.p99, plain.p50 / ours.p50};
        for (int i = 0; i < 7; ++i)
            figures[i].push_back(values[i]);
    }

    QTextStream out(stdout);
    out << count << " search replies of " << bytes / count
        << " bytes on average, each timed from datagram to row cells; " << Runs << " runs,\n"
        << "every figure as min / median / max over the runs.\n"
        << "plain reader: the same steps with one code page 936 converter each way, kept.\n"
        << "pure loop: arithmetic alone with the same median, the machine's own tail at that length.\n\n";
    out << qSetFieldWidth(28) << Qt::left << "reader" << qSetFieldWidth(26) << Qt::right << "p50 µs"
        << "p99 µs" << qSetFieldWidth(0) << Qt::endl;
    const auto line = [&](const QString &name, int first) {
        out << qSetFieldWidth(28) << Qt::left << name << qSetFieldWidth(26) << Qt::right
            << spreadText(spreadOf(figures[first]), 2) << spreadText(spreadOf(figures[first + 1]), 2)
            << qSetFieldWidth(0) << Qt::endl;
    };
    line(u"readDeviceRow"_s, 0);
    line(u"plain reader, one converter"_s, 2);
    line(u"pure loop, same median"_s, 4);
    out << "p50 ratio plain/ours: " << spreadText(spreadOf(figures[6]), 2) << Qt::endl;
    std::vector<double> oursToPlain;
    for (const double ratio : figures[6])
        oursToPlain.push_back(1 / ratio);
    printFigure(out,
                {u"One reply, datagram to row cells, p50"_s, spreadText(spreadOf(figures[0]), 2) + u" µs"_s,
                 u"plain reader, one converter kept: "_s + spreadText(spreadOf(figures[2]), 2) + u" µs"_s,
                 ratioText(spreadOf(oursToPlain)), u"-"_s});
    return 0;
}
