#include "presentation/screens/inventory/InventoryScreen.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "kit/ChipsBand.h"
#include "kit/DataTableView.h"
#include "kit/KitParts.h"
#include "kit/KitWidgets.h"
#include "kit/MobileListView.h"
#include "kit/TurnSteps.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/screens/inventory/InventoryColumns.h"
#include "presentation/screens/inventory/InventoryDialogs.h"
#include "presentation/screens/inventory/ItemDetailsSheet.h"
#include "presentation/screens/inventory/WarehouseMenu.h"
#include "providers/BookChanges.h"
#include "providers/ListReaderProviders.h"
#include "providers/inventory/InventoryList.h"
#include "providers/inventory/InventoryProviders.h"
#include "providers/inventory/InventoryScreenNotifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

InventoryScreen::InventoryScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : RecordListScreen(
        QStringLiteral("inventory"),
        tr("المخزون"),
        inventoryColumns(),
        [](const InventoryItemWithCategory& row) { return row.item.id; },
        parent)
    , _container(container)
    , _router(router)
    , _notifier(new InventoryScreenNotifier(container, this))
{
    std::shared_ptr<StockListReader> reader = _container.read(stockListReaderProvider);
    _feed = feedFrom<StockListQuery, StockListTotals>(
        reader,
        [reader](StockListQuery query) { return reader->totals(std::move(query)); },
        [this](const AsyncValue<StockListTotals>& totals) { _renderCount(totals); });
    _feed->setSortColumns(QMap<InventoryColumn, StockSortKey> {{InventoryColumn::Name, StockSortKey::Name},
                                                               {InventoryColumn::Sku, StockSortKey::Sku},
                                                               {InventoryColumn::Quantity, StockSortKey::Quantity}});
    page()->searchLineEdit()->setPlaceholderText(tr("بحث عن صنف..."));
    _buildActions();
    _chipsBand = new ChipsBand(QStringLiteral("category"), tr("الكل"));
    connect(_chipsBand, &ChipsBand::chosen, this, [this](const QString& id) {
        _notifier->selectCategory(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
    });
    page()->addBand(_chipsBand);
    page()->addBand(_buildStockCard());
    _buildList();

    connect(page(), &ListPage::searchChanged, _notifier, &InventoryScreenNotifier::setSearchText);
    connect(_notifier, &StateNotifierBase::stateChanged, this, &InventoryScreen::_renderState);
    // A movement, an item added or a category renamed changes the rows read so far, in place.
    onBookChanged(_container, this, StockListReader::tables(), [this] { _feed->refresh(); });
    _feed->afterFirstRows([this] { _watchOnceRowsDrawn(); });
    _renderState();
}

void InventoryScreen::_buildActions()
{
    page()->addNewAndRefreshActions(
        tr("صنف جديد"), QStringLiteral("newItemButton"), [this] { _addItem(); }, [this] { _feed->refresh(); });

    _warehouseButton = iconButton(IconName::Storage, tr("اختر المستودع"), QStringLiteral("warehouseMenuToolButton"));
    _warehouseMenu = new WarehouseMenu(_warehouseButton);
    _warehouseButton->setMenu(_warehouseMenu);
    _warehouseButton->setPopupMode(QToolButton::InstantPopup);
    connect(_warehouseMenu, &WarehouseMenu::warehouseChosen, _notifier, &InventoryScreenNotifier::selectWarehouse);
    connect(_warehouseMenu, &WarehouseMenu::manageRequested, this, [this] {
        // The warehouses' own screens: the list, and from it each warehouse's detail and edit.
        openPage(_router, QStringLiteral("/warehouses"));
    });
    _addWarehouseButton = iconButton(IconName::Business, tr("إضافة مستودع"), QStringLiteral("addWarehouseToolButton"));
    connect(_addWarehouseButton, &QToolButton::clicked, this, [this] {
        startDetached(InventoryDialogs::warehouses(_container, this), QStringLiteral("InventoryDialogs::warehouses"));
    });
    _lowStockControl = _buildLowStockAction();
    QToolButton* categoriesButton = iconButton(IconName::Filter, tr("الفئات"), QStringLiteral("categoriesToolButton"));
    connect(categoriesButton, &QToolButton::clicked, this, [this] {
        startDetached(InventoryDialogs::categories(_container, this), QStringLiteral("InventoryDialogs::categories"));
    });
    const QList<QWidget*> actions {_warehouseButton, _addWarehouseButton, _lowStockControl, categoriesButton};
    for (QWidget* action : actions)
        page()->addAction(action);
    // Each shows once its provider has answered.
    for (QWidget* action : actions.first(3))
        action->setVisible(false);
}

// The low-stock button, with the count of such items in its badge.
QWidget* InventoryScreen::_buildLowStockAction()
{
    QToolButton* lowStock
        = iconButton(IconName::Warning, tr("أصناف منخفضة المخزون"), QStringLiteral("lowStockToolButton"));
    connect(lowStock, &QToolButton::clicked, this, [this] {
        startDetached(InventoryDialogs::lowStock(_container, _lowStockCount, this),
                      QStringLiteral("InventoryDialogs::lowStock"));
    });
    _lowStockBadge = badge(QString(), Tone::Warning);
    _lowStockBadge->setObjectName(QStringLiteral("lowStockBadgeLabel"));
    return withBadge(lowStock, _lowStockBadge);
}

void InventoryScreen::_buildList()
{
    showRecordsAs(TileParts<InventoryColumn> {.title = InventoryColumn::Name,
                                              .subtitle = InventoryColumn::SkuLine,
                                              .trailing = InventoryColumn::Quantity,
                                              .detail = InventoryColumn::Category},
                  columnIndexes({InventoryColumn::SkuLine}));
    _addFirstButton = newRecordButton(
        IconName::Add, tr("إضافة صنف جديد"), QStringLiteral("addFirstItemButton"), [this] { _addItem(); });
    connect(page(), &ListPage::recordActivated, this, &InventoryScreen::_openItem);
    addNarrowNewButton(IconName::Add, tr("صنف جديد"), QStringLiteral("mobileNewItemButton"), [this] {
        _addItem();
    })->setProperty("tone", QStringLiteral("primary"));
    _countLabel = addCountStatus(QStringLiteral("itemCountLabel"));
}

// What the screen reads beside its rows waits until the first rows are drawn: started in the turn that takes them
// in, its providers' first answers would hold that drawing back. The rows are drawn by the view that is shown (the
// table or the list); rows that came before the screen was shown are drawn with its first paint. Without rows it
// starts at once.
void InventoryScreen::_watchOnceRowsDrawn()
{
    if (records()->rowCount() == 0) {
        _watchAfterFirstRows();
        return;
    }
    // The tiles are asked for only on a narrow window: asking makes them, and a wide window never shows them.
    QAbstractItemView* table = page()->table()->tableView();
    QAbstractItemView* list = page()->isWide() ? nullptr : page()->list();
    QWidget* drawing = this;
    if (table && table->isVisible())
        drawing = table->viewport();
    else if (list && list->isVisible())
        drawing = list->viewport();
    auto* steps = new TurnSteps(this);
    steps->holdUntilPainted(drawing);
    steps->add([this, steps] {
        steps->deleteLater();
        _watchAfterFirstRows();
    });
}

// The warehouses, the low-stock badge, the category chips and the stock card follow the first rows.
void InventoryScreen::_watchAfterFirstRows()
{
    _container.listen(
        warehousesProvider, this, [this](const auto& warehouses) { _renderWarehouses(warehouses); }, true);
    // The badge counts the items of the whole stock that run low (the dialog reads them when it opens); the card
    // shows the whole stock's value, a line for each currency.
    _container.read(stockListReaderProvider)
        ->watchTotals(
            _notifier->wholeStock(),
            this,
            [this](const StockListTotals& totals) {
                _renderLowStock(totals.lowStock);
                _valueLabel->setText(InventoryList::stockValueText(totals));
            },
            [this](const QString&) {
                _renderLowStock(0);
                _valueLabel->setText(QStringLiteral("--"));
            });
    _container.listen(
        inventoryCategoriesProvider, this, [this](const auto& categories) { _renderCategories(categories); }, true);
    // Kept read while the screen is open, so that the add-item dialog finds the default warehouse already known when
    // it opens (it reads it once and does not wait for it). Read afresh for each screen: the value is not watched,
    // and the warehouse screens change the default without telling it.
    _container.invalidate(defaultWarehouseProvider);
    _container.listen(
        defaultWarehouseProvider, this, [](const AsyncValue<std::optional<Warehouse>>&) {}, true);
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
    page()->setEmptyState(
        IconName::Inventory, isSearching ? tr("لا توجد نتائج") : tr("لا توجد أصناف"), _addFirstButton);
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

void InventoryScreen::_renderLowStock(qint64 count)
{
    _lowStockCount = count;
    _lowStockControl->setVisible(count > 0);
    _lowStockBadge->setText(QString::number(count));
}

void InventoryScreen::_renderCategories(const AsyncValue<QList<InventoryCategory>>& categories)
{
    QList<QPair<QString, QString>> choices;
    for (const InventoryCategory& category : categories.valueOr({}))
        choices.append({category.id, InventoryList::categoryName(category)});
    _chipsBand->setChoices(choices);
    _chipsBand->setChosen(_notifier->state().filter.categoryId.value_or(QString()));
}

void InventoryScreen::_renderCount(const AsyncValue<StockListTotals>& totals)
{
    _countLabel->setText(totals.hasData() ? QString::number(totals.value().count) + tr(" صنف") : QStringLiteral("..."));
}

void InventoryScreen::_openItem(int row)
{
    if (row < 0 || row >= records()->rowCount())
        return;
    // A double click reports the row twice: one sheet is enough.
    for (const ItemDetailsSheet* open : window()->findChildren<ItemDetailsSheet*>())
        if (open->isVisible())
            return;
    ItemDetailsSheet::show(_container, this, records()->record(row));
}

} // namespace ledrovo
