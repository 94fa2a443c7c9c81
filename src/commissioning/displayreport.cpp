#include "commissioning/displayreport.h"

#include "devicelink/codepage936.h"
#include "devicelink/deviceframe.h"
#include "devicelink/replyreader.h"

namespace quenvo {

QString DisplayReport::macText() const
{
    return QString::fromLatin1(MacText(mac));
}

std::optional<DisplayReport> readDisplayReport(QByteArrayView datagram)
{
    std::optional<DeviceRowCells> cells = ReadSearchReply(datagram);
    if (!cells)
        return std::nullopt;
    const auto text = [&](int column) { return Cp936::decode((*cells)[column]); };
    DisplayReport report;
    report.mac = (*cells)[MacBytesColumn];
    report.name = text(NameColumn);
    report.ip = text(IpColumn);
    report.mask = text(MaskColumn);
    report.gateway = text(GatewayColumn);
    report.model = text(ModelColumn);
    if (!(*cells)[DhcpColumn].isEmpty())
        report.dhcp = text(DhcpColumn) == u"开启";
    report.cells = std::move(*cells);
    return report;
}

} // namespace quenvo
