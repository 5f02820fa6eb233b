/*
 * Draws the product cards of the point of sale and fits them to the width of the grid. The model
 * answers the delegate through roles, joining a product with the cart quantity last given to
 * setCartQuantities(), so paint() needs neither the cart nor the product record. The tile size is
 * worked out in one place: _layTiles() derives it from the viewport, stores it and sets the grid
 * cell, and the delegate's sizeHint() reads it back. Clicks and holds leave the grid as row
 * numbers, which the receiver looks up in the model.
 */
#include "presentation/screens/pos/PosProductGrid.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "kit/PressAndHold.h"
#include "platform/text/Formatters.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace ledrovo
{

namespace
{

constexpr int cardRadius = 12;
constexpr int badgeDiameter = 24;

} // namespace

QString PosProductCard::displayName(const Product& product)
{
    // An Arabic name that is present but empty counts as missing, so a card does not end up blank
    // for it.
    return product.nameAr && !product.nameAr->isEmpty() ? *product.nameAr : product.name;
}

bool PosProductCard::isLowStock(const Product& product)
{
    // The level itself counts as low: stock 5 with level 5 is low, 6 is not. Without a level the
    // limit is 0. Untracked products are never low, whatever their quantity.
    return product.trackInventory && product.stockQuantity <= product.reorderLevel.value_or(0.0);
}

PosProductModel::PosProductModel(QObject* parent)
    : RecordTableModel<Product>({ColumnDescriptor<Product>::text(QString(), &PosProductCard::displayName)}, parent)
{
    setRecordKey([](const Product& product) { return product.id; });
}

void PosProductModel::setCartQuantities(const QHash<QString, double>& quantities)
{
    // The quantities are kept beside the records, not in them, so reading the products again
    // leaves the badges as they are.
    _cartQuantities = quantities;
    // An empty model has no last row: index(-1, 0) would be invalid. Naming the one changed role
    // tells views that the products themselves are the same.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {CartQuantityRole});
}

QVariant PosProductModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Product& product = record(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return PosProductCard::displayName(product);
    case CartQuantityRole:
        return _cartQuantities.value(product.id, 0.0);
    case IsLowStockRole:
        return PosProductCard::isLowStock(product);
    case PriceTextRole:
        return Formatters::money(product.unitPrice, product.currency, 0);
    case IsServiceRole:
        return product.productType == QLatin1String("service");
    default:
        return RecordTableModel<Product>::data(index, role);
    }
}

void PosProductDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The theme is read at each paint, so a changed theme shows with the next repaint.
    const ThemeData& theme = AppTheme::current();
    const double inCart = index.data(PosProductModel::CartQuantityRole).toDouble();
    // The 2-pixel frame of a card in the cart reaches 1 pixel outside its path; the inset of 1.5
    // keeps it inside the item's rectangle.
    const QRectF card = QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -1.5);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(card, cardRadius, cardRadius);
    if (inCart > 0) {
        // Raised: a soft shadow under the framed card.
        QColor shadow = theme.onSurface;
        // setAlphaF() takes 0 to 1, so the doubled value needs a cardShadowOpacity of at most 0.5.
        shadow.setAlphaF(static_cast<float>(theme.cardShadowOpacity * 2));
        painter->fillPath(outline.translated(0, 3), shadow);
    }
    painter->fillPath(outline,
                      option.state.testFlag(QStyle::State_MouseOver) ? theme.surfaceContainerLow : theme.surface);
    painter->setPen(inCart > 0 ? QPen(theme.primary, 2) : QPen(theme.outlineVariant, 1));
    painter->drawPath(outline);

    // Upper half: the type's picture.
    const QRectF upper(card.left(), card.top(), card.width(), card.height() / 2);
    const bool isService = index.data(PosProductModel::IsServiceRole).toBool();
    const int iconSize = static_cast<int>(std::min(upper.width(), upper.height()) * 0.5);
    const QColor iconColour = isService ? theme.primary : theme.success.foreground;
    painter->setOpacity(0.5);
    const QIcon icon = Icons::icon(isService ? IconName::Settings : IconName::Inventory, IconStyle::Filled, iconColour);
    icon.paint(painter,
               QRect(static_cast<int>(upper.center().x()) - iconSize / 2,
                     static_cast<int>(upper.center().y()) - iconSize / 2,
                     iconSize,
                     iconSize));
    // The half opacity is meant for the picture alone; left on, it would fade the texts and badges
    // too.
    painter->setOpacity(1.0);

    // Lower half: the price on the bottom line, the name on up to two lines above it.
    const int padding = ThemeData::Spacing::small;
    const QRectF lower
        = QRectF(card.left(), upper.bottom(), card.width(), card.height() / 2).adjusted(padding, 0, -padding, -padding);
    const QFontMetrics metrics(option.font);
    // The price takes one line of the regular font from the bottom, and the name gets whatever
    // height remains above it.
    const QRectF priceRect(lower.left(), lower.bottom() - metrics.lineSpacing(), lower.width(), metrics.lineSpacing());
    painter->setFont(option.font);
    painter->setPen(theme.primary);
    painter->drawText(priceRect, Qt::AlignCenter, index.data(PosProductModel::PriceTextRole).toString());
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(theme.onSurface);
    const QFontMetrics boldMetrics(bold);
    const QRectF nameRect(lower.left(), lower.top(), lower.width(), priceRect.top() - lower.top());
    // Whole lines only: a height of 40 with a line spacing of 18 gives 2, and a height of 17 gives
    // 0, raised to 1 so that the name still has room for a line.
    const int lines = std::clamp(static_cast<int>(nameRect.height()) / boldMetrics.lineSpacing(), 1, 2);
    QString name = index.data(Qt::DisplayRole).toString();
    // A longer name is cut with an ellipsis (less a margin for the word wrap's ragged line ends).
    const int room = static_cast<int>(nameRect.width()) * lines - boldMetrics.averageCharWidth() * 2 * lines;
    // With a width of 150, 2 lines and an average character of 8, the room is 300 - 32 = 268
    // pixels; a name of 290 is cut although it is narrower than two full lines.
    if (boldMetrics.horizontalAdvance(name) > room)
        name = boldMetrics.elidedText(name, Qt::ElideRight, room);
    painter->drawText(nameRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, name);

    // Badges: the quantity in the cart at the top right, low stock at the top left.
    const int inset = ThemeData::Spacing::extraSmall;
    if (inCart > 0) {
        const QRectF badge(card.right() - inset - badgeDiameter, card.top() + inset, badgeDiameter, badgeDiameter);
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme.primary);
        painter->drawEllipse(badge);
        painter->setPen(theme.onPrimary);
        painter->setFont(bold);
        painter->drawText(badge, Qt::AlignCenter, QString::number(static_cast<qint64>(inCart)));
    }
    if (index.data(PosProductModel::IsLowStockRole).toBool()) {
        const QRectF badge(card.left() + inset, card.top() + inset, badgeDiameter, badgeDiameter);
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme.warning.foreground);
        painter->drawRoundedRect(badge, 6, 6);
        Icons::icon(IconName::Warning, IconStyle::Filled, theme.warning.onForeground)
            .paint(painter, badge.adjusted(4, 4, -4, -4).toRect());
    }
    // The view paints its other items with the same painter, so the pen, brush, font and render
    // hint set here must not remain.
    painter->restore();
}

