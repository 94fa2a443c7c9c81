#pragma once

#include "ipaddress/ipv4address.h"

#include <QList>
#include <QString>

namespace quenvo {

// What makes an address, mask and gateway unfit for a display. Checked before a display is
// given new settings, so that it is never sent an address it cannot work with.
enum class AddressProblem
{
    NotUsableHost,        // no usable host of the subnet: its network or broadcast address, or a /31 or /32
    ReservedAddress,      // see Ipv4Address: 0.x.x.x, 127.x.x.x, 224 and above
    MaskNotContiguous,    // not a run of ones followed by zeros, or no ones at all
    GatewayOutsideSubnet, // a gateway other than 0.0.0.0 that the display cannot reach directly
    GatewayIsAddress,     // the gateway is the display's own address
};

// Every problem of the combination, in the order of the enumeration; empty when it is
// fit. A reserved address is not also reported as no usable host, and a mask that is no
// run of ones makes no subnet to have hosts in. Usable hosts are those of Subnet.
QList<AddressProblem> addressProblems(Ipv4Address ip, Ipv4Address mask, Ipv4Address gateway);

// The problem as a short sentence for the user.
QString addressProblemText(AddressProblem problem);

} // namespace quenvo
