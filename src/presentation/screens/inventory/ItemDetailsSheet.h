#pragma once

// The sheet a stock card opens: the item as it was when the card was tapped (name, SKU, category, quantity,
// prices, reorder level, barcode, description) and the stock in / stock out buttons, each of which opens the
// stock movement dialog. After a recorded movement the dialog and the sheet close; the list shows the new
// quantity through its watched items.

#include "data/repositories/InventoryItemWithCategory.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class QLabel;

class QGridLayout;
class QHBoxLayout;

namespace ledrovo
{

class ProviderContainer;

class ItemDetailsSheet : public QWidget
{
    Q_OBJECT

public:
    ItemDetailsSheet(ProviderContainer& container, InventoryItemWithCategory item, QWidget* parent = nullptr);

    // Shows the sheet over the anchor's window, 60 % of its height; it deletes itself when it closes.
    static void show(ProviderContainer& container, QWidget* anchor, InventoryItemWithCategory item);

    // Opens the stock movement dialog ("in" or "out") for the sheet's item; completes when it has closed.
    QCoro::Task<> showStockMovementDialog(QString movementType);

protected:
    void changeEvent(QEvent* event) override;

private:
    QGridLayout* _buildDetails();
    QHBoxLayout* _buildMovementButtons();
    void _alignDetails();

    ProviderContainer& _container;
    InventoryItemWithCategory _item;
    QList<QLabel*> _sideAlignedLabels;
};

} // namespace ledrovo
