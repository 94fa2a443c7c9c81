#pragma once

#include "ipaddress/octetrules.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace quenvo {

// What makes an address, mask and gateway unfit for a display. Checked before a display is
// given new settings, so that it is never sent an address it cannot work with.
enum class AddressProblem
{
    NotUsableHost,        // the subnet's own network or broadcast address
    ReservedAddress,      // 0.x.x.x, 127.x.x.x, multicast 224-239.x.x.x, 240 and above
    MaskNotContiguous,    // not a run of ones followed by zeros, or no ones at all
    GatewayOutsideSubnet, // a gateway other than 0.0.0.0 that the display cannot reach directly
    GatewayIsAddress,     // the gateway is the display's own address
};

// Every problem of the combination, in the order of the enumeration; empty when it is
// fit. A reserved address is not also reported as the subnet's network or broadcast
// address, and a mask that is no run of ones has neither. Masks of /31 and /32 have no network and broadcast
// address (a /31 link has two hosts, a /32 one), so every address is a host there; with /32 any gateway but
// 0.0.0.0 lies outside the subnet.
QList<AddressProblem> addressProblems(const Octets &ip, const Octets &mask, const Octets &gateway);

// The problems of settings typed or planned as text; empty when one of the three reads as
// no address at all, which the caller refuses on its own.
QList<AddressProblem> settingsProblems(QStringView ip, QStringView mask, QStringView gateway);

// The problem as a short sentence for the user.
QString addressProblemText(AddressProblem problem);

// The number of leading one bits of a contiguous mask, or -1 for any other mask.
int maskPrefixLength(const Octets &mask);

} // namespace quenvo
