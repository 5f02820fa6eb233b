/*
 * Shows one warehouse from two independent reads. The warehouse record arrives through
 * warehouseProvider and decides the state of the whole page, with the header card built anew for
 * each record. The items and their totals come through a ListFeed on the stock reader: pages of
 * rows go into the _items model, the totals into the two figures, and the count chooses between
 * the list and the "no items" card. The constructor builds all widgets before starting either
 * read, because the callbacks write into them.
 */
#include "presentation/screens/warehouses/WarehouseDetailScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "kit/AppBar.h"
#include "kit/KitWidgets.h"
#include "kit/ListFeed.h"
#include "kit/MobileListView.h"
#include "kit/PageScaffold.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/BidiText.h"
#include "platform/text/Formatters.h"
#include "providers/BookChanges.h"
#include "providers/DatabaseProviders.h"
#include "providers/ListReaderProviders.h"
#include "providers/inventory/InventoryList.h"
#include "providers/inventory/InventoryProviders.h"
#include "providers/products/ProductForm.h"
#include "providers/warehouses/WarehouseForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// One particular: the label in grey in a fixed column, the value in the rest of the width.
QWidget* infoRow(const QString& label, const QString& value, const QString& name)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    auto* labelLabel = new QLabel(label);
    labelLabel->setFixedWidth(120);
    setTextStyle(labelLabel, TextStyle::BodySmall);
    layout->addWidget(labelLabel);
    auto* valueLabel = new QLabel(value);
    // The name lets the value be found from outside: "phone" gives "phoneValueLabel".
    valueLabel->setObjectName(name + QStringLiteral("ValueLabel"));
    layout->addWidget(valueLabel, 1);
    return row;
}

// A tinted box: the icon, the value in bold below it, and the label in small text.
QWidget* statBox(const QString& label, QLabel* value, IconName icon, Tone tone)
{
    // The caller creates the value label and keeps its pointer, so the figure can be changed later
    // without rebuilding the box; here it is just styled and placed.
    const ToneColors colors = AppTheme::current().tone(tone);
    setTextStyle(value, TextStyle::TitleMedium);
    value->setAlignment(Qt::AlignCenter);
    auto* caption = new QLabel(label);
    caption->setAlignment(Qt::AlignCenter);
    setTextStyle(caption, TextStyle::BodySmall);
    QLabel* mark = iconLabel(icon, 28, colors.foreground);
    mark->setAlignment(Qt::AlignCenter);
    // Danger is the one tone passed on to the card. With the others, such as Success for the stock
    // value, the colour shows in the icon alone.
    return card({mark, value, caption}, tone == Tone::Danger ? Tone::Danger : Tone::Normal);
}

// The columns of the items kept here, a tile each.
enum class WarehouseItemColumn
{
    QuantityAndName,
    CodeAndUnit,
    SellingPrice,
    // Not a column: its value, 3, is the number of columns before it, so new columns belong above
    // it.
    Count,
};

} // namespace

// The container is not kept as a member; it is used here for the subscription and handed on to
// _readItems.
WarehouseDetailScreen::WarehouseDetailScreen(ProviderContainer& container,
                                             Router& router,
                                             QString warehouseId,
                                             QWidget* parent)
    : QWidget(parent)
    , _warehouseId(std::move(warehouseId))
{
    setObjectName(QStringLiteral("warehouseDetailScreen"));
    // The title is empty because the warehouse's name is not known yet; _renderWarehouse sets it.
    _page = new PageScaffold(QString(), this);
    auto* editButton = new QToolButton;
    editButton->setObjectName(QStringLiteral("editWarehouseButton"));
    editButton->setIcon(Icons::icon(IconName::Edit));
    editButton->setToolTip(tr("تعديل المستودع"));
    // The id is copied into the handler, but the router is held by reference and so must outlive
    // this screen. An id of "w1" opens "/warehouses/w1/edit".
    connect(editButton, &QToolButton::clicked, this, [&router, id = _warehouseId] {
        startDetached(router.push(QStringLiteral("/warehouses/") + id + QStringLiteral("/edit")),
                      QStringLiteral("Opening a page"));
    });
    _page->addAction(editButton);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    // The host and its layout stay for the life of the screen, while _renderWarehouse swaps the
    // card inside. This keeps the header in its place above the figures.
    _headerHost = new QWidget;
    _headerLayout = new QVBoxLayout(_headerHost);
    _headerLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_headerHost);

    // Both figures start from empty totals and stay so until _showTotals receives a finished read.
    _countValueLabel = new QLabel(QStringLiteral("0"));
    _countValueLabel->setObjectName(QStringLiteral("itemCountLabel"));
    _valueValueLabel = new QLabel(InventoryList::stockValueText({}));
    _valueValueLabel->setObjectName(QStringLiteral("stockValueLabel"));
    auto* statsTitle = new QLabel(tr("إحصائيات المستودع"));
    setTextStyle(statsTitle, TextStyle::TitleMedium);
    auto* stats = new QWidget;
    auto* statsLayout = new QHBoxLayout(stats);
    statsLayout->addWidget(statBox(tr("عدد الأصناف"), _countValueLabel, IconName::Inventory, Tone::Normal));
    statsLayout->addWidget(statBox(tr("إجمالي القيمة"), _valueValueLabel, IconName::Currency, Tone::Success));
    column->addWidget(card({statsTitle, stats}));

    auto* itemsTitle = new QLabel(tr("الأصناف في المستودع"));
    setTextStyle(itemsTitle, TextStyle::TitleMedium);
    column->addWidget(itemsTitle);
    auto* noItems = new QLabel(tr("لا توجد أصناف في هذا المستودع"));
    noItems->setObjectName(QStringLiteral("noItemsLabel"));
    noItems->setAlignment(Qt::AlignCenter);
    setTextStyle(noItems, TextStyle::BodySmall);
    // Kept as the card, not the label, so that hiding it removes the frame as well.
    _noItemsCard = card({noItems});
    column->addWidget(_noItemsCard);

    _itemsList = _buildItemsList();
    column->addWidget(_itemsList, 1);
    _page->setBody(body);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_page);

    // The body must be in place by now, since the callback fills _headerLayout and switches _page
    // between its states.
    container.listen(
        warehouseProvider(_warehouseId),
        this,
        [this](const AsyncValue<std::optional<Warehouse>>& warehouse) { _renderWarehouse(warehouse); },
        true);
    _readItems(container);
}

