#include "devicelist/displayrecord.h"

#include "ipaddress/dottedaddress.h"

namespace quenvo {

std::optional<Ipv4Address> readAddress(QByteArrayView text)
{
    const std::optional<Octets> octets = dottedAddress(text);
    if (!octets)
        return std::nullopt;
    return Ipv4Address{addressNumber(*octets)};
}

DisplayRecord displayRecord(const SearchReply &reply)
{
    return {reply.mac().toByteArray(),    reply.name().toByteArray(),
            readAddress(reply.ip()),      readAddress(reply.mask()),
            readAddress(reply.gateway()), reply.dhcp,
            reply.model().toByteArray(),  reply.nameCut};
}

} // namespace quenvo
