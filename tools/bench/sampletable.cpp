/*
 * Fills a device table the way a finished search would: row 0 holds the encoded column titles,
 * then rows 1 to `devices` each fill every column from their number alone.
 */
#include "sampletable.h"

#include "devicelink/codepage936.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace quenvo {

std::vector<DeviceRowCells> sampleTable(int devices)
{
    // The single default row is the header row that the titles loop fills.
    std::vector<DeviceRowCells> rows(1);
    const QStringList titles = {u"序号"_s, u"设备名称"_s, u"设备IP地址"_s, u"MAC地址"_s,
                                u"网关"_s, u"DHCP"_s,     u"设备型号"_s};
    for (int column = 0; column < titles.size(); ++column)
        rows[0][column] = Cp936::encode(titles[column]);
    rows.reserve(devices + 1);
    for (int number = 1; number <= devices; ++number) {
        // Fixed three bytes, then the number's low three bytes. Number 1 gives 00-1A-2B-00-00-01
        // in the text column.
        const QByteArray mac =
            QByteArray("\x00\x1A\x2B", 3) + char(number >> 16) + char(number >> 8) + char(number);
        DeviceRowCells row;
        row[NumberColumn] = QByteArray::number(number);
        // Eight lifts per building: number 9 gives 2 and 2, and number 8 gives 2 and 1.
        row[NameColumn] = Cp936::encode(u"%1号楼 %2号梯楼显"_s.arg(number / 8 + 1).arg(number % 8 + 1));
        row[IpColumn] =
            u"10.%1.%2.%3"_s.arg((number >> 16) & 255).arg((number >> 8) & 255).arg(number & 255).toLatin1();
        row[MacTextColumn] = mac.toHex('-').toUpper();
        row[GatewayColumn] = "10.0.0.1";
        // Numbers that divide by 3 get the second text, and all others get the first.
        row[DhcpColumn] = Cp936::encode(number % 3 ? u"关闭" : u"开启");
        row[ModelColumn] = "FD-300A";
        // The raw six bytes sit beside their text form in MacTextColumn.
        row[MacBytesColumn] = mac;
        row[MaskColumn] = "255.0.0.0";
        rows.push_back(row);
    }
    return rows;
}

} // namespace quenvo
