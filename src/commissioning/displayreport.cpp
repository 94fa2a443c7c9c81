/*
 * Turns a received search reply into a DisplayReport: the parsed reply's name, addresses and model
 * are decoded from code page 936, and the row cells are built from that same reply.
 */
#include "commissioning/displayreport.h"

#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "devicelist/devicerow.h"

namespace quenvo {

QString DisplayReport::macText() const
{
    return QString::fromLatin1(quenvo::macText(mac));
}

std::optional<DisplayReport> readDisplayReport(QByteArrayView datagram)
{
    std::optional<SearchReply> reply = parseSearchReply(datagram);
    if (!reply)
        return std::nullopt;
    DisplayReport report;
    report.mac = reply->mac;
    report.name = Cp936::decode(reply->name);
    report.ip = Cp936::decode(reply->ip);
    report.mask = Cp936::decode(reply->mask);
    report.gateway = Cp936::decode(reply->gateway);
    report.model = Cp936::decode(reply->model);
    report.dhcp = reply->dhcp;
    report.nameCut = reply->nameCut;
    // The reply is moved away here, so every field above must be read from it first.
    report.cells = deviceRowCells(std::move(*reply));
    return report;
}

} // namespace quenvo
