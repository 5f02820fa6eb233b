#include "presentation/screens/inventory/InventoryScreen.h"

#include "core/theme/AppTheme.h"
#include "core/utils/DetachedTask.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AsyncStateView.h"
#include "core/widgets/KitWidgets.h"
#include "core/widgets/ListFeed.h"
#include "core/widgets/PageScaffold.h"
#include "core/widgets/RecordTableModel.h"
#include "platform/router/Router.h"
#include "platform/state/ProviderContainer.h"
#include "platform/ui/Chips.h"
#include "platform/ui/CircularProgressIndicator.h"
#include "platform/ui/Icons.h"
#include "presentation/screens/inventory/InventoryDialogs.h"
#include "presentation/screens/inventory/InventoryItemCardDelegate.h"
#include "presentation/screens/inventory/InventoryItemListView.h"
#include "presentation/screens/inventory/ItemDetailsSheet.h"
#include "providers/BookChanges.h"
#include "providers/InventoryProviders.h"
#include "providers/ListReaderProviders.h"
#include "providers/inventory/InventoryScreenNotifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

QToolButton* barButton(IconName icon, const QString& tooltip, const QString& name)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(Icons::icon(icon, IconStyle::Outlined, AppTheme::current().appBarForeground));
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

InventoryScreen::InventoryScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _notifier(new InventoryScreenNotifier(container, this))
    , _model(new RecordTableModel<InventoryItemWithCategory>(inventoryItemColumns(), this))
{
    setObjectName(QStringLiteral("inventoryScreen"));
    _model->setRecordKey([](const InventoryItemWithCategory& row) { return row.item.id; });
    std::shared_ptr<StockListReader> reader = _container.read(stockListReaderProvider);
    _feed = new ListFeed<InventoryItemWithCategory, StockListQuery, StockListTotals>(
        _model,
        [reader](StockListQuery query, qint64 offset, int count) { return reader->page(query, offset, count); },
        {},
        {},
        this);
    _page = new PageScaffold(tr("المخزون"), this);

    _warehouseButton = barButton(IconName::Storage, tr("اختر المستودع"), QStringLiteral("warehouseMenuToolButton"));
    _warehouseMenu = new QMenu(_warehouseButton);
    _warehouseMenu->setObjectName(QStringLiteral("warehouseMenu"));
    _warehouseButton->setMenu(_warehouseMenu);
    _warehouseButton->setPopupMode(QToolButton::InstantPopup);
    _addWarehouseButton = barButton(IconName::Business, tr("إضافة مستودع"), QStringLiteral("addWarehouseToolButton"));
    connect(_addWarehouseButton, &QToolButton::clicked, this, [this] {
        startDetached(InventoryDialogs::warehouses(_container, this), QStringLiteral("InventoryDialogs::warehouses"));
    });
    _lowStockButton = barButton(IconName::Warning, tr("أصناف منخفضة المخزون"), QStringLiteral("lowStockToolButton"));
    _lowStockBadge = badge(QString(), Tone::Warning);
    _lowStockBadge->setObjectName(QStringLiteral("lowStockBadgeLabel"));
    // The count stands beside the warning mark, on its trailing side, and is part of the same control.
    _lowStockControl = new QWidget;
    auto* lowStockRow = new QHBoxLayout(_lowStockControl);
    lowStockRow->setContentsMargins(0, 0, 0, 0);
    lowStockRow->setSpacing(0);
    lowStockRow->addWidget(_lowStockButton);
    lowStockRow->addWidget(_lowStockBadge);
    connect(_lowStockButton, &QToolButton::clicked, this, [this] {
        startDetached(InventoryDialogs::lowStock(_lowStock, this), QStringLiteral("InventoryDialogs::lowStock"));
    });
    auto* categoriesButton = barButton(IconName::Filter, tr("الفئات"), QStringLiteral("categoriesToolButton"));
    connect(categoriesButton, &QToolButton::clicked, this, [this] {
        startDetached(InventoryDialogs::categories(_container, this), QStringLiteral("InventoryDialogs::categories"));
    });
    for (QWidget* action :
         std::initializer_list<QWidget*> {_warehouseButton, _addWarehouseButton, _lowStockControl, categoriesButton})
        _page->addAction(action);
    for (QWidget* action : std::initializer_list<QWidget*> {_warehouseButton, _addWarehouseButton, _lowStockControl})
        action->setVisible(false);

    _searchEdit = searchLineEdit(tr("بحث عن صنف..."));
    _searchEdit->setClearButtonEnabled(true);
    connect(_searchEdit, &QLineEdit::textChanged, _notifier, &InventoryScreenNotifier::setSearchText);

    _chipsArea = new QScrollArea;
    _chipsArea->setObjectName(QStringLiteral("categoryChipsScrollArea"));
    _chipsArea->setFrameShape(QFrame::NoFrame);
    _chipsArea->setWidgetResizable(true);
    _chipsArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _chipsArea->setVisible(false);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, ThemeData::Spacing::medium, 0, 0);
    column->setSpacing(ThemeData::Spacing::medium);
    for (QWidget* part : std::initializer_list<QWidget*> {_searchEdit, _chipsArea, _buildStockCard()}) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(ThemeData::Spacing::large, 0, ThemeData::Spacing::large, 0);
        row->addWidget(part);
        column->addLayout(row);
    }
    column->addWidget(_buildList(), 1);
    _page->setBody(body);

    _newItemButton = new QPushButton(Icons::icon(IconName::Add), tr("صنف جديد"), this);
    _newItemButton->setObjectName(QStringLiteral("newItemButton"));
    _newItemButton->setProperty("tone", QStringLiteral("primary"));
    connect(_newItemButton, &QPushButton::clicked, this, [this] {
        startDetached(InventoryDialogs::addItem(_container, this), QStringLiteral("InventoryDialogs::addItem"));
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_page);

    connect(_notifier, &StateNotifierBase::stateChanged, this, &InventoryScreen::_renderState);
    connect(_model, &RecordTableModelBase::recordsChanged, this, &InventoryScreen::_renderRows);
    connect(_model, &RecordTableModelBase::loadingChanged, this, &InventoryScreen::_renderRows);
    connect(_model, &RecordTableModelBase::loadFailed, this, &InventoryScreen::_renderRows);
    // A movement, an item added or a category renamed changes the rows read so far, in place.
    onBookChanged(_container, this, StockListReader::tables(), [this] { _feed->refresh(); });
    _container.listen(
        warehousesProvider,
        this,
        [this](const AsyncValue<QList<Warehouse>>& warehouses) { _renderWarehouses(warehouses); },
        true);
    _container.listen(
        lowStockItemsProvider,
        this,
        [this](const AsyncValue<QList<InventoryItemWithCategory>>& items) { _renderLowStock(items); },
        true);
    _container.listen(
        inventoryCategoriesProvider,
        this,
        [this](const AsyncValue<QList<InventoryCategory>>& categories) { _renderCategories(categories); },
        true);
    _container.listen(
        totalInventoryValueProvider, this, [this](const AsyncValue<double>& value) { _renderValue(value); }, true);
    // Kept read while the screen is open, so that the add-item dialog finds the default warehouse already known
    // when it opens (it reads it once and does not wait for it). Read afresh for each screen: the value is not
    // watched, and the warehouse screens change the default without telling it.
    _container.invalidate(defaultWarehouseProvider);
    _container.listen(
        defaultWarehouseProvider, this, [](const AsyncValue<std::optional<Warehouse>>&) {}, true);
    _renderState();
}

