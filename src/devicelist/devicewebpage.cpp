#include "devicelist/devicewebpage.h"

#include "devicelink/codepage936.h"
#include "ipaddress/dottedaddress.h"

#include <optional>

#include <QCoreApplication>

namespace quenvo {

namespace {

// Enough of a forged cell to recognise it in a message box.
constexpr qsizetype ShownCellLength = 40;

// Why no display can have the address, or nothing when one can.
QString reservedAddressReason(const Octets &octets, const QString &host)
{
    if (octets[0] == 0)
        return QCoreApplication::translate("DeviceWebPage", "%1 表示“本网络”，不是设备能有的地址").arg(host);
    if (octets[0] == 127)
        return QCoreApplication::translate("DeviceWebPage", "%1 是本机的回环地址，不是设备能有的地址")
            .arg(host);
    if (octets[0] >= 224 && octets[0] <= 239)
        return QCoreApplication::translate("DeviceWebPage", "%1 是组播地址，不是设备能有的地址").arg(host);
    if (octets == Octets{255, 255, 255, 255})
        return QCoreApplication::translate("DeviceWebPage", "%1 是广播地址，不是设备能有的地址").arg(host);
    return {};
}

} // namespace

DeviceWebPage deviceWebPageUrl(QByteArrayView ipCell)
{
    const std::optional<Octets> octets = dottedAddress(ipCell);
    if (!octets) {
        QString shown = Cp936::decode(ipCell);
        if (shown.size() > ShownCellLength)
            shown = shown.left(ShownCellLength) + u'…';
        return {
            {},
            QCoreApplication::translate("DeviceWebPage", "设备报告的 IP 地址“%1”不是 IPv4 地址").arg(shown)};
    }
    const QString host = formatIpString(*octets);
    if (QString reason = reservedAddressReason(*octets, host); !reason.isEmpty())
        return {{}, reason};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    return {url, {}};
}

} // namespace quenvo
