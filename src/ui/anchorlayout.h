#pragma once

#include <QLayout>
#include <QList>

#include <memory>

namespace quenvo {

// Places each widget where it stands on a form of a fixed design size, and keeps it at
// the edges it is anchored to when the form grows: anchored left and right it widens,
// anchored right alone it moves with the right edge; likewise top and bottom. The design
// size is the form's smallest size.
class AnchorLayout final : public QLayout
{
    Q_OBJECT

public:
    enum Anchor
    {
        Left = 0x1,
        Top = 0x2,
        Right = 0x4,
        Bottom = 0x8,
        TopLeft = Left | Top,
        AllEdges = Left | Top | Right | Bottom,
    };
    Q_DECLARE_FLAGS(Anchors, Anchor)

    AnchorLayout(QWidget *form, QSize designSize);
    ~AnchorLayout() override;
    Q_DISABLE_COPY_MOVE(AnchorLayout)

    // Puts `widget` at `geometry` on the design-size form.
    void addWidget(QWidget *widget, const QRect &geometry, Anchors anchors = TopLeft);

    QSize sizeHint() const override { return m_designSize; }
    QSize minimumSize() const override { return m_designSize; }
    void setGeometry(const QRect &rect) override;
    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override { return int(m_items.size()); }

private:
    struct Placed
    {
        QLayoutItem *item;
        QRect geometry;
        Anchors anchors;
    };

    const QSize m_designSize;
    QList<Placed> m_items;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(AnchorLayout::Anchors)

} // namespace quenvo
