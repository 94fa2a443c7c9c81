/*
 * Lists this computer's IPv4 addresses by walking the list getifaddrs returns, keeping each
 * AF_INET entry in host byte order; the list is empty when the call fails.
 */
#include "devicelink/ownaddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

namespace quenvo {

QList<Ipv4Address> ownAddresses()
{
    QList<Ipv4Address> addresses;
    ifaddrs *interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0)
        return addresses;
    for (const ifaddrs *entry = interfaces; entry; entry = entry->ifa_next) {
        // Some entries have no address; those and the non-IPv4 ones are skipped.
        if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET) {
            const auto *address = reinterpret_cast<const sockaddr_in *>(entry->ifa_addr);
            addresses.append(Ipv4Address{ntohl(address->sin_addr.s_addr)});
        }
    }
    ::freeifaddrs(interfaces);
    return addresses;
}

} // namespace quenvo
