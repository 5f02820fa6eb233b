#pragma once

// The tenant's active warehouses ("/warehouses"), the default first, with the way to a new one. A tenant keeps a
// handful of stock locations, so each is one tile; a tap opens its details.

#include "data/database/tables/Warehouses.h"
#include "kit/TileListScreen.h"

namespace ledrovo
{

class ProviderContainer;
class Router;

class WarehousesScreen : public TileListScreen
{
    Q_OBJECT

public:
    WarehousesScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

private:
    QWidget* _tileOf(const Warehouse& warehouse);

    Router& _router;
};

} // namespace ledrovo
