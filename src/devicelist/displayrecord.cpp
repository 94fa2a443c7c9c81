/*
 * Copies a search reply into a DisplayRecord, parsing ip, mask and gateway once with readAddress.
 */
#include "devicelist/displayrecord.h"

namespace quenvo {

DisplayRecord displayRecord(const SearchReply &reply)
{
    return {reply.mac().toByteArray(),    reply.name().toByteArray(),
            readAddress(reply.ip()),      readAddress(reply.mask()),
            readAddress(reply.gateway()), reply.dhcp,
            reply.model().toByteArray(),  reply.nameCut};
}

} // namespace quenvo