// The items kept here, a tile each: the whole quantity and name, the code and unit, the selling price.
MobileListView* WarehouseDetailScreen::_buildItemsList()
{
    using Column = ColumnDescriptor<InventoryItemWithCategory>;
    using enum WarehouseItemColumn;
    // The model starts empty and is filled by the feed made in _readItems. Each column is tied to
    // its enum value, which the tile below uses to pick title, subtitle and trailing text.
    _items = new RecordTableModel<InventoryItemWithCategory>(
        columnsInOrder<WarehouseItemColumn, InventoryItemWithCategory>(
            {{QuantityAndName,
              Column::text(tr("الصنف"),
                           [](const InventoryItemWithCategory& entry) {
                               // The whole quantity leads the row, cut towards zero.
                               const auto whole = static_cast<qint64>(entry.item.quantity);
                               // A quantity of 2.75 shows as 2 and one of 0.5 as 0. The Arabic
                               // name is preferred, with the other name as the fallback, and it is
                               // isolated so that its direction does not reorder the number and
                               // the sign beside it.
                               return QString::number(whole) + QStringLiteral(" × ")
                                   + BidiText::isolate(entry.item.nameAr.value_or(entry.item.name));
                           })},
             {CodeAndUnit,
              Column::text(tr("الرمز"),
                           [](const InventoryItemWithCategory& entry) {
                               // Isolation keeps a code in Latin letters from changing places with
                               // the Arabic label and the separator around it.
                               return tr("رمز: ") + BidiText::isolate(entry.item.sku) + QStringLiteral(" · ")
                                   + ProductForm::unitLabel(entry.item.unit);
                           })},
             {SellingPrice,
              Column::text(tr("سعر البيع"),
                           [](const InventoryItemWithCategory& entry) {
                               // Currency and decimals come from the entry itself, so items priced
                               // in different currencies can stand in one list.
                               return InventoryList::moneyText(
                                   entry.item.sellingPrice, entry.item.currency, entry.decimals);
                           })}}),
        this);
    // Identifies a row by its item's id, which stays the same when a refresh moves the row
    // elsewhere.
    _items->setRecordKey([](const InventoryItemWithCategory& entry) { return entry.item.id; });
    // No filter is set on the proxy here; the restriction to this warehouse is made by the query
    // in _readItems.
    auto* rows = new RecordFilterProxyModel(_items, this);
    auto* list = new MobileListView(
        TileParts<WarehouseItemColumn> {.title = QuantityAndName, .subtitle = CodeAndUnit, .trailing = SellingPrice});
    list->setObjectName(QStringLiteral("warehouseItemsList"));
    list->setRecordModel(rows);
    return list;
}

