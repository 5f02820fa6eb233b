#include "presentation/screens/inventory/InventoryScreen.h"

#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "kit/ChipsBand.h"
#include "kit/KitParts.h"
#include "kit/KitWidgets.h"
#include "kit/ListFeed.h"
#include "kit/ListPage.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/inventory/InventoryColumns.h"
#include "presentation/screens/inventory/InventoryDialogs.h"
#include "presentation/screens/inventory/ItemDetailsSheet.h"
#include "presentation/screens/inventory/WarehouseMenu.h"
#include "providers/BookChanges.h"
#include "providers/ListReaderProviders.h"
#include "providers/inventory/InventoryProviders.h"
#include "providers/inventory/InventoryScreenNotifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

constexpr int column(InventoryColumn shown)
{
    return static_cast<int>(shown);
}

} // namespace

InventoryScreen::InventoryScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _notifier(new InventoryScreenNotifier(container, this))
    , _model(new RecordTableModel<InventoryItemWithCategory>(inventoryColumns(), this))
    , _rows(new RecordFilterProxyModel(_model, this))
    , _page(new ListPage(QStringLiteral("inventory"), tr("المخزون")))
{
    setObjectName(QStringLiteral("inventoryScreen"));
    _model->setRecordKey([](const InventoryItemWithCategory& row) { return row.item.id; });
    std::shared_ptr<StockListReader> reader = _container.read(stockListReaderProvider);
    _feed = new ListFeed<InventoryItemWithCategory, StockListQuery, StockListTotals>(
        _model,
        [reader](StockListQuery query, qint64 offset, int count) { return reader->page(query, offset, count); },
        [reader](StockListQuery query) { return reader->totals(std::move(query)); },
        [this](const AsyncValue<StockListTotals>& totals) { _renderCount(totals); },
        this);
    _feed->setSortColumns(QMap<int, StockSortKey> {{column(InventoryColumn::Name), StockSortKey::Name},
                                                   {column(InventoryColumn::Sku), StockSortKey::Sku},
                                                   {column(InventoryColumn::Quantity), StockSortKey::Quantity}});
    _page->searchLineEdit()->setPlaceholderText(tr("بحث عن صنف..."));

    _page->addNewAndRefreshActions(
        tr("صنف جديد"), QStringLiteral("newItemButton"), [this] { _addItem(); }, [this] { _feed->refresh(); });

    _warehouseButton = iconButton(IconName::Storage, tr("اختر المستودع"), QStringLiteral("warehouseMenuToolButton"));
    _warehouseMenu = new WarehouseMenu(_warehouseButton);
    _warehouseButton->setMenu(_warehouseMenu);
    _warehouseButton->setPopupMode(QToolButton::InstantPopup);
    connect(_warehouseMenu, &WarehouseMenu::warehouseChosen, _notifier, &InventoryScreenNotifier::selectWarehouse);
    connect(_warehouseMenu, &WarehouseMenu::manageRequested, this, [this] {
        // The warehouses' own screens: the list, and from it each warehouse's detail and edit.
        startDetached(_router.push(QStringLiteral("/warehouses")), QStringLiteral("Opening a page"));
    });
    _addWarehouseButton = iconButton(IconName::Business, tr("إضافة مستودع"), QStringLiteral("addWarehouseToolButton"));
    connect(_addWarehouseButton, &QToolButton::clicked, this, [this] {
        startDetached(InventoryDialogs::warehouses(_container, this), QStringLiteral("InventoryDialogs::warehouses"));
    });
    QToolButton* lowStock
        = iconButton(IconName::Warning, tr("أصناف منخفضة المخزون"), QStringLiteral("lowStockToolButton"));
    connect(lowStock, &QToolButton::clicked, this, [this] {
        startDetached(InventoryDialogs::lowStock(_lowStock, this), QStringLiteral("InventoryDialogs::lowStock"));
    });
    _lowStockBadge = badge(QString(), Tone::Warning);
    _lowStockBadge->setObjectName(QStringLiteral("lowStockBadgeLabel"));
    _lowStockControl = withBadge(lowStock, _lowStockBadge);
    QToolButton* categoriesButton = iconButton(IconName::Filter, tr("الفئات"), QStringLiteral("categoriesToolButton"));
    connect(categoriesButton, &QToolButton::clicked, this, [this] {
        startDetached(InventoryDialogs::categories(_container, this), QStringLiteral("InventoryDialogs::categories"));
    });
    const QList<QWidget*> actions {_warehouseButton, _addWarehouseButton, _lowStockControl, categoriesButton};
    for (QWidget* action : actions)
        _page->addAction(action);
    // Each shows once its provider has answered.
    for (QWidget* action : actions.first(3))
        action->setVisible(false);

    _chipsBand = new ChipsBand(QStringLiteral("category"), tr("الكل"));
    connect(_chipsBand, &ChipsBand::chosen, this, [this](const QString& id) {
        _notifier->selectCategory(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
    });
    _page->addBand(_chipsBand);
    _page->addBand(_buildStockCard());

    _page->setRecordModel(_rows,
                          TileColumns {.title = column(InventoryColumn::Name),
                                       .subtitle = column(InventoryColumn::SkuLine),
                                       .trailing = column(InventoryColumn::Quantity),
                                       .detail = column(InventoryColumn::Category)},
                          {column(InventoryColumn::SkuLine)});
    _addFirstButton = new QPushButton(Icons::icon(IconName::Add), tr("إضافة صنف جديد"));
    _addFirstButton->setObjectName(QStringLiteral("addFirstItemButton"));
    connect(_addFirstButton, &QPushButton::clicked, this, &InventoryScreen::_addItem);
    connect(_page, &ListPage::recordActivated, this, &InventoryScreen::_openItem);
    auto* mobileAdd = new QPushButton(Icons::icon(IconName::Add), tr("صنف جديد"));
    mobileAdd->setObjectName(QStringLiteral("mobileNewItemButton"));
    mobileAdd->setProperty("tone", QStringLiteral("primary"));
    connect(mobileAdd, &QPushButton::clicked, this, &InventoryScreen::_addItem);
    _page->addNarrowFloatingAction(mobileAdd);

    _countLabel = new QLabel(QStringLiteral("..."));
    _countLabel->setObjectName(QStringLiteral("itemCountLabel"));
    _page->setStatus({_countLabel}, {});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_page);

    connect(_page, &ListPage::searchChanged, _notifier, &InventoryScreenNotifier::setSearchText);
    connect(_notifier, &StateNotifierBase::stateChanged, this, &InventoryScreen::_renderState);
    // A movement, an item added or a category renamed changes the rows read so far, in place.
    onBookChanged(_container, this, StockListReader::tables(), [this] { _feed->refresh(); });
    // The warehouses, the low-stock badge, the category chips and the stock card follow the first rows.
    _feed->afterFirstRows([this] {
        _container.listen(
            warehousesProvider, this, [this](const auto& warehouses) { _renderWarehouses(warehouses); }, true);
        _container.listen(
            lowStockItemsProvider, this, [this](const auto& items) { _renderLowStock(items); }, true);
        _container.listen(
            inventoryCategoriesProvider, this, [this](const auto& categories) { _renderCategories(categories); }, true);
        _container.listen(
            totalInventoryValueProvider, this, [this](const AsyncValue<double>& value) { _renderValue(value); }, true);
        // Kept read while the screen is open, so that the add-item dialog finds the default warehouse already
        // known when it opens (it reads it once and does not wait for it). Read afresh for each screen: the value
        // is not watched, and the warehouse screens change the default without telling it.
        _container.invalidate(defaultWarehouseProvider);
        _container.listen(
            defaultWarehouseProvider, this, [](const AsyncValue<std::optional<Warehouse>>&) {}, true);
    });
    _renderState();
}

