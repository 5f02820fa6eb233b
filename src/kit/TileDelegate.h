#pragma once

#include <QStyledItemDelegate>

namespace ledrovo
{

// Which columns of a record model a mobile tile shows: a title, a line under it, and a value on the trailing
// side (an amount is laid out left to right). -1 leaves a part out.
//
// A tile may also show a third, small line under the subtitle (`detail`, such as a date), an icon on the
// leading side in a circle tinted with its colour (`leading`: the column's decoration and foreground roles), and
// the trailing value as a badge tinted with its colour (`trailingAsBadge`), as a status is shown.
struct TileColumns
{
    int title = 0;
    int subtitle = -1;
    int trailing = -1;
    int detail = -1;
    int leading = -1;
    bool trailingAsBadge = false;
};

// Draws one record of a RecordTableModel as a tile of the mobile list, reading the other columns of the row it
// is given; every tile has the same height, so a long list costs only the tiles on the screen.
class TileDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TileDelegate(TileColumns columns, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The texts a tile shows for a row: title, subtitle, trailing value (empty when left out).
    QStringList texts(const QModelIndex& index) const;
    // The small line under the subtitle (empty when left out).
    QString detailText(const QModelIndex& index) const;
    // The colour the leading icon and a trailing badge are drawn in: the column's foreground role, or an
    // invalid colour when the column gives none.
    static QColor toneOf(const QModelIndex& index, int column);

private:
    TileColumns _columns;
};

} // namespace ledrovo
