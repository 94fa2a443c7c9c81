/*
 * Turns a ChangeProblem into the window's sentence, naming the other display by the caller's text
 * or else by its MAC.
 */
#include "commissioning/problemwording.h"

#include "ipaddress/addresschecks.h"
#include "ipaddress/macaddress.h"

#include <QCoreApplication>

namespace quenvo {

namespace {

QString addressText(const ChangeProblem &problem)
{
    // Empty when the problem carries no address.
    return problem.address ? problem.address->toString() : QString();
}

} // namespace

QString problemWording(const ChangeProblem &problem, const QString &otherDisplay)
{
    using Kind = ChangeProblem::Kind;
    // Computed for every kind, though only the conflict kinds use it.
    const QString other =
        otherDisplay.isEmpty() ? QString::fromLatin1(MacAddress(problem.otherMac).text()) : otherDisplay;
    switch (problem.kind) {
    case Kind::NotListed:
        return QCoreApplication::translate("ProblemWording", "设备未应答搜索。");
    case Kind::MacTwice:
        return QCoreApplication::translate("ProblemWording", "同一设备出现了两次。");
    case Kind::SameAddressTwice:
        // A positive otherLine puts the clashing line into the sentence; zero or less leaves the
        // line out and names only the other display.
        return problem.otherLine > 0
                   ? QCoreApplication::translate("ProblemWording", "IP地址%1也分给了第%2行的%3。")
                         .arg(addressText(problem))
                         .arg(problem.otherLine)
                         .arg(other)
                   : QCoreApplication::translate("ProblemWording", "IP地址%1也分给了%2。")
                         .arg(addressText(problem), other);
    case Kind::OwnAddress:
        return QCoreApplication::translate("ProblemWording", "IP地址%1是本机的地址。")
            .arg(addressText(problem));
    case Kind::DhcpNotGiven:
        return QCoreApplication::translate("ProblemWording", "设备使用DHCP：要给它固定地址，请把DHCP设为0。");
    case Kind::IncompleteAddress:
        return QCoreApplication::translate("ProblemWording", "缺少IP地址或子网掩码。");
    case Kind::NameNotStorable:
        return QCoreApplication::translate("ProblemWording", "名称含有设备无法保存的字符。");
    case Kind::NameCut:
        return QCoreApplication::translate("ProblemWording",
                                           "设备名称过长，列表中只有它的开头：请先给它一个新名称。");
    case Kind::AddressInUse:
        return QCoreApplication::translate("ProblemWording", "IP地址%1已被%2使用。")
            .arg(addressText(problem), other);
    // The address kinds reuse the address checks' own wording, so the window and those checks word
    // them alike.
    case Kind::NotUsableHost:
        return addressProblemText(AddressProblem::NotUsableHost);
    case Kind::ReservedAddress:
        return addressProblemText(AddressProblem::ReservedAddress);
    case Kind::MaskNotContiguous:
        return addressProblemText(AddressProblem::MaskNotContiguous);
    case Kind::GatewayOutsideSubnet:
        return addressProblemText(AddressProblem::GatewayOutsideSubnet);
    case Kind::GatewayIsAddress:
        return addressProblemText(AddressProblem::GatewayIsAddress);
    }
    // Reached only for a kind value outside the enumerators.
    return {};
}

} // namespace quenvo
