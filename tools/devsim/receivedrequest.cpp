#include "receivedrequest.h"

#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"

namespace quenvo {

ReceivedRequest ReadRequest(QByteArrayView datagram)
{
    ReceivedRequest request;
    request.size = datagram.size();
    request.mac = DeviceFrame::macBytes(datagram).toByteArray();
    request.json = ParseFirstJsonValue(Cp936::decode(DeviceFrame::payload(datagram)));
    if (request.json) {
        if (const JsonValue *command = JsonMember(*request.json, "CMD"))
            request.command = JsonValueText(*command);
    }
    return request;
}

} // namespace quenvo
