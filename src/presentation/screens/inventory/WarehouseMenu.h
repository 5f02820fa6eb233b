#pragma once

// The warehouse choice of the stock screen: every warehouse, the default one starred, the chosen one marked, and
// the way to the warehouses' own screens. It only reports what the user chose.

#include "data/database/tables/Warehouses.h"

#include <QMenu>

#include <optional>

namespace ledrovo
{

class WarehouseMenu : public QMenu
{
    Q_OBJECT

public:
    explicit WarehouseMenu(QWidget* parent = nullptr);

    // Lists the warehouses again, `chosen` marked (none: every warehouse); answers the name of what is chosen.
    QString showWarehouses(const QList<Warehouse>& warehouses, const std::optional<QString>& chosen);

signals:
    // None for every warehouse.
    void warehouseChosen(const std::optional<QString>& warehouseId);
    void manageRequested();
};

} // namespace ledrovo
