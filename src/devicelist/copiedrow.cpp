#include "devicelist/copiedrow.h"

#include "devicelist/devicerow.h"
#include "devicelist/devicetablemodel.h"

#include <QStringList>

namespace quenvo {

QString copiedRowText(const DeviceTableModel &table, int row)
{
    if (!table.holdsDevice(row))
        return {};
    QStringList names;
    QStringList cells;
    for (const DeviceColumnInfo &column : DeviceColumns) {
        if (!column.copied)
            continue;
        names.append(columnTitle(column.column));
        cells.append(shownCellText(column.column, table.cellView(row, column.column)));
    }
    return names.join(u'\t') + u'\n' + cells.join(u'\t') + u'\n';
}

} // namespace quenvo
