#pragma once

#include <QLayout>
#include <QList>

namespace ledrovo
{

// A row of widgets that wraps onto further lines when the width runs out, in the layout's direction (right to
// left in an Arabic window). No item is ever cut at the window's edge, as one in a scrolling strip is.
//
//     auto* tiles = new QWidget;
//     auto* row = new WrappingRow(tiles, 12);
//     for (QWidget* tile : actions) row->addWidget(tile);
class WrappingRow : public QLayout
{
    Q_OBJECT

public:
    explicit WrappingRow(QWidget* parent = nullptr, int spacingPixels = 8);
    ~WrappingRow() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items (unless only measuring) and answers the height they take.
    int _arrange(const QRect& rect, bool isMeasuring) const;

    QList<QLayoutItem*> _items;
    int _spacingPixels;
};

} // namespace ledrovo
