/*
 * Checks at compile time that each DeviceColumns row sits at its own column's index, which
 * columnInfo() relies on.
 */
#include "devicelist/devicecolumns.h"

#include <QCoreApplication>

namespace quenvo {

namespace {

constexpr bool rowsInColumnOrder()
{
    for (int column = 0; column < DeviceColumnCount; ++column) {
        if (columnInfo(column).column != column)
            return false;
    }
    return true;
}
static_assert(rowsInColumnOrder(), "DeviceColumns lists the columns in the order of DeviceColumn");

} // namespace

QString columnTitle(int column)
{
    // Translated in context "DeviceColumn", the context the table marks its titles with.
    return QCoreApplication::translate("DeviceColumn", columnInfo(column).title);
}

} // namespace quenvo