QSize PosProductDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Outside a PosProductGrid the fallback has the same proportions: 150 / 0.85 gives 176.
    const auto* grid = qobject_cast<const PosProductGrid*>(option.widget);
    return grid ? grid->tileSize() : QSize(150, 176);
}

PosProductGrid::PosProductGrid(QWidget* parent)
    : QListView(parent)
{
    setViewMode(QListView::IconMode);
    // Icon mode would otherwise let the cards be dragged about.
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    // Holds because sizeHint() does not depend on the index; a size that varied by product would
    // break the layout.
    setUniformItemSizes(true);
    setSpacing(gapPixels / 2);
    setSelectionMode(QAbstractItemView::NoSelection);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(new PosProductDelegate(this));
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) { emit productClicked(index.row()); });
    // The hold is watched on the viewport because indexAt() expects viewport coordinates. A hold
    // in the gap between cards finds no valid index and is ignored.
    auto* hold = new PressAndHold(viewport());
    connect(hold, &PressAndHold::held, this, [this](QPoint position) {
        const QModelIndex index = indexAt(position);
        if (index.isValid())
            emit productHeld(index.row());
    });
}

void PosProductGrid::setMaximumTileWidth(int pixels)
{
    _maximumTileWidth = pixels;
    _layTiles();
}

void PosProductGrid::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    _layTiles();
}

void PosProductGrid::_layTiles()
{
    // As many columns as fit at the widest tile, then the tiles share the width equally.
    const int width = std::max(1, viewport()->width() - gapPixels);
    // Rounded up so that a tile does not exceed the maximum: a viewport of 800 leaves 788, and 788
    // / 192 gives 5 columns of 157 - 12 = 145 pixels. Rounding down to 4 would make them 185,
    // above the maximum of 180.
    const int columns = std::max(1, static_cast<int>(std::ceil(double(width) / (_maximumTileWidth + gapPixels))));
    const int tileWidth = std::max(60, width / columns - gapPixels);
    const QSize size(tileWidth, static_cast<int>(tileWidth / widthToHeight));
    // A layout can show or hide the scroll bar and so resize the viewport, which leads back here;
    // an unchanged size ends that round.
    if (size == _tileSize)
        return;
    // Stored before the layout runs, since sizeHint() reads it from there.
    _tileSize = size;
    // The cell is the card plus one gap: five cells of 157 take 785 of the 788 pixels.
    setGridSize(size + QSize(gapPixels, gapPixels));
    doItemsLayout();
}

} // namespace ledrovo
