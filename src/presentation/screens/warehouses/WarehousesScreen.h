#pragma once

// The tenant's active warehouses ("/warehouses"), the default first, with the way to a new one. A tenant keeps a
// handful of stock locations, so each is one tile; a tap opens its details.

#include "data/database/tables/Warehouses.h"
#include "platform/state/AsyncValue.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace ledrovo
{

class ProviderContainer;
class Router;

class PageScaffold;

class WarehousesScreen : public QWidget
{
    Q_OBJECT

public:
    WarehousesScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

private:
    void _render(const AsyncValue<QList<Warehouse>>& warehouses);
    QWidget* _tileOf(const Warehouse& warehouse);

    Router& _router;
    PageScaffold* _page = nullptr;
    QWidget* _rows = nullptr;
    QVBoxLayout* _rowsLayout = nullptr;
};

} // namespace ledrovo