QWidget* InventoryScreen::_buildStockCard()
{
    const ThemeData& theme = AppTheme::current();
    auto* texts = new QWidget;
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    auto* warehouseRow = new QHBoxLayout;
    warehouseRow->addWidget(iconLabel(IconName::Storage, 16, theme.onPrimaryContainer));
    _warehouseLabel = new QLabel;
    _warehouseLabel->setObjectName(QStringLiteral("stockWarehouseLabel"));
    setTextStyle(_warehouseLabel, TextStyle::BodySmall);
    warehouseRow->addWidget(_warehouseLabel, 1);
    textColumn->addLayout(warehouseRow);
    auto* caption = new QLabel(tr("قيمة المخزون"));
    setTextStyle(caption, TextStyle::Body);
    textColumn->addWidget(caption);
    _valueLabel = new QLabel;
    _valueLabel->setObjectName(QStringLiteral("stockValueLabel"));
    setTextStyle(_valueLabel, TextStyle::HeadlineLarge);
    textColumn->addWidget(_valueLabel, 0, Qt::AlignLeading);
    _valueSpinner = new CircularProgressIndicator;
    textColumn->addWidget(_valueSpinner, 0, Qt::AlignLeading);

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    setUniformMargins(row, ThemeData::Spacing::large);
    row->addWidget(texts, 1);
    row->addWidget(iconLabel(IconName::Inventory, 56, theme.primary));
    QFrame* stockCard = card({content});
    stockCard->setObjectName(QStringLiteral("stockValueCard"));
    return stockCard;
}

