#include "replypathcheck.h"

#include "devicelink/deviceframe.h"
#include "devicelist/devicerow.h"
#include "devicelist/devicetablemodel.h"

namespace quenvo {

std::optional<QString> checkReplyPath(QByteArrayView datagram)
{
    const std::optional<DeviceRowCells> cells = readDeviceRow(datagram);
    if (!cells)
        return std::nullopt;

    const QByteArrayView mac = DeviceFrame::macBytes(datagram);
    if ((*cells)[MacBytesColumn] != mac)
        return QStringLiteral("the raw MAC cell is not the header's MAC bytes");
    if ((*cells)[MacTextColumn] != macText(mac))
        return QStringLiteral("the MAC text is not the header's MAC bytes in hexadecimal");

    DeviceTableModel table;
    const int row = table.listDevice(1, *cells);
    if (row != 1 || table.rowCountWithHeader() != DeviceTableModel::InitialRowCount)
        return QStringLiteral("the first reply was not listed in row 1 of the table");
    for (int column = 0; column < DeviceColumnCount; ++column) {
        const QByteArray expected = column == NumberColumn ? QByteArray("1") : (*cells)[column];
        if (table.cell(column, row) != expected)
            return QStringLiteral("column %1 of the listed row differs from what was read").arg(column);
        if (table.data(table.index(row - 1, column)).toString().contains(u'\n'))
            return QStringLiteral("column %1 is not drawn on one line").arg(column);
    }
    return std::nullopt;
}

} // namespace quenvo
