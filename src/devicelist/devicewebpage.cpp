#include "devicelist/devicewebpage.h"

#include "devicelink/codepage936.h"

#include <QByteArrayList>

#include <algorithm>
#include <array>
#include <optional>

namespace quenvo {

namespace {

// Enough of a forged cell to recognise it in a message box.
constexpr qsizetype ShownCellLength = 40;

std::optional<std::array<int, 4>> dottedOctets(QByteArrayView cell)
{
    const QByteArrayList parts = cell.toByteArray().split('.');
    if (parts.size() != 4)
        return std::nullopt;
    std::array<int, 4> octets{};
    for (int i = 0; i < 4; ++i) {
        const QByteArray &part = parts[i];
        const bool digitsOnly =
            std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (part.isEmpty() || part.size() > 3 || !digitsOnly || part.toInt() > 255)
            return std::nullopt;
        octets[i] = part.toInt();
    }
    return octets;
}

// Why no display can have the address, or nothing when one can.
QString reservedAddressReason(const std::array<int, 4> &octets, const QString &host)
{
    if (octets[0] == 0)
        return QStringLiteral("%1 表示“本网络”，不是设备能有的地址").arg(host);
    if (octets[0] == 127)
        return QStringLiteral("%1 是本机的回环地址，不是设备能有的地址").arg(host);
    if (octets[0] >= 224 && octets[0] <= 239)
        return QStringLiteral("%1 是组播地址，不是设备能有的地址").arg(host);
    if (octets == std::array<int, 4>{255, 255, 255, 255})
        return QStringLiteral("%1 是广播地址，不是设备能有的地址").arg(host);
    return {};
}

} // namespace

DeviceWebPage deviceWebPageUrl(QByteArrayView ipCell)
{
    const std::optional<std::array<int, 4>> octets = dottedOctets(ipCell);
    if (!octets) {
        QString shown = Cp936::decode(ipCell);
        if (shown.size() > ShownCellLength)
            shown = shown.left(ShownCellLength) + u'…';
        return {{}, QStringLiteral("设备报告的 IP 地址“%1”不是 IPv4 地址").arg(shown)};
    }
    const QString host =
        QStringLiteral("%1.%2.%3.%4").arg((*octets)[0]).arg((*octets)[1]).arg((*octets)[2]).arg((*octets)[3]);
    if (QString reason = reservedAddressReason(*octets, host); !reason.isEmpty())
        return {{}, reason};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    return {url, {}};
}

} // namespace quenvo
