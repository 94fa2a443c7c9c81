#include "devicelist/devicerow.h"

#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"

namespace quenvo {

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

DeviceRowCells deviceRowCells(SearchReply reply)
{
    DeviceRowCells cells;
    cells[NameColumn] = std::move(reply.name);
    cells[IpColumn] = std::move(reply.ip);
    cells[MacTextColumn] = macText(reply.mac);
    cells[GatewayColumn] = std::move(reply.gateway);
    if (reply.dhcp)
        cells[DhcpColumn] = *reply.dhcp ? dhcpOnText() : dhcpOffText();
    cells[ModelColumn] = std::move(reply.model);
    cells[MacBytesColumn] = std::move(reply.mac);
    cells[MaskColumn] = std::move(reply.mask);
    return cells;
}

DeviceRowCells deviceRowCells(const DisplayRecord &record)
{
    const auto text = [](const std::optional<Ipv4Address> &address) {
        return address ? address->toString().toLatin1() : QByteArray();
    };
    SearchReply reply;
    reply.mac = record.mac;
    reply.name = record.name;
    reply.ip = text(record.ip);
    reply.gateway = text(record.gateway);
    reply.model = record.model;
    reply.mask = text(record.mask);
    reply.dhcp = record.dhcp;
    return deviceRowCells(std::move(reply));
}

std::optional<DeviceRowCells> readDeviceRow(QByteArrayView datagram)
{
    std::optional<SearchReply> reply = parseSearchReply(datagram);
    if (!reply)
        return std::nullopt;
    return deviceRowCells(std::move(*reply));
}

} // namespace quenvo
