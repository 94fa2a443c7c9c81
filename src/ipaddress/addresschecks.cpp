/*
 * Checks an address, mask and gateway together for a display, and words each problem it finds for
 * the user. Subnet decides whether the mask is contiguous and which hosts are usable. The gateway
 * checks use the raw mask bits, so they still run when the mask makes no subnet.
 */
#include "ipaddress/addresschecks.h"

#include "ipaddress/subnet.h"

#include <QCoreApplication>

namespace quenvo {

QList<AddressProblem> addressProblems(Ipv4Address ip, Ipv4Address mask, Ipv4Address gateway)
{
    const std::optional<Subnet> subnet = Subnet::fromMask(ip, mask);

    QList<AddressProblem> problems;
    // The reserved check comes first, so a reserved address is never also reported as an unusable
    // host.
    if (ip.isReserved())
        problems.append(AddressProblem::ReservedAddress);
    else if (subnet && !subnet->isUsableHost(ip))
        problems.append(AddressProblem::NotUsableHost);
    if (!subnet)
        problems.append(AddressProblem::MaskNotContiguous);
    if (gateway != Ipv4Address::any() && (gateway.value & mask.value) != (ip.value & mask.value))
        problems.append(AddressProblem::GatewayOutsideSubnet);
    if (gateway != Ipv4Address::any() && gateway == ip)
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
