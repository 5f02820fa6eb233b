#pragma once

#include <QStyledItemDelegate>

namespace ledrovo
{

// Draws a text cell of the data table (its icon, if any, then its text on one line cut with an ellipsis) with a
// single text layout: the style's own path lays a cell's text out several times (to size it, to cut it, to draw
// it), which is most of the time a table takes to show its first rows.
class TextCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TextCellDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace ledrovo
