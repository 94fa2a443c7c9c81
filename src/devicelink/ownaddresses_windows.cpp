/*
 * Lists this computer's IPv4 addresses by walking every adapter's unicast addresses and keeping
 * the AF_INET ones, converted to host byte order.
 */
#include "devicelink/ownaddresses.h"

#include "devicelink/windowsadapters.h"

#include <ws2tcpip.h>

namespace quenvo {

QList<Ipv4Address> ownAddresses()
{
    QList<Ipv4Address> addresses;
    const WindowsAdapters adapters;
    for (const IP_ADAPTER_ADDRESSES *adapter = adapters.first(); adapter; adapter = adapter->Next) {
        for (const IP_ADAPTER_UNICAST_ADDRESS *unicast = adapter->FirstUnicastAddress; unicast;
             unicast = unicast->Next) {
            const auto *address = reinterpret_cast<const sockaddr_in *>(unicast->Address.lpSockaddr);
            // The cast does not make the address IPv4; only the family check decides that.
            if (address && address->sin_family == AF_INET)
                addresses.append(Ipv4Address{ntohl(address->sin_addr.s_addr)});
        }
    }
    return addresses;
}

} // namespace quenvo
