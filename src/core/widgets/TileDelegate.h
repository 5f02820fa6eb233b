#pragma once

#include <QStyledItemDelegate>

namespace ledrovo
{

// Which columns of a record model a mobile tile shows: a title, a line under it, and a value on the trailing
// side (an amount is laid out left to right). -1 leaves a part out.
struct TileColumns
{
    int title = 0;
    int subtitle = -1;
    int trailing = -1;
};

// Draws one record of a RecordTableModel as a two-line tile of the mobile list, reading the other columns of
// the row it is given; every tile has the same height, so a long list costs only the tiles on the screen.
class TileDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TileDelegate(TileColumns columns, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The texts a tile shows for a row: title, subtitle, trailing value (empty when left out).
    QStringList texts(const QModelIndex& index) const;

private:
    TileColumns _columns;
};

} // namespace ledrovo