QWidget* InventoryScreen::_buildStockCard()
{
    const ThemeData& theme = AppTheme::current();
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    setUniformMargins(row, ThemeData::Spacing::medium);
    row->addWidget(iconLabel(IconName::Inventory, 40, theme.primary));
    auto* texts = new QVBoxLayout;
    texts->addWidget(textLabel(tr("قيمة المخزون")));
    _valueLabel = textLabel(QStringLiteral("..."), TextStyle::TitleLarge);
    _valueLabel->setObjectName(QStringLiteral("stockValueLabel"));
    texts->addWidget(_valueLabel);
    row->addLayout(texts, 1);
    row->addWidget(iconLabel(IconName::Storage, 16, theme.onSurfaceVariant));
    _warehouseLabel = textLabel(QString(), TextStyle::BodySmall);
    _warehouseLabel->setObjectName(QStringLiteral("stockWarehouseLabel"));
    row->addWidget(_warehouseLabel);
    QFrame* stockCard = card({content});
    stockCard->setObjectName(QStringLiteral("stockValueCard"));
    auto* band = new QWidget;
    auto* bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(ThemeData::Spacing::large, ThemeData::Spacing::small, ThemeData::Spacing::large, 0);
    bandRow->addWidget(stockCard);
    return band;
}

void InventoryScreen::_addItem()
{
    startDetached(InventoryDialogs::addItem(_container, this), QStringLiteral("InventoryDialogs::addItem"));
}

