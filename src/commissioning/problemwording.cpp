#include "commissioning/problemwording.h"

#include "devicelink/deviceframe.h"

#include <QCoreApplication>

namespace quenvo {

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("ProblemWording", text);
}

QString addressText(const ChangeProblem &problem)
{
    return problem.address ? problem.address->toString() : QString();
}

QString lineText(int line)
{
    return line > 0 ? translated("第 %1 行").arg(line) : QString();
}

} // namespace

QString problemWording(const ChangeProblem &problem)
{
    using Kind = ChangeProblem::Kind;
    const QString other = QString::fromLatin1(macText(problem.otherMac));
    switch (problem.kind) {
    case Kind::NotListed:
        return translated("设备未应答搜索");
    case Kind::MacTwice:
        return translated("同一设备出现两次");
    case Kind::SameAddressTwice:
        return translated("IP地址 %1 也分给了 %2 %3")
            .arg(addressText(problem), other, lineText(problem.otherLine))
            .trimmed();
    case Kind::OwnAddress:
        return translated("IP地址 %1 是本机的地址").arg(addressText(problem));
    case Kind::DhcpNotGiven:
        return translated("设备使用DHCP：请指定DHCP（0 为固定地址）");
    case Kind::IncompleteAddress:
        return translated("缺少IP地址或子网掩码");
    case Kind::NameNotStorable:
        return translated("名称含有设备无法保存的字符");
    case Kind::AddressInUse:
        return translated("IP地址 %1 已被 %2 使用").arg(addressText(problem), other);
    case Kind::NotUsableHost:
        return translated("%1 是子网的网络地址或广播地址").arg(addressText(problem));
    case Kind::ReservedAddress:
        return translated("%1 是保留地址").arg(addressText(problem));
    case Kind::MaskNotContiguous:
        return translated("子网掩码 %1 无效").arg(addressText(problem));
    case Kind::GatewayOutsideSubnet:
        return translated("网关 %1 不在子网内").arg(addressText(problem));
    case Kind::GatewayIsAddress:
        return translated("网关与IP地址相同");
    }
    return {};
}

} // namespace quenvo
