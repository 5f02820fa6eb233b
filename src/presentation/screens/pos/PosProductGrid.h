#pragma once

// The catalogue of the point of sale: one card per product in a grid that fills its width, painted by a
// delegate over one model (no widget per card). A card in the cart is framed in the primary colour with its
// quantity in a badge; a stock-tracked product at or below its reorder level (or at 0 without one) carries
// the low-stock badge. A click asks to add the product, a hold (or the context menu) asks for its details.

#include "data/database/tables/Products.h"
#include "kit/RecordTableModel.h"

#include <QHash>
#include <QListView>
#include <QStyledItemDelegate>

namespace ledrovo
{

namespace PosProductCard
{
// The name a card, a line or a snack bar shows: the Arabic name when there is one.
QString displayName(const Product& product);
bool isLowStock(const Product& product);
} // namespace PosProductCard

// The cards' products, read a page at a time through a loader (or given whole), merged by id when read again.
class PosProductModel : public RecordTableModel<Product>
{
public:
    enum Role
    {
        // The quantity in the cart, 0 when the product has no line.
        CartQuantityRole = Qt::UserRole + 1,
        IsLowStockRole,
        PriceTextRole,
        IsServiceRole,
    };

    explicit PosProductModel(QObject* parent = nullptr);

    void setProducts(const QList<Product>& products) { setRecords(products); }
    void setCartQuantities(const QHash<QString, double>& quantities);
    const Product& product(int row) const { return record(row); }
    const QList<Product>& products() const { return records(); }

    QVariant data(const QModelIndex& index, int role) const override;

private:
    QHash<QString, double> _cartQuantities;
};

class PosProductDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class PosProductGrid : public QListView
{
    Q_OBJECT

public:
    static constexpr int gapPixels = 12;
    static constexpr double widthToHeight = 0.85;

    explicit PosProductGrid(QWidget* parent = nullptr);

    // The widest a card may be: 180 on the desktop layout, 150 on the narrow one.
    void setMaximumTileWidth(int pixels);
    QSize tileSize() const { return _tileSize; }

signals:
    void productClicked(int row);
    void productHeld(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _layTiles();

    int _maximumTileWidth = 180;
    QSize _tileSize;
};

} // namespace ledrovo
