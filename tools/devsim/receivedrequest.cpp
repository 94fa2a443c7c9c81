/*
 * Splits a datagram into its header MAC and payload, decodes the payload from code page 936, and
 * keeps the first JSON value along with the text of its CMD member.
 */
#include "receivedrequest.h"

#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"

namespace quenvo {

ReceivedRequest readRequest(QByteArrayView datagram)
{
    ReceivedRequest request;
    request.size = datagram.size();
    request.mac = DeviceFrame::macBytes(datagram).toByteArray();
    request.json = parseFirstJsonValue(Cp936::decode(DeviceFrame::payload(datagram)));
    if (request.json) {
        if (const JsonValue *command = jsonMember(*request.json, "CMD"))
            request.command = jsonValueText(*command);
    }
    return request;
}

} // namespace quenvo