QWidget* InventoryScreen::_buildList()
{
    _listView = new InventoryItemListView;
    _listView->setObjectName(QStringLiteral("inventoryItemsListView"));
    _listView->setItemDelegate(new InventoryItemCardDelegate(_listView));
    _listView->setModel(_model);
    connect(_listView, &QListView::clicked, this, [this](const QModelIndex& index) { _openItem(index.row()); });
    connect(_listView, &QListView::activated, this, [this](const QModelIndex& index) { _openItem(index.row()); });

    auto* empty = new QWidget;
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch();
    emptyLayout->addWidget(
        iconLabel(IconName::Inventory, 64, AppTheme::current().onSurfaceVariant), 0, Qt::AlignCenter);
    _emptyTextLabel = new QLabel;
    _emptyTextLabel->setObjectName(QStringLiteral("itemsEmptyLabel"));
    _emptyTextLabel->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(_emptyTextLabel);
    auto* addFirst = new QPushButton(Icons::icon(IconName::Add), tr("إضافة صنف جديد"));
    addFirst->setObjectName(QStringLiteral("addFirstItemButton"));
    addFirst->setProperty("variant", QStringLiteral("text"));
    connect(addFirst, &QPushButton::clicked, this, [this] {
        startDetached(InventoryDialogs::addItem(_container, this), QStringLiteral("InventoryDialogs::addItem"));
    });
    emptyLayout->addWidget(addFirst, 0, Qt::AlignCenter);
    emptyLayout->addStretch();

    _listState = new AsyncStateView(QStringLiteral("items"), _listView, empty);
    _listState->setErrorPrefix(tr("خطأ: "));
    return _listState;
}

void InventoryScreen::_renderState()
{
    const InventoryScreenState& state = _notifier->state();
    _feed->setQuery(_notifier->query());
    if (_chips) {
        const int selected = state.filter.categoryId ? _categoryIds.indexOf(*state.filter.categoryId) + 1 : 0;
        _chips->setSelectedIndex(selected);
    }
    _renderWarehouseMenu();
    _renderRows();
}

void InventoryScreen::_renderRows()
{
    const bool isSearching = !_notifier->state().filter.searchText.isEmpty();
    _emptyTextLabel->setText(isSearching ? tr("لا توجد نتائج") : tr("لا توجد أصناف"));
    if (_model->rowCount() > 0)
        _listState->showContent();
    else if (!_model->errorText().isEmpty())
        _listState->showError(_model->errorText());
    else if (_model->hasLoadedAll() && !_model->isLoading())
        _listState->showEmpty();
    else
        _listState->showLoading();
}

void InventoryScreen::_renderWarehouses(const AsyncValue<QList<Warehouse>>& warehouses)
{
    const bool hasList = warehouses.hasData();
    _warehouses = hasList ? warehouses.value() : QList<Warehouse>();
    _hasWarehouses = !_warehouses.isEmpty();
    _warehouseButton->setVisible(hasList && _hasWarehouses);
    _addWarehouseButton->setVisible(hasList && !_hasWarehouses);
    _renderWarehouseMenu();
}

