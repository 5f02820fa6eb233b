/*
 * Builds the list page from the watched warehouses: the constructor sets the page action and the
 * empty state, then listens to the provider. Each value it delivers goes to showTiles, which is
 * handed _tileOf to turn one warehouse into one tile. Both the buttons and the tiles leave through
 * the router held in _router.
 */
#include "presentation/screens/warehouses/WarehousesScreen.h"

#include "gui/theme/AppTheme.h"
#include "kit/KitWidgets.h"
#include "kit/ListTile.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/BidiText.h"
#include "providers/inventory/InventoryProviders.h"
#include "providers/warehouses/WarehouseForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace ledrovo
{

WarehousesScreen::WarehousesScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : TileListScreen(QStringLiteral("warehouses"), tr("المستودعات"), parent)
    , _router(router)
{
    // Shared by the page action and the empty state's button, so both open the same form.
    const auto openNew = [this] { openPage(_router, QStringLiteral("/warehouses/new")); };
    page()->addAction(newRecordButton(IconName::Add, tr("مستودع جديد"), QStringLiteral("newWarehouseButton"), openNew));
    setEmptyState(
        IconName::Storage,
        tr("لا توجد مستودعات"),
        newRecordButton(IconName::Add, tr("إضافة مستودع جديد"), QStringLiteral("addFirstWarehouseButton"), openNew));
    container.listen(
        warehousesProvider,
        this,
        [this](const AsyncValue<QList<Warehouse>>& warehouses) {
            showTiles<Warehouse>(warehouses, [this](const Warehouse& warehouse) { return _tileOf(warehouse); });
        },
        true);
}

QWidget* WarehousesScreen::_tileOf(const Warehouse& warehouse)
{
    // The code is isolated so that Latin letters or digits in it don't disturb the order of the
    // Arabic text around it. The address is optional and takes a second line only when there is
    // one.
    QString subtitle = tr("رمز: ") + BidiText::isolate(warehouse.code);
    if (warehouse.address)
        subtitle += QLatin1Char('\n') + *warehouse.address;
    auto* tile = new ListTile(
        warehouse.isDefault ? IconName::Star : IconName::Storage, WarehouseForm::displayName(warehouse), subtitle);
    tile->setObjectName(QStringLiteral("warehouseTile"));
    tile->setProperty("warehouseId", warehouse.id);

    auto* trailing = new QWidget;
    auto* trailingLayout = new QHBoxLayout(trailing);
    trailingLayout->setContentsMargins(0, 0, 0, 0);
    if (warehouse.isDefault) {
        QLabel* chip = badge(tr("افتراضي"), Tone::Warning);
        chip->setObjectName(QStringLiteral("defaultBadgeLabel"));
        trailingLayout->addWidget(chip);
    }
    const ThemeData& theme = AppTheme::current();
    trailingLayout->addWidget(warehouse.isActive ? iconLabel(IconName::Check, 20, theme.success.foreground)
                                                 : iconLabel(IconName::Close, 20, theme.danger.foreground));
    tile->setTrailing(trailing);
    // The id is captured by value, since the handler runs long after the warehouse reference has
    // ended.
    connect(tile, &ListTile::clicked, this, [this, id = warehouse.id] {
        openPage(_router, QStringLiteral("/warehouses/") + id);
    });
    return tile;
}

} // namespace ledrovo
