#include "presentation/screens/warehouses/WarehousesScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "kit/KitWidgets.h"
#include "kit/ListTile.h"
#include "kit/PageScaffold.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "providers/inventory/InventoryProviders.h"
#include "providers/warehouses/WarehouseForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ledrovo
{

WarehousesScreen::WarehousesScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , _router(router)
{
    setObjectName(QStringLiteral("warehousesScreen"));
    _page = new PageScaffold(tr("المستودعات"), this);
    auto* newButton = new QPushButton(Icons::icon(IconName::Add), tr("مستودع جديد"));
    newButton->setObjectName(QStringLiteral("newWarehouseButton"));
    connect(newButton, &QPushButton::clicked, this, [this] {
        startDetached(_router.push(QStringLiteral("/warehouses/new")), QStringLiteral("Opening a page"));
    });
    _page->addAction(newButton);

    _rows = new QWidget;
    _rowsLayout = new QVBoxLayout(_rows);
    _rowsLayout->addStretch();
    _page->setBody(scrollingPage(_rows));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_page);

    container.listen(
        warehousesProvider,
        this,
        [this](const AsyncValue<QList<Warehouse>>& warehouses) { _render(warehouses); },
        true);
}

void WarehousesScreen::_render(const AsyncValue<QList<Warehouse>>& warehouses)
{
    if (warehouses.isLoading()) {
        _page->showLoading();
        return;
    }
    if (warehouses.hasError()) {
        _page->showError(tr("خطأ: ") + ErrorMessages::forUser(warehouses.error()));
        return;
    }
    while (_rowsLayout->count() > 1) {
        QLayoutItem* item = _rowsLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    const QList<Warehouse>& list = warehouses.value();
    if (list.isEmpty()) {
        auto* addButton = new QPushButton(Icons::icon(IconName::Add), tr("إضافة مستودع جديد"));
        addButton->setObjectName(QStringLiteral("addFirstWarehouseButton"));
        connect(addButton, &QPushButton::clicked, this, [this] {
            startDetached(_router.push(QStringLiteral("/warehouses/new")), QStringLiteral("Opening a page"));
        });
        _page->showEmpty(IconName::Storage, tr("لا توجد مستودعات"), addButton);
        return;
    }
    for (int row = 0; row < list.size(); ++row)
        _rowsLayout->insertWidget(row, _tileOf(list.at(row)));
    _page->showContent();
}

QWidget* WarehousesScreen::_tileOf(const Warehouse& warehouse)
{
    QString subtitle = tr("رمز: ") + warehouse.code;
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
    connect(tile, &ListTile::clicked, this, [this, id = warehouse.id] {
        startDetached(_router.push(QStringLiteral("/warehouses/") + id), QStringLiteral("Opening a page"));
    });
    return card({tile});
}

} // namespace ledrovo
