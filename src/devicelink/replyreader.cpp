/*
 * Turns a received datagram into one device-table row. The frame's payload is decoded from code
 * page 936 and its first JSON value parsed. The CMD member must match the search reply. The
 * DevInfo members are re-encoded into their columns, and the MAC is taken from the frame itself.
 */
#include "devicelink/replyreader.h"

#include "devicelink/codepage936.h"
#include "devicelink/commandnames.h"
#include "devicelink/deviceframe.h"
#include "devicelink/jsonreader.h"

namespace quenvo {

namespace {

// Encoded once on first use, then shared by every reply.
const QByteArray &dhcpOnText()
{
    static const QByteArray text = Cp936::encode(u"开启");
    return text;
}

const QByteArray &dhcpOffText()
{
    static const QByteArray text = Cp936::encode(u"关闭");
    return text;
}

// The member's text in code page 936, or empty when the member is missing.
QByteArray memberText(const JsonValue *object, const char *name)
{
    // When DevInfo is missing, object is null, so each cell read through here comes out empty
    // instead of failing the reply.
    const JsonValue *member = object ? JsonMember(*object, name) : nullptr;
    return member ? Cp936::encode(JsonValueText(*member)) : QByteArray();
}

} // namespace

std::optional<DeviceRowCells> ReadSearchReply(QByteArrayView datagram)
{
    const std::optional<JsonValue> reply = ParseFirstJsonValue(Cp936::decode(DeviceFrame::payload(datagram)));
    if (!reply)
        return std::nullopt;
    const JsonValue *command = JsonMember(*reply, "CMD");
    // A missing CMD, or any command but the search reply, means the datagram yields no row.
    if (!command || MatchCommand(Cp936::encode(JsonValueText(*command))) != TMyStrSel::ReSearch)
        return std::nullopt;

    const JsonValue *info = JsonMember(*reply, "DevInfo");
    const JsonValue *dhcp = info ? JsonMember(*info, "DHCP") : nullptr;
    // The MAC comes from the frame, not the JSON, so it is filled even when DevInfo is missing.
    const QByteArrayView mac = DeviceFrame::macBytes(datagram);

    DeviceRowCells cells;
    cells[NameColumn] = memberText(info, "DevName");
    cells[IpColumn] = memberText(info, "DevIP");
    cells[MacTextColumn] = MacText(mac);
    cells[GatewayColumn] = memberText(info, "GATE");
    // Compared on the reader's own text: only "1" (the string or the number) means on.
    if (dhcp)
        cells[DhcpColumn] = JsonValueText(*dhcp) == u"1" ? dhcpOnText() : dhcpOffText();
    cells[ModelColumn] = memberText(info, "DevType");
    cells[MacBytesColumn] = mac.toByteArray();
    cells[MaskColumn] = memberText(info, "DevMGW");
    return cells;
}

} // namespace quenvo