void InventoryScreen::_renderWarehouseMenu()
{
    const std::optional<QString>& selected = _notifier->state().filter.warehouseId;
    const ThemeData& theme = AppTheme::current();
    const auto entry = [&](IconName icon, const QString& text, bool isSelected, const QString& name) {
        QAction* action = _warehouseMenu->addAction(
            Icons::icon(icon, IconStyle::Outlined, isSelected ? theme.primary : QColor()), text);
        action->setObjectName(name);
        QFont font = action->font();
        font.setBold(isSelected);
        action->setFont(font);
        return action;
    };
    _warehouseMenu->clear();
    connect(entry(IconName::Dashboard, tr("كل المستودعات"), !selected, QStringLiteral("allWarehousesAction")),
            &QAction::triggered,
            this,
            [this] { _notifier->selectWarehouse(std::nullopt); });
    _warehouseMenu->addSeparator();
    QString shownName = tr("كل المستودعات");
    for (const Warehouse& warehouse : std::as_const(_warehouses)) {
        const bool isSelected = selected == warehouse.id;
        if (isSelected)
            shownName = InventoryList::warehouseName(warehouse);
        QAction* action = entry(warehouse.isDefault ? IconName::Star : IconName::Storage,
                                InventoryList::warehouseName(warehouse),
                                isSelected,
                                QStringLiteral("warehouseAction"));
        action->setData(warehouse.id);
        connect(action, &QAction::triggered, this, [this, id = warehouse.id] { _notifier->selectWarehouse(id); });
    }
    _warehouseMenu->addSeparator();
    connect(entry(IconName::Settings, tr("إدارة المستودعات"), false, QStringLiteral("manageWarehousesAction")),
            &QAction::triggered,
            this,
            [this] {
                // The warehouses' own screens: the list, and from it each warehouse's detail and edit. After the
                // menu has closed, not inside its own event handling.
                QTimer::singleShot(0, this, [this] {
                    startDetached(_router.push(QStringLiteral("/warehouses")), QStringLiteral("Opening a page"));
                });
            });
    _warehouseLabel->setText(shownName);
}

void InventoryScreen::_renderLowStock(const AsyncValue<QList<InventoryItemWithCategory>>& items)
{
    _lowStock = items.hasData() ? items.value() : QList<InventoryItemWithCategory>();
    _lowStockControl->setVisible(!_lowStock.isEmpty());
    _lowStockBadge->setText(QString::number(_lowStock.size()));
}

void InventoryScreen::_renderCategories(const AsyncValue<QList<InventoryCategory>>& categories)
{
    const QList<InventoryCategory> rows = categories.hasData() ? categories.value() : QList<InventoryCategory>();
    _categoryIds.clear();
    QStringList labels {tr("الكل")};
    for (const InventoryCategory& category : rows) {
        _categoryIds.append(category.id);
        labels.append(InventoryList::categoryName(category));
    }
    _chips = nullptr;
    _chipsArea->setVisible(!rows.isEmpty());
    if (rows.isEmpty()) {
        delete _chipsArea->takeWidget();
        return;
    }
    auto* chips = new ChoiceChips(labels);
    chips->setObjectName(QStringLiteral("categoryChoiceChips"));
    _chipsArea->setWidget(chips);
    _chipsArea->setFixedHeight(chips->sizeHint().height() + ThemeData::Spacing::extraSmall);
    _chips = chips;
    connect(chips, &ChoiceChips::selectedIndexChanged, this, [this](int index) {
        _notifier->selectCategory(index == 0 ? std::nullopt : std::optional<QString>(_categoryIds.value(index - 1)));
    });
    _renderState();
}

void InventoryScreen::_renderValue(const AsyncValue<double>& value)
{
    _valueSpinner->setVisible(value.isLoading());
    _valueLabel->setVisible(!value.isLoading());
    if (value.hasData())
        _valueLabel->setText(Formatters::fixed(value.value(), 2) + tr(" ج.س"));
    else if (value.hasError())
        _valueLabel->setText(QStringLiteral("--"));
}

void InventoryScreen::_openItem(int row)
{
    if (row < 0 || row >= _model->rowCount())
        return;
    // A double click reports the card twice: one sheet is enough.
    for (const ItemDetailsSheet* open : window()->findChildren<ItemDetailsSheet*>())
        if (open->isVisible())
            return;
    ItemDetailsSheet::show(_container, this, _model->record(row));
}

void InventoryScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _newItemButton->adjustSize();
    // Room between the mark and the label, which the button's own hint leaves out.
    _newItemButton->resize(_newItemButton->width() + ThemeData::Spacing::large, _newItemButton->height());
    const int margin = ThemeData::Spacing::large;
    const QRect logical(width() - _newItemButton->width() - margin,
                        height() - _newItemButton->height() - margin,
                        _newItemButton->width(),
                        _newItemButton->height());
    _newItemButton->setGeometry(QStyle::visualRect(layoutDirection(), rect(), logical));
    _newItemButton->raise();
}

} // namespace ledrovo