// Takes the states in order: loading, failed, no such warehouse, found. The value is read after
// the first two are ruled out, and the first three return before the header is touched.
void WarehouseDetailScreen::_renderWarehouse(const AsyncValue<std::optional<Warehouse>>& warehouse)
{
    if (warehouse.isLoading()) {
        _page->showLoading();
        return;
    }
    if (warehouse.hasError()) {
        _page->showError(tr("خطأ: ") + ErrorMessages::forUser(warehouse.error()));
        return;
    }
    // The read succeeded, but the optional inside it is empty: there is no warehouse with this id.
    // That is shown as an empty page, not as an error.
    if (!warehouse.value()) {
        _page->appBar()->setTitle(tr("المستودع"));
        _page->showEmpty(IconName::Storage, tr("المستودع غير موجود"));
        return;
    }
    const Warehouse& shown = *warehouse.value();
    _page->appBar()->setTitle(WarehouseForm::displayName(shown));
    // A layout item does not own its widget, so both are deleted. Without this loop each new
    // version of the record would add another card below the old one.
    while (QLayoutItem* item = _headerLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _headerLayout->addWidget(_headerCardOf(shown));
    // Comes after the header is filled, so the page leaves its loading, error or empty state with
    // the new card already in place.
    _page->showContent();
}

// Builds a new card at each call and keeps no pointer to it; the caller's layout takes it over,
// and the next render deletes it.
QWidget* WarehouseDetailScreen::_headerCardOf(const Warehouse& warehouse)
{
    const ThemeData& theme = AppTheme::current();
    auto* head = new QWidget;
    auto* headLayout = new QHBoxLayout(head);
    headLayout->addWidget(warehouse.isDefault ? iconLabel(IconName::Star, 32, theme.warning.foreground)
                                              : iconLabel(IconName::Storage, 32, theme.primary));
    auto* names = new QVBoxLayout;
    auto* name = new QLabel(WarehouseForm::displayName(warehouse));
    name->setObjectName(QStringLiteral("warehouseNameLabel"));
    setTextStyle(name, TextStyle::TitleMedium);
    names->addWidget(name);
    auto* code = new QLabel(tr("رمز: ") + BidiText::isolate(warehouse.code));
    setTextStyle(code, TextStyle::BodySmall);
    names->addWidget(code);
    headLayout->addLayout(names);
    headLayout->addStretch();
    QLabel* status = warehouse.isActive ? badge(tr("نشط"), Tone::Success) : badge(tr("غير نشط"), Tone::Danger);
    status->setObjectName(QStringLiteral("statusBadgeLabel"));
    headLayout->addWidget(status);

    QList<QWidget*> rows {head, divider()};
    // A missing Arabic name keeps its row and shows a dash, whereas a missing address or phone
    // drops the whole row.
    rows.append(infoRow(tr("الاسم (عربي)"), warehouse.nameAr.value_or(QStringLiteral("-")), QStringLiteral("nameAr")));
    rows.append(infoRow(tr("الاسم (إنجليزي)"), warehouse.name, QStringLiteral("name")));
    if (warehouse.address)
        rows.append(infoRow(tr("العنوان"), *warehouse.address, QStringLiteral("address")));
    // The number is forced left to right, as right-to-left text around it could otherwise move a
    // leading plus sign or reorder its groups of digits.
    if (warehouse.phone)
        rows.append(infoRow(tr("الهاتف"), BidiText::leftToRight(*warehouse.phone), QStringLiteral("phone")));
    rows.append(
        infoRow(tr("المستودع الافتراضي"), warehouse.isDefault ? tr("نعم") : tr("لا"), QStringLiteral("isDefault")));
    return card(rows);
}

// The items kept here, by name, a page at a time as the list scrolls, with their number and stock value read apart;
// again after every change to the stock.
void WarehouseDetailScreen::_readItems(ProviderContainer& container)
{
    // "No items" waits for the figures to say so.
    _noItemsCard->hide();
    // The callbacks below copy this shared pointer, so the reader lives as long as they do.
    std::shared_ptr<StockListReader> reader = container.read(stockListReaderProvider);
    auto* feed = new ListFeed<InventoryItemWithCategory, StockListQuery, StockListTotals>(
        _items,
        [reader](StockListQuery query, qint64 offset, int count) {
            return reader->page(std::move(query), offset, count);
        },
        [reader](StockListQuery query) { return reader->totals(std::move(query)); },
        [this](const AsyncValue<StockListTotals>& totals) { _showTotals(totals); },
        this);
    // The tenant is read once, here, and a missing one is passed on as an empty string. The query
    // is set before the subscription below, so a refresh finds one in place.
    feed->setQuery(StockListQuery {.tenantId = container.read(currentTenantIdProvider).value_or(QString()),
                                   .warehouseId = _warehouseId});
    onBookChanged(container, this, StockListReader::tables(), [feed] { feed->refresh(); });
}

// A failed read of the figures counts as no items; a read still running leaves the figures shown.
void WarehouseDetailScreen::_showTotals(const AsyncValue<StockListTotals>& totals)
{
    // Returning here keeps the old figures and the list in view during a refresh, instead of
    // flashing zero and the "no items" card.
    if (totals.isLoading())
        return;
    const StockListTotals figures = totals.valueOrNull() ? *totals.valueOrNull() : StockListTotals {};
    _countValueLabel->setText(QString::number(figures.count));
    _valueValueLabel->setText(InventoryList::stockValueText(figures));
    // The two conditions are opposites, so one of the two is shown: with a count of 0 the card,
    // with a count of 3 the list.
    _noItemsCard->setVisible(figures.count == 0);
    _itemsList->setVisible(figures.count > 0);
}

} // namespace ledrovo
