#include "ipaddress/addresschecks.h"

#include "ipaddress/dottedaddress.h"

#include <QCoreApplication>

namespace quenvo {

namespace {

bool isReserved(const Octets &ip)
{
    // "This network", loopback, multicast and the experimental block with the limited
    // broadcast address: a display answering there would be unreachable.
    return ip[0] == 0 || ip[0] == 127 || ip[0] >= 224;
}

} // namespace

int maskPrefixLength(const Octets &octets)
{
    const quint32 mask = addressNumber(octets);
    const quint32 inverted = ~mask;
    // Ones then zeros: the inverted mask is a run of low ones, so adding one clears it.
    if ((inverted & (inverted + 1)) != 0)
        return -1;
    int length = 0;
    for (quint32 bit = 0x8000'0000u; bit != 0 && (mask & bit); bit >>= 1)
        ++length;
    return length;
}

QList<AddressProblem> settingsProblems(QStringView ip, QStringView mask, QStringView gateway)
{
    const std::optional<Octets> ipOctets = dottedAddress(ip);
    const std::optional<Octets> maskOctets = dottedAddress(mask);
    const std::optional<Octets> gatewayOctets = dottedAddress(gateway);
    if (!ipOctets || !maskOctets || !gatewayOctets)
        return {};
    return addressProblems(*ipOctets, *maskOctets, *gatewayOctets);
}

QList<AddressProblem> addressProblems(const Octets &ipOctets, const Octets &maskOctets,
                                      const Octets &gatewayOctets)
{
    const quint32 ip = addressNumber(ipOctets);
    const quint32 mask = addressNumber(maskOctets);
    const quint32 gateway = addressNumber(gatewayOctets);
    const int prefix = maskPrefixLength(maskOctets);

    QList<AddressProblem> problems;
    if (isReserved(ipOctets)) {
        problems.append(AddressProblem::ReservedAddress);
    } else if (prefix >= 0 && prefix < 31) {
        const quint32 hostBits = ip & ~mask;
        if (hostBits == 0 || hostBits == ~mask)
            problems.append(AddressProblem::NotUsableHost);
    }
    if (prefix <= 0)
        problems.append(AddressProblem::MaskNotContiguous);
    if (gateway != 0 && (gateway & mask) != (ip & mask))
        problems.append(AddressProblem::GatewayOutsideSubnet);
    if (gateway != 0 && gateway == ip)
        problems.append(AddressProblem::GatewayIsAddress);
    return problems;
}

QString addressProblemText(AddressProblem problem)
{
    switch (problem) {
    case AddressProblem::NotUsableHost:
        return QCoreApplication::translate("AddressChecks",
                                           "IP地址是子网的网络地址或广播地址，不能分给设备。");
    case AddressProblem::ReservedAddress:
        return QCoreApplication::translate("AddressChecks",
                                           "IP地址是保留地址（0.x、127.x、组播或广播），不能分给设备。");
    case AddressProblem::MaskNotContiguous:
        return QCoreApplication::translate("AddressChecks", "子网掩码无效，应为连续的1，如255.255.255.0。");
    case AddressProblem::GatewayOutsideSubnet:
        return QCoreApplication::translate("AddressChecks", "网关不在IP地址的子网内。");
    case AddressProblem::GatewayIsAddress:
        return QCoreApplication::translate("AddressChecks", "网关与IP地址相同。");
    }
    return {};
}

} // namespace quenvo
