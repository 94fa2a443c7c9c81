#include "devicelist/copiedrow.h"

#include "devicelink/codepage936.h"
#include "devicelist/devicetablemodel.h"

#include <QStringList>

namespace quenvo {

namespace {

constexpr DeviceColumn CopiedColumns[] = {NumberColumn,  NameColumn, IpColumn,    MacTextColumn,
                                          GatewayColumn, DhcpColumn, ModelColumn, MaskColumn};

QString cellText(QByteArrayView bytes)
{
    QString text = Cp936::decode(bytes);
    for (QChar &c : text) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return text;
}

} // namespace

QString copiedRowsText(const DeviceTableModel &table, const QList<int> &rows)
{
    QString text;
    for (const int row : rows) {
        if (!table.holdsDevice(row))
            continue;
        QStringList cells;
        for (DeviceColumn column : CopiedColumns)
            cells.append(cellText(table.cellView(row, column)));
        text += cells.join(u'\t') + u'\n';
    }
    if (text.isEmpty())
        return {};
    QStringList names;
    for (DeviceColumn column : CopiedColumns) {
        // The mask's strip has no title of its own.
        names.append(column == MaskColumn ? QStringLiteral("子网掩码")
                                          : table.headerData(column, Qt::Horizontal).toString());
    }
    return names.join(u'\t') + u'\n' + text;
}

} // namespace quenvo
