#include "searchreply.h"

#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "devicelink/jsonreader.h"

namespace quenvo {

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

JsonValue deviceInfo(const SimulatedDevice &device, ReplyQuirks quirks)
{
    const bool complete = !quirks.testFlag(ReplyQuirk::MissingMembers);
    JsonValue info = JsonValue::object();
    info["DevName"] = utf8(device.name);
    info["DevIP"] = utf8(device.ip);
    if (complete) {
        info["DevMGW"] = utf8(device.mask);
        info["GATE"] = utf8(device.gateway);
    }
    if (quirks.testFlag(ReplyQuirk::NumbersForStrings))
        info["DHCP"] = device.dhcp ? 1 : 0;
    else
        info["DHCP"] = device.dhcp ? "1" : "0";
    info["DevType"] = utf8(device.model);
    return info;
}

QByteArray gbkText(const JsonValue &value, ReplyQuirks quirks)
{
    const bool escapeNonAscii = quirks.testFlag(ReplyQuirk::UnicodeEscapes);
    return Cp936::encode(QString::fromStdString(value.dump(-1, ' ', escapeNonAscii)));
}

} // namespace

QByteArray buildSearchReply(const SimulatedDevice &device, ReplyQuirks quirks)
{
    JsonValue reply = JsonValue::object();
    reply["CMD"] = quirks.testFlag(ReplyQuirk::LowerCaseCommand) ? "research" : "ReSearch";
    reply["DevInfo"] = deviceInfo(device, quirks);

    // Trailing material is outside the length bytes, as with a display that sends its
    // whole buffer: the reader must take the payload to the end of the datagram and
    // stop after the first value.
    QByteArray frame = buildDeviceFrame(device.mac, gbkText(reply, quirks));
    if (quirks.testFlag(ReplyQuirk::TrailingBytes))
        frame.append("\r\n\0\0\0\0", 6);
    if (quirks.testFlag(ReplyQuirk::SecondValue)) {
        JsonValue second = JsonValue::object();
        second["CMD"] = "ReSearch";
        second["DevInfo"] = {{"DevName", "second value"}, {"DevIP", "0.0.0.0"}};
        frame.append(gbkText(second, quirks));
    }
    return frame;
}

} // namespace quenvo
