/*
 * Fills a popup menu from a list of warehouses and turns a press on one of its entries into a
 * signal, leaving the choice itself to the receiver. showWarehouses empties the menu before
 * filling it, so entries and marks follow the arguments of the latest call.
 */
#include "presentation/screens/inventory/WarehouseMenu.h"

#include "kit/KitParts.h"
#include "providers/inventory/InventoryList.h"

#include <QTimer>

namespace ledrovo
{

WarehouseMenu::WarehouseMenu(QWidget* parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("warehouseMenu"));
}

QString WarehouseMenu::showWarehouses(const QList<Warehouse>& warehouses, const std::optional<QString>& chosen)
{
    clear();
    connect(
        addChoiceAction(this, IconName::Dashboard, tr("كل المستودعات"), !chosen, QStringLiteral("allWarehousesAction")),
        &QAction::triggered,
        this,
        [this] { emit warehouseChosen(std::nullopt); });
    addSeparator();
    // This wording is also the answer when the chosen id is not in the list; no entry is marked
    // then.
    QString chosenName = tr("كل المستودعات");
    for (const Warehouse& warehouse : warehouses) {
        // An empty optional equals no id, so without a choice only the first entry is marked.
        const bool isChosen = chosen == warehouse.id;
        if (isChosen)
            chosenName = InventoryList::warehouseName(warehouse);
        QAction* action = addChoiceAction(this,
                                          warehouse.isDefault ? IconName::Star : IconName::Storage,
                                          InventoryList::warehouseName(warehouse),
                                          isChosen,
                                          QStringLiteral("warehouseAction"));
        action->setData(warehouse.id);
        // The id is copied, since the press comes after the loop and its reference have ended.
        connect(action, &QAction::triggered, this, [this, id = warehouse.id] { emit warehouseChosen(id); });
    }
    addSeparator();
    // After the menu has closed, not inside its own event handling.
    connect(addChoiceAction(
                this, IconName::Settings, tr("إدارة المستودعات"), false, QStringLiteral("manageWarehousesAction")),
            &QAction::triggered,
            this,
            [this] { QTimer::singleShot(0, this, &WarehouseMenu::manageRequested); });
    return chosenName;
}

} // namespace ledrovo