void InventoryScreen::_renderState()
{
    const InventoryScreenState& state = _notifier->state();
    _feed->setQuery(_notifier->query());
    _chipsBand->setChosen(state.filter.categoryId.value_or(QString()));
    const bool isSearching = !state.filter.searchText.isEmpty();
    _page->setEmptyState(IconName::Inventory, isSearching ? tr("لا توجد نتائج") : tr("لا توجد أصناف"), _addFirstButton);
    _renderWarehouseMenu();
}

void InventoryScreen::_renderWarehouses(const AsyncValue<QList<Warehouse>>& warehouses)
{
    const bool hasList = warehouses.hasData();
    _warehouses = hasList ? warehouses.value() : QList<Warehouse>();
    _warehouseButton->setVisible(hasList && !_warehouses.isEmpty());
    _addWarehouseButton->setVisible(hasList && _warehouses.isEmpty());
    _renderWarehouseMenu();
}

void InventoryScreen::_renderWarehouseMenu()
{
    _warehouseLabel->setText(_warehouseMenu->showWarehouses(_warehouses, _notifier->state().filter.warehouseId));
}

void InventoryScreen::_renderLowStock(const AsyncValue<QList<InventoryItemWithCategory>>& items)
{
    _lowStock = items.hasData() ? items.value() : QList<InventoryItemWithCategory>();
    _lowStockControl->setVisible(!_lowStock.isEmpty());
    _lowStockBadge->setText(QString::number(_lowStock.size()));
}

void InventoryScreen::_renderCategories(const AsyncValue<QList<InventoryCategory>>& categories)
{
    QList<QPair<QString, QString>> choices;
    for (const InventoryCategory& category : categories.valueOr({}))
        choices.append({category.id, InventoryList::categoryName(category)});
    _chipsBand->setChoices(choices);
    _chipsBand->setChosen(_notifier->state().filter.categoryId.value_or(QString()));
}

void InventoryScreen::_renderValue(const AsyncValue<double>& value)
{
    if (value.hasData())
        _valueLabel->setText(Formatters::fixed(value.value(), 2) + tr(" ج.س"));
    else
        _valueLabel->setText(value.hasError() ? QStringLiteral("--") : QStringLiteral("..."));
}

void InventoryScreen::_renderCount(const AsyncValue<StockListTotals>& totals)
{
    _countLabel->setText(totals.hasData() ? QString::number(totals.value().count) + tr(" صنف") : QStringLiteral("..."));
}

void InventoryScreen::_openItem(int row)
{
    if (row < 0 || row >= _model->rowCount())
        return;
    // A double click reports the row twice: one sheet is enough.
    for (const ItemDetailsSheet* open : window()->findChildren<ItemDetailsSheet*>())
        if (open->isVisible())
            return;
    ItemDetailsSheet::show(_container, this, _model->record(row));
}

} // namespace ledrovo
