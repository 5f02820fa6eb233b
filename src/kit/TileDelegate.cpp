/*
 * Draws one record as a tile from a few columns of its row, where a negative column number means
 * that the tile has no such part. The style draws the ground first; then the leading circle and
 * the trailing value each take their width from the padded rectangle, and the title and small
 * lines share what is left. Places are worked out left to right and mirrored inside that rectangle
 * for a right-to-left view. The painting and the size hint add up the same paddings, gaps and
 * fonts separately, so a change to the vertical arrangement has to be made in both.
 */
#include "kit/TileDelegate.h"

#include "gui/theme/AppTheme.h"
#include "kit/ColumnDescriptor.h"
#include "kit/RecordTableModelBase.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace ledrovo
{

namespace
{

// Also the gap between the circle and the texts, and between the texts and the trailing value.
constexpr int tilePadding = 12;
constexpr int lineGap = 4;
// The leading icon's circle and the icon inside it.
constexpr int circleSize = 40;
constexpr int circleIconSize = 24;
// A badge: rounded ends, room around its text.
constexpr int badgeRadius = 12;
constexpr int badgeHorizontalPadding = 10;
constexpr int badgeVerticalPadding = 4;
// The ground of a circle or badge is its colour at this opacity.
constexpr double tileDelegateTintOpacity = 0.2;

// Reads from the same row as the index, whichever of its columns the view passed in; an absent
// column gives an empty text.
QString columnText(const QModelIndex& index, int column)
{
    return column >= 0 ? index.sibling(index.row(), column).data(Qt::DisplayRole).toString() : QString();
}

// Used for measuring in sizeHint() and for drawing in paint(), so the lines fit the height asked
// for. A base of 16 pixels gives 13.6, rounded to 14.
QFont tileDelegateSubtitleFont(const QFont& base)
{
    QFont font = base;
    // The theme sizes its font in pixels, and then the font has no point size to scale.
    if (base.pixelSize() > 0)
        font.setPixelSize(qMax(1, qRound(base.pixelSize() * 0.85)));
    else
        font.setPointSizeF(base.pointSizeF() * 0.85);
    return font;
}

QFont badgeFont(const QFont& base)
{
    QFont font = base;
    // The size comes from the theme and not from the base font, so a badge stays the same size
    // whatever font the view uses.
    font.setPixelSize(ThemeData::textPixels(TextStyle::BodySmall));
    font.setBold(true);
    return font;
}

QColor tinted(QColor colour)
{
    colour.setAlphaF(tileDelegateTintOpacity);
    return colour;
}

} // namespace

TileDelegate::TileDelegate(TileColumns columns, QObject* parent)
    : QStyledItemDelegate(parent)
    , _columns(columns)
{
}

// The order is fixed and paint() reads by position: 0 is the title, 1 the subtitle, 2 the trailing
// value. An absent column still fills its place with an empty text, so there are always three.
QStringList TileDelegate::texts(const QModelIndex& index) const
{
    return {
        columnText(index, _columns.title), columnText(index, _columns.subtitle), columnText(index, _columns.trailing)};
}

QString TileDelegate::detailText(const QModelIndex& index) const
{
    return columnText(index, _columns.detail);
}

// An invalid colour stands for no tone, both for an absent column and for a cell without a usable
// foreground, so callers test isValid() before painting with it.
QColor TileDelegate::toneOf(const QModelIndex& index, int column)
{
    if (column < 0)
        return {};
    const QVariant colour = index.sibling(index.row(), column).data(Qt::ForegroundRole);
    return colour.canConvert<QColor>() ? colour.value<QColor>() : QColor();
}

void TileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem ground = option;
    initStyleOption(&ground, index);
    // Emptied after initStyleOption() has filled them in from the index; otherwise the style would
    // draw the cell's own text and icon underneath the tile's.
    ground.text.clear();
    ground.icon = {};
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &ground, painter, widget);

    const QStringList parts = texts(index);
    const bool isSelected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorRole textRole = isSelected ? QPalette::HighlightedText : QPalette::Text;
    QRect inner = option.rect.adjusted(tilePadding, tilePadding, -tilePadding, -tilePadding);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (_columns.leading >= 0) {
        // The icon in its tinted circle, centred on the tile's height at the leading edge.
        const QRect logical(inner.left(), inner.center().y() - circleSize / 2, circleSize, circleSize);
        const QRect circle = QStyle::visualRect(option.direction, inner, logical);
        const QModelIndex leading = index.sibling(index.row(), _columns.leading);
        // Without a tone no circle is drawn, but its room is still taken below, so the titles of
        // all tiles start at the same place.
        if (const QColor colour = toneOf(index, _columns.leading); colour.isValid()) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(tinted(colour));
            painter->drawEllipse(circle);
        }
        const QIcon icon = leading.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull()) {
            const QRect iconPlace(QPoint(0, 0), QSize(circleIconSize, circleIconSize));
            // Moves the icon's centre onto the circle's: in a circle from 12 to 51 the icon of 24
            // lands on 20 to 43, with 8 pixels free on either side.
            icon.paint(painter, iconPlace.translated(circle.center() - iconPlace.center()));
        }
        // Leading is the left edge left to right; the texts start after the circle either way.
        inner = QStyle::visualRect(option.direction, inner, inner.adjusted(circleSize + tilePadding, 0, 0, 0));
    }

    // Stays zero when there is no trailing text, and the title then runs to the far edge.
    int trailingWidth = 0;
    if (!parts.at(2).isEmpty()) {
        const QModelIndex trailing = index.sibling(index.row(), _columns.trailing);
        const bool isMoney
            = trailing.data(RecordTableModelBase::KindRole).toInt() == static_cast<int>(ColumnKind::Money);
        const QColor colour = toneOf(index, _columns.trailing);
        if (_columns.trailingAsBadge) {
            const QFont font = badgeFont(option.font);
            const QFontMetrics metrics(font);
            const QSize size(metrics.horizontalAdvance(parts.at(2)) + 2 * badgeHorizontalPadding,
                             metrics.height() + 2 * badgeVerticalPadding);
            // QRect::right() is the last pixel inside, hence the 1 added back: a badge 70 wide
            // against a right edge of 287 covers 218 to 287.
            const QRect logical(
                inner.right() - size.width() + 1, inner.center().y() - size.height() / 2, size.width(), size.height());
            const QRect place = QStyle::visualRect(option.direction, inner, logical);
            // A badge keeps its tone on a selected tile, whereas a plain trailing value changes to
            // the selection's text colour.
            const QColor textColour = colour.isValid() ? colour : option.palette.color(QPalette::Text);
            painter->setPen(Qt::NoPen);
            painter->setBrush(tinted(textColour));
            painter->drawRoundedRect(place, badgeRadius, badgeRadius);
            painter->setFont(font);
            painter->setPen(textColour);
            painter->drawText(place, Qt::AlignCenter, parts.at(2));
            trailingWidth = size.width();
        } else {
            // The trailing value is given its full width and is not cut; a long title is what
            // gives way.
            trailingWidth = option.fontMetrics.horizontalAdvance(parts.at(2));
            const QRect logical(inner.right() - trailingWidth + 1, inner.top(), trailingWidth, inner.height());
            const QRect place = QStyle::visualRect(option.direction, inner, logical);
            // An amount is laid out left to right even in a right-to-left view, so that its sign,
            // digits and currency keep their order. The tile's own direction is set again after
            // the trailing value.
            painter->setLayoutDirection(isMoney ? Qt::LeftToRight : option.direction);
            // A trailing value may carry its own colour (a tone from the theme), as a table cell does.
            QPalette trailingPalette = option.palette;
            if (colour.isValid() && !isSelected)
                trailingPalette.setColor(QPalette::Text, colour);
            // The rectangle is as wide as the text and already mirrored, so plain left alignment
            // suits both directions.
            style->drawItemText(painter,
                                place,
                                Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter,
                                trailingPalette,
                                true,
                                parts.at(2),
                                textRole);
        }
        trailingWidth += tilePadding;
    }
    painter->setLayoutDirection(option.direction);

    // From here the name means this rectangle and hides the method called above. With the inner
    // area from 64 to 287 and a badge of 70 plus its gap of 12, the texts get 142 pixels, 64 to
    // 205.
    const QRect texts(inner.left(), inner.top(), inner.width() - trailingWidth, inner.height());
    const QRect textArea = QStyle::visualRect(option.direction, inner, texts);
    const int titleHeight = option.fontMetrics.height();
    const QRect titleRect(textArea.left(), textArea.top(), textArea.width(), titleHeight);
    // Resolved once to an actual left or right, and shared by the title and the small lines.
    const Qt::Alignment leading = QStyle::visualAlignment(option.direction, Qt::AlignLeading | Qt::AlignVCenter);
    painter->setFont(option.font);
    style->drawItemText(painter,
                        titleRect,
                        leading,
                        option.palette,
                        true,
                        option.fontMetrics.elidedText(parts.at(0), Qt::ElideRight, titleRect.width()),
                        textRole);
    const QFont small = tileDelegateSubtitleFont(option.font);
    const QFontMetrics smallMetrics(small);
    const QPalette::ColorRole smallRole = isSelected ? QPalette::HighlightedText : QPalette::PlaceholderText;
    int lineBottom = titleRect.bottom();
    // The subtitle and the detail line, each on one line cut with an ellipsis; an empty subtitle leaves its
    // line empty, so the detail stands at the same height on every tile.
    QStringList lines;
    // Decided by whether the column exists and not by its text, just as sizeHint() counts the
    // lines.
    if (_columns.subtitle >= 0)
        lines << parts.at(1);
    if (_columns.detail >= 0)
        lines << detailText(index);
    for (const QString& line : std::as_const(lines)) {
        const QRect lineRect(textArea.left(), lineBottom + 1 + lineGap, textArea.width(), smallMetrics.height());
        lineBottom = lineRect.bottom();
        if (line.isEmpty())
            continue;
        painter->setFont(small);
        style->drawItemText(painter,
                            lineRect,
                            leading,
                            option.palette,
                            true,
                            smallMetrics.elidedText(line, Qt::ElideRight, lineRect.width()),
                            smallRole);
    }
    // Gives the view its painter back with the font, pen, brush, direction and antialiasing it
    // had, ready for the next tile.
    painter->restore();
}

QSize TileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const int smallLine = lineGap + QFontMetrics(tileDelegateSubtitleFont(option.font)).height();
    // A title of 20 with two small lines of 17, each with its gap of 4, makes 62, and 86 with the
    // padding above and below.
    int lines = option.fontMetrics.height() + (_columns.subtitle >= 0 ? smallLine : 0)
        + (_columns.detail >= 0 ? smallLine : 0);
    // The circle stands beside the texts, so the taller of the two counts: a lone title of 20
    // still gives a tile of 40 plus padding, 64.
    if (_columns.leading >= 0)
        lines = qMax(lines, circleSize);
    return {option.rect.width(), lines + 2 * tilePadding};
}

} // namespace ledrovo
