#include "devicelink/searchreply.h"

#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "devicelink/jsonreader.h"

namespace quenvo {

namespace {

// The member's text in code page 936, or empty when the member is missing.
QByteArray memberText(const JsonValue *object, const char *name)
{
    const JsonValue *member = object ? jsonMember(*object, name) : nullptr;
    return member ? Cp936::encode(jsonValueText(*member)) : QByteArray();
}

} // namespace

bool isSearchReplyCommand(QByteArrayView command)
{
    // Only ASCII letters can match the all-ASCII name, so Latin-1 case folding of other
    // bytes never makes a difference.
    const QByteArrayView name("ReSearch");
    return command.size() == name.size() && command.compare(name, Qt::CaseInsensitive) == 0;
}

std::optional<SearchReply> parseSearchReply(QByteArrayView datagram)
{
    const std::optional<JsonValue> reply = parseFirstJsonValue(Cp936::decode(DeviceFrame::payload(datagram)));
    if (!reply)
        return std::nullopt;
    const JsonValue *command = jsonMember(*reply, "CMD");
    if (!command || !isSearchReplyCommand(Cp936::encode(jsonValueText(*command))))
        return std::nullopt;

    const JsonValue *info = jsonMember(*reply, "DevInfo");
    const JsonValue *dhcp = info ? jsonMember(*info, "DHCP") : nullptr;

    SearchReply result;
    result.mac = DeviceFrame::macBytes(datagram).toByteArray();
    result.name = memberText(info, "DevName");
    result.ip = memberText(info, "DevIP");
    result.gateway = memberText(info, "GATE");
    result.model = memberText(info, "DevType");
    result.mask = memberText(info, "DevMGW");
    if (dhcp)
        result.dhcp = jsonValueText(*dhcp) == u"1";
    return result;
}

} // namespace quenvo
