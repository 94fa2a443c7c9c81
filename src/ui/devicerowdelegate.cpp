#include "ui/devicerowdelegate.h"

#include "devicelist/devicetablemodel.h"

namespace quenvo {

const QColor DeviceRowDelegate::WarningBackground(255, 224, 140);
const QColor DeviceRowDelegate::WarningText(Qt::black);
const QColor DeviceRowDelegate::SelectedWarningBackground(150, 75, 0);
const QColor DeviceRowDelegate::SelectedWarningText(Qt::white);

void DeviceRowDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(DeviceTableModel::WarningRole).toBool())
        return;
    option->backgroundBrush = WarningBackground;
    // Every colour group alike: the tint must not fade when the window loses the focus.
    option->palette.setColor(QPalette::Text, WarningText);
    option->palette.setColor(QPalette::Highlight, SelectedWarningBackground);
    option->palette.setColor(QPalette::HighlightedText, SelectedWarningText);
}

} // namespace quenvo
