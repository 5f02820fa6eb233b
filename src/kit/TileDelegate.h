#pragma once

#include "kit/ColumnDescriptor.h"

#include <QStyledItemDelegate>

#include <optional>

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

// The same parts named by a list's column enum, as a screen writes them; a part left empty is left out:
//
//     TileParts<ContactColumn> {.title = ContactColumn::Name, .subtitle = ContactColumn::TileLine}
template <typename Column>
requires std::is_enum_v<Column>
struct TileParts
{
    Column title {};
    std::optional<Column> subtitle {};
    std::optional<Column> trailing {};
    std::optional<Column> detail {};
    std::optional<Column> leading {};
    bool trailingAsBadge = false;

    operator TileColumns() const
    {
        const auto position = [](std::optional<Column> part) { return part ? columnIndex(*part) : -1; };
        return TileColumns {.title = columnIndex(title),
                            .subtitle = position(subtitle),
                            .trailing = position(trailing),
                            .detail = position(detail),
                            .leading = position(leading),
                            .trailingAsBadge = trailingAsBadge};
    }
};

// The columns of a model made for tiles alone, one per line of the tile in this order.
enum class TileLine
{
    Title,
    Subtitle,
    Trailing,
    Count,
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
    // The leading icon in its circle; the room left for the rest.
    QRect _paintLeading(QPainter* painter,
                        const QStyleOptionViewItem& option,
                        const QModelIndex& index,
                        const QRect& inner) const;
    // The trailing value, as text or as a badge; the width it took.
    int _paintTrailing(QPainter* painter,
                       const QStyleOptionViewItem& option,
                       const QModelIndex& index,
                       const QRect& inner,
                       const QString& text) const;
    // The title, then the subtitle and the detail line under it.
    void _paintLines(QPainter* painter,
                     const QStyleOptionViewItem& option,
                     const QModelIndex& index,
                     const QRect& textArea,
                     const QStringList& parts) const;

    TileColumns _columns;
};

} // namespace ledrovo
