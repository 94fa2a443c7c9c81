#include "ui/devicerowdelegate.h"

#include "devicelist/devicetablemodel.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

namespace quenvo {

const QColor DeviceRowDelegate::WarningBackground(255, 224, 140);
const QColor DeviceRowDelegate::WarningText(Qt::black);
const QColor DeviceRowDelegate::SelectedWarningBackground(150, 75, 0);
const QColor DeviceRowDelegate::SelectedWarningText(Qt::white);

void DeviceRowDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // A display that stopped answering stays listed, greyed.
    if (index.data(DeviceTableModel::OfflineRole).toBool())
        option->palette.setColor(QPalette::Text, Qt::gray);
    if (!index.data(DeviceTableModel::WarningRole).toBool())
        return;
    option->backgroundBrush = WarningBackground;
    // Every colour group alike: the tint must not fade when the window loses the focus.
    option->palette.setColor(QPalette::Text, WarningText);
    option->palette.setColor(QPalette::Highlight, SelectedWarningBackground);
    option->palette.setColor(QPalette::HighlightedText, SelectedWarningText);
}

bool DeviceRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                  const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::ToolTipRole).toString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    // A tooltip that looks like markup would be drawn as such: a name such as "<img …>" must
    // show as the characters it is.
    QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal),
                       view->viewport(), option.rect);
    return true;
}

} // namespace quenvo
