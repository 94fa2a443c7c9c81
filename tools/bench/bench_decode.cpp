// The time one search reply takes from datagram to row cells: the header, code page 936
// decoding, JSON parsing and encoding the texts back, per datagram, as percentiles. The
// baseline, measured in the same run, does the same with a converter constructed for
// every conversion, as a reader written without care for speed would.
//
//   bench_decode [REPLIES]     100000 unless told
#include "devicelink/deviceframe.h"
#include "devicelink/jsonreader.h"
#include "devicelist/devicerow.h"
#include "percentile.h"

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

// Replies like the ones displays send, about 250 bytes, every one a little different;
// every fourth carries its name as \u escapes.
std::vector<QByteArray> sampleReplies(int count)
{
    std::vector<QByteArray> replies;
    replies.reserve(count);
    QStringEncoder gbk("GBK");
    for (int i = 0; i < count; ++i) {
        const QString name =
            u"%1号楼东侧乘客电梯%2层楼层显示器（主控制柜旁）"_s.arg(i / 40 + 1).arg(i % 40 + 1);
        QString json =
            uR"({"CMD":"ReSearch","DevInfo":{"DevName":"%1","DevIP":"10.%2.%3.%4","GATE":"10.0.0.1",)"
            uR"("DHCP":"%5","DevType":"FD-300A-LCD-10.4","DevMGW":"255.0.0.0"}})"_s.arg(name)
                .arg((i >> 16) & 255)
                .arg((i >> 8) & 255)
                .arg(i & 255)
                .arg(i % 2);
        if (i % 4 == 0) {
            QString escaped;
            for (const QChar c : name)
                escaped += c.unicode() < 0x80 ? QString(c) : u"\\u%1"_s.arg(c.unicode(), 4, 16, QChar(u'0'));
            json.replace(name, escaped);
        }
        const QByteArray mac = QByteArray("\x00\x1A\x2B", 3) + char(i >> 16) + char(i >> 8) + char(i);
        replies.push_back(buildDeviceFrame(mac, QByteArray(gbk.encode(json))));
    }
    return replies;
}

// The same steps with a new converter for each conversion.
std::optional<DeviceRowCells> readWithFreshConverters(QByteArrayView datagram)
{
    const auto encode = [](const QString &text) { return QByteArray(QStringEncoder("GBK").encode(text)); };
    const std::optional<JsonValue> reply =
        parseFirstJsonValue(QString(QStringDecoder("GBK").decode(DeviceFrame::payload(datagram))));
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
    cells[MacTextColumn] = macText(mac);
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

    // A first pass warms caches and converters for both, so neither pays for start-up.
    measure(replies, readDeviceRow);
    measure(replies, readWithFreshConverters);
    const Percentiles ours = measure(replies, readDeviceRow);
    const Percentiles fresh = measure(replies, readWithFreshConverters);
    const Percentiles machine = pureLoopLike(ours.p50, count);

    QTextStream out(stdout);
    out << count << " search replies of " << bytes / count
        << " bytes on average, each timed from datagram to row cells.\n"
        << "baseline: the same steps with a converter constructed for every conversion.\n"
        << "pure loop: arithmetic alone with the same median, the machine's own tail at that length.\n\n";
    out << qSetFieldWidth(28) << Qt::left << "reader" << qSetFieldWidth(12) << Qt::right << "p50"
        << "p99"
        << "max" << qSetFieldWidth(0) << Qt::endl;
    const auto line = [&](const QString &name, const Percentiles &p) {
        out << qSetFieldWidth(28) << Qt::left << name << qSetFieldWidth(12) << Qt::right
            << QString::number(p.p50, 'f', 2) + u" µs"_s << QString::number(p.p99, 'f', 2) + u" µs"_s
            << QString::number(p.max, 'f', 1) + u" µs"_s << qSetFieldWidth(0) << Qt::endl;
    };
    line(u"readDeviceRow"_s, ours);
    line(u"fresh converters"_s, fresh);
    line(u"pure loop, same median"_s, machine);
    out << "ratio fresh/ours: p50 " << QString::number(fresh.p50 / ours.p50, 'f', 1) << "x, p99 "
        << QString::number(fresh.p99 / ours.p99, 'f', 1) << "x" << Qt::endl;
    return 0;
}
