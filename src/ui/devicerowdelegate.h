#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace quenvo {

// Draws the device table's cells, those of a row the table marks as in conflict in a
// warning tint: a soft amber behind the usual dark text, and for the current row a dark
// amber behind white text instead of the plain selection colour, so the mark stays visible
// and the text readable when the row is selected. Tooltips, which name displays by what
// they sent, show as plain text.
class DeviceRowDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static const QColor WarningBackground;
    static const QColor WarningText;
    static const QColor SelectedWarningBackground;
    static const QColor SelectedWarningText;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace quenvo
