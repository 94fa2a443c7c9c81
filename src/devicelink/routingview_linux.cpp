#include "devicelink/routingview.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <bit>

namespace quenvo {

namespace {

// The kernel's own flags in /proc/net/route: the route is up; it rejects what it matches.
constexpr quint32 RouteUp = 0x0001;
constexpr quint32 RouteReject = 0x0200;

QList<QByteArray> fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Files under /proc report no size: read until the end.
    return file.readAll().split('\n');
}

int settingIn(const QString &path)
{
    const QList<QByteArray> lines = fileLines(path);
    return lines.isEmpty() ? 0 : lines.first().trimmed().toInt();
}

} // namespace

RoutingView systemRoutingView()
{
    RoutingView view;
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ..., addresses as the hex of
    // the address's bytes in network order read as one native number.
    const QList<QByteArray> lines = fileLines(QStringLiteral("/proc/net/route"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 8)
            continue;
        const quint32 flags = fields[3].toUInt(nullptr, 16);
        if (!(flags & RouteUp) || (flags & RouteReject))
            continue;
        const quint32 destination = qFromBigEndian(fields[1].toUInt(nullptr, 16));
        const quint32 mask = qFromBigEndian(fields[7].toUInt(nullptr, 16));
        view.routes.append({Ipv4Address{destination}, std::popcount(mask), fields[0]});
    }
    const QString conf = QStringLiteral("/proc/sys/net/ipv4/conf/");
    view.settings.all = settingIn(conf + QStringLiteral("all/rp_filter"));
    for (const QString &name : QDir(conf).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (name != u"all" && name != u"default")
            view.settings.perInterface.insert(name.toLocal8Bit(),
                                              settingIn(conf + name + QStringLiteral("/rp_filter")));
    }
    return view;
}

std::optional<quint64> reversePathDropCount()
{
    // Pairs of lines: "TcpExt: <names>" then "TcpExt: <values>".
    const QList<QByteArray> lines = fileLines(QStringLiteral("/proc/net/netstat"));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].startsWith("TcpExt:") || !lines[i + 1].startsWith("TcpExt:"))
            continue;
        const QList<QByteArray> names = lines[i].simplified().split(' ');
        const QList<QByteArray> values = lines[i + 1].simplified().split(' ');
        const qsizetype at = names.indexOf("IPReversePathFilter");
        if (at < 0 || at >= values.size())
            return std::nullopt;
        bool isNumber = false;
        const quint64 count = values[at].toULongLong(&isNumber);
        return isNumber ? std::optional(count) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace quenvo
