/*
 * Turns the IP cell a display reported into the http address of its own web page, or into one
 * sentence for the user saying why there is none. deviceWebPageUrl first parses the cell, then
 * refuses any reserved address, and only then builds the URL, so each result fills exactly one of
 * url and reason.
 */
#include "devicelist/devicewebpage.h"

#include "devicelink/codepage936.h"
#include "ipaddress/ipv4address.h"

#include <optional>

#include <QCoreApplication>

namespace quenvo {

namespace {

// Enough of a forged cell to recognise it in a message box.
constexpr qsizetype ShownCellLength = 40;

// Why no display can have the address, or nothing when one can.
QString reservedAddressReason(Ipv4Address address)
{
    const QString host = address.toString();
    // Each reserved kind has its own sentence, with the address as read, so the user sees which
    // rule refused it.
    switch (address.reserved()) {
    case Ipv4Address::Reserved::None:
        break;
    case Ipv4Address::Reserved::ThisNetwork:
        return QCoreApplication::translate("DeviceWebPage", "%1 表示“本网络”，不是设备能有的地址").arg(host);
    case Ipv4Address::Reserved::Loopback:
        return QCoreApplication::translate("DeviceWebPage", "%1 是本机的回环地址，不是设备能有的地址")
            .arg(host);
    case Ipv4Address::Reserved::Multicast:
        return QCoreApplication::translate("DeviceWebPage", "%1 是组播地址，不是设备能有的地址").arg(host);
    case Ipv4Address::Reserved::Experimental:
        return QCoreApplication::translate("DeviceWebPage", "%1 是保留地址（240 及以上），不是设备能有的地址")
            .arg(host);
    case Ipv4Address::Reserved::Broadcast:
        return QCoreApplication::translate("DeviceWebPage", "%1 是广播地址，不是设备能有的地址").arg(host);
    }
    // Reached for None and for any value outside the cases above; deviceWebPageUrl treats an empty
    // reason as an address that may be opened.
    return {};
}

} // namespace

DeviceWebPage deviceWebPageUrl(QByteArrayView ipCell)
{
    const std::optional<Ipv4Address> address = readAddress(ipCell);
    if (!address) {
        QString shown = Cp936::decode(ipCell);
        // Size counts UTF-16 units: a 100-unit cell shows its first 40 followed by an ellipsis.
        if (shown.size() > ShownCellLength)
            shown = shown.left(ShownCellLength) + u'…';
        return {
            {},
            QCoreApplication::translate("DeviceWebPage", "设备报告的 IP 地址“%1”不是 IPv4 地址").arg(shown)};
    }
    if (QString reason = reservedAddressReason(*address); !reason.isEmpty())
        return {{}, reason};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // The host is rebuilt from the parsed numbers, not copied from the cell's text.
    url.setHost(address->toString());
    return {url, {}};
}

} // namespace quenvo
