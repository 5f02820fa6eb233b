/*
 * Shows the products and services as a searchable list with type tabs, counts and sortable
 * columns. The tab and the search text are the inputs: _setTypeFilter and the search signal both
 * end in _readShown, which gives the feed a new query, and the counts come back through
 * _renderCounts. The type menu works by moving the tab, so the type has one source. The column
 * functions share one CurrencyUnits object with the screen, which overwrites it when the decimals
 * arrive. The constructor builds the feed and the widgets first and sets the filter last, since
 * that step uses them all.
 */
#include "presentation/screens/products/ProductsScreen.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "kit/KitParts.h"
#include "kit/KitWidgets.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "providers/BookChanges.h"
#include "providers/DatabaseProviders.h"
#include "providers/ListReaderProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace ledrovo
{

namespace
{

using Column = ColumnDescriptor<Product>;

// Anything other than the two known types gets the label for all, which is how "all" itself is
// handled.
QString typeText(const QString& typeFilter)
{
    if (typeFilter == QLatin1String("product"))
        return QCoreApplication::translate("ledrovo::ProductsScreen", "منتجات");
    if (typeFilter == QLatin1String("service"))
        return QCoreApplication::translate("ledrovo::ProductsScreen", "خدمات");
    return QCoreApplication::translate("ledrovo::ProductsScreen", "الكل");
}

// A service never counts as tracked, even with trackInventory set. The stock column uses this for
// both its text and its colour, so the two agree on which rows have stock.
bool tracksStock(const Product& product)
{
    return product.productType == QLatin1String("product") && product.trackInventory;
}

// The price and cost columns hold the shared pointer and look up the decimals when a cell is
// drawn. New content in the same object therefore reaches them without rebuilding the columns.
QList<Column> productColumns(std::shared_ptr<const CurrencyUnits> units)
{
    // Stands in for the class's tr(), with the same context. The cell functions outlive this call,
    // so those that need it capture it by value.
    const auto tr = [](const char* text) { return QCoreApplication::translate("ledrovo::ProductsScreen", text); };
    using enum ProductColumn;
    return columnsInOrder<ProductColumn, Product>({
        {Code, Column::text(tr("الكود"), [](const Product& p) { return p.code.value_or(QStringLiteral("-")); })},
        {Name,
         Column::text(tr("الاسم"), [](const Product& p) { return ProductList::displayName(p); })
             .withWidthShare(3)
             .withRole([](const Product& p, int role) {
                 // Where an Arabic name is set, the tooltip gives the other name. For the
                 // remaining roles an empty QVariant means this function has nothing to add.
                 return role == Qt::ToolTipRole && p.nameAr ? QVariant(p.name) : QVariant();
             })},
        {Type,
         Column::text(
             tr("النوع"),
             [tr](const Product& p) { return p.productType == QLatin1String("product") ? tr("منتج") : tr("خدمة"); })},
        {Price,
         Column::text(tr("السعر"),
                      [units](const Product& p) {
                          // The decimals are looked up per row, as products in one list can have
                          // different currencies.
                          return Formatters::money(p.unitPrice, p.currency, units->decimalsOf(p.currency));
                      })},
        {Cost,
         Column::text(tr("التكلفة"),
                      [units](const Product& p) {
                          // A cost of zero is shown as a dash. Otherwise it is the bare number,
                          // without the currency that the price column passes on.
                          return p.costPrice > 0 ? Formatters::fixed(p.costPrice, units->decimalsOf(p.currency))
                                                 : QStringLiteral("-");
                      })},
        {Stock,
         Column::text(tr("المخزون"),
                      [](const Product& p) {
                          if (!tracksStock(p))
                              return QStringLiteral("-");
                          // Rounds to a whole number, halves away from zero: 2.5 is shown as "3".
                          // If isLowStock holds, it reads "⚠ 3".
                          const QString whole = QString::number(std::llround(p.stockQuantity));
                          return ProductList::isLowStock(p) ? QStringLiteral("⚠ ") + whole : whole;
                      })
             .withRole([](const Product& p, int role) {
                 // Rows with a dash get no colour of their own. The role is tested first, so the
                 // stock is only examined when a colour is asked for.
                 if (role != Qt::ForegroundRole || !tracksStock(p))
                     return QVariant();
                 // The theme is read at each request rather than captured, so a cell drawn after a
                 // theme change gets the new colours.
                 const ThemeData& theme = AppTheme::current();
                 return QVariant(ProductList::isLowStock(p) ? theme.warning.foreground : theme.success.foreground);
             })},
        {Status,
         Column::text(tr("الحالة"), [tr](const Product& p) { return p.isActive ? tr("نشط") : tr("غير نشط"); })
             .withRole([](const Product& p, int role) {
                 if (role != Qt::ForegroundRole)
                     return QVariant();
                 const ThemeData& theme = AppTheme::current();
                 return QVariant(p.isActive ? theme.success.foreground : theme.onSurfaceVariant);
             })},
    });
}

} // namespace

// The columns are passed to the base constructor, before the screen's own members exist. The units
// are therefore created here and handed on, so that columns and screen can share them.
ProductsScreen::ProductsScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : ProductsScreen(container, router, std::make_shared<CurrencyUnits>(), parent)
{
}

// The base is initialised before the members, so productColumns copies the pointer before _units
// moves from it. The move is safe only because of that order.
ProductsScreen::ProductsScreen(ProviderContainer& container,
                               Router& router,
                               std::shared_ptr<CurrencyUnits> units,
                               QWidget* parent)
    : RecordListScreen(
        QStringLiteral("products"),
        tr("المنتجات والخدمات"),
        productColumns(units),
        [](const Product& product) { return product.id; },
        parent)
    , _container(container)
    , _router(router)
    , _units(std::move(units))
    , _tenantId(container.read(currentTenantIdProvider).value_or(QString()))
{
    // The decimals of every currency, read once for the screen; the rows shown so far are drawn again with them.
    _container.listen(
        currencyUnitsProvider,
        this,
        [this](const AsyncValue<CurrencyUnits>& read) {
            // Without data the current units stay in use, and equal units cause no redraw.
            if (!read.hasData() || read.value() == *_units)
                return;
            *_units = read.value();
            // Tells the views that every cell may have changed, from the first to the last: with
            // 20 rows and 7 columns, (0, 0) to (19, 6). An empty list has no last row to name,
            // hence the test.
            if (records()->rowCount() > 0)
                emit records()->dataChanged(records()->index(0, 0),
                                            records()->index(records()->rowCount() - 1, records()->columnCount() - 1));
        },
        true);
    std::shared_ptr<ProductListReader> reader = _container.read(productListReaderProvider);
    // The lambda keeps its own shared pointer to the reader, so the reader lives as long as the
    // feed can ask it for counts.
    _feed = feedFrom<ProductListQuery, ProductList::ProductCounts>(
        reader,
        [reader](ProductListQuery query) { return ProductList::readCounts(reader, std::move(query)); },
        [this](const AsyncValue<ProductList::ProductCounts>& counts) { _renderCounts(counts); });
    // Type, cost and status have no sort key here, so the map offers sorting for the other four
    // columns only.
    _feed->setSortColumns(QMap<ProductColumn, ProductSortKey> {{ProductColumn::Code, ProductSortKey::Code},
                                                               {ProductColumn::Name, ProductSortKey::Name},
                                                               {ProductColumn::Price, ProductSortKey::Price},
                                                               {ProductColumn::Stock, ProductSortKey::Stock}});
    page()->searchLineEdit()->setPlaceholderText(tr("بحث في المنتجات..."));
    _buildActions();
    _buildBands();
    _buildList();
    connect(page(), &ListPage::searchChanged, this, &ProductsScreen::_readShown);
    connect(page(), &ListPage::wideChanged, this, &ProductsScreen::_showEmptyState);
    // A new product, an edit or a sale that moves the stock changes the rows read so far and the counts.
    onBookChanged(_container, this, ProductListReader::tables(), [this] { _feed->refresh(); });
    // Starts the first read with the default type. It must stay after the build steps: it writes
    // to _viewLabel and uses _emptyAddButton, and the counts it leads to need _chips and
    // _countLabel.
    _setTypeFilter(_typeFilter);
}

void ProductsScreen::_buildActions()
{
    page()->addNewAndRefreshActions(
        tr("منتج/خدمة جديدة"),
        QStringLiteral("newProductToolButton"),
        [this] { _openNew(); },
        [this] { _feed->refresh(); });
    QToolButton* filter = menuButton(IconName::Filter, tr("تصفية"), QStringLiteral("typeFilterToolButton"));
    // Choosing a type moves the tab, and the tab's signal then sets the filter, so menu and tabs
    // can't disagree. Choosing the type already shown does nothing, as the tab doesn't change.
    // _tabBar is made later, in _buildBands, but is only read when an entry is chosen.
    for (const QString& type : {QStringLiteral("all"), QStringLiteral("product"), QStringLiteral("service")})
        filter->menu()
            ->addAction(typeText(type), this, [this, type] { _tabBar->setCurrentIndex(ProductList::tabIndexOf(type)); })
            ->setData(type);
    page()->addToolbarAction(filter, true);
    page()->addNarrowAction(
        newRecordButton(IconName::Add, tr("إضافة"), QStringLiteral("mobileAddButton"), [this] { _openNew(); }));
}

// The count chips on wide windows, and the type tabs.
void ProductsScreen::_buildBands()
{
    auto* chipsBand = new QWidget;
    chipsBand->setObjectName(QStringLiteral("productStatsBand"));
    auto* bandLayout = new QHBoxLayout(chipsBand);
    _chips = new QWidget;
    // The layout installs itself on _chips and belongs to it; _renderCounts finds it again through
    // layout().
    new QHBoxLayout(_chips);
    _chips->layout()->setContentsMargins(0, 0, 0, 0);
    bandLayout->addWidget(_chips);
    bandLayout->addStretch();
    page()->addBand(chipsBand, ListPage::Width::Wide);

    _tabBar = new QTabBar;
    _tabBar->setObjectName(QStringLiteral("productTypeTabBar"));
    // The position of a tab is its meaning: tabIndexOf and typeFilterOf translate between index
    // and type, so a tab added or moved here needs the same change there.
    for (const QString& label : {tr("الكل"), tr("منتجات"), tr("خدمات")})
        _tabBar->addTab(label);
    _tabBar->setExpanding(true);
    _tabBar->setUsesScrollButtons(true);
    // Connected after the tabs are added, because adding the first one already emits
    // currentChanged, at a time when _viewLabel and _emptyAddButton don't exist yet.
    connect(_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        _setTypeFilter(ProductList::typeFilterOf(index));
    });
    page()->addBand(_tabBar);
}

void ProductsScreen::_buildList()
{
    showRecordsAs(TileParts<ProductColumn> {
        .title = ProductColumn::Name, .subtitle = ProductColumn::Price, .trailing = ProductColumn::Status});
    // Made once and kept; _showEmptyState hands the same button to the page each time and decides
    // whether it is visible.
    _emptyAddButton = newRecordButton(
        IconName::Add, tr("إضافة منتج أو خدمة"), QStringLiteral("emptyAddButton"), [this] { _openNew(); });
    connect(page(), &ListPage::recordActivated, this, [this](int row) {
        openPage(_router, QStringLiteral("/products/") + records()->record(row).id);
    });
    _viewLabel = new QLabel;
    _viewLabel->setObjectName(QStringLiteral("productViewLabel"));
    _countLabel = addCountStatus(QStringLiteral("productCountLabel"), {_viewLabel});
}

const QList<Product>& ProductsScreen::shownProducts() const
{
    return records()->records();
}

void ProductsScreen::_openNew()
{
    openPage(_router, QStringLiteral("/products/new"));
}

void ProductsScreen::_renderCounts(const AsyncValue<ProductList::ProductCounts>& figures)
{
    QLayout* chips = _chips->layout();
    // takeAt passes the item to the caller but does not delete its widget, so both are deleted
    // here. It returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = chips->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // This label counts the records of the current tab, while the chips below count over all
    // types. Without data it shows dots, and the chips stay away until figures arrive.
    _countLabel->setText(figures.hasData() ? QString::number(figures.value().ofTab) + tr(" عنصر")
                                           : QStringLiteral("..."));
    if (!figures.hasData())
        return;
    // Points into the argument, so it is good only during this call. The chips copy the numbers
    // into their text and keep no link to it.
    const ProductStats* counts = &figures.value().all;
    const auto chip = [chips](const QString& name, const QString& label, qint64 value, Tone tone) {
        QLabel* shown = badge(label + QStringLiteral(": ") + QString::number(value), tone);
        shown->setObjectName(name);
        chips->addWidget(shown);
    };
    chip(QStringLiteral("productsChipLabel"), tr("المنتجات"), counts->products, Tone::Normal);
    chip(QStringLiteral("servicesChipLabel"), tr("الخدمات"), counts->services, Tone::Normal);
    chip(QStringLiteral("activeChipLabel"), tr("نشط"), counts->active, Tone::Success);
    // With 8 products, 4 services, 10 active and none low, three chips are shown; the warning is
    // added from one low product upwards.
    if (counts->lowStock > 0)
        chip(QStringLiteral("lowStockChipLabel"), tr("مخزون منخفض"), counts->lowStock, Tone::Warning);
}

void ProductsScreen::_setTypeFilter(const QString& typeFilter)
{
    // Stored first, because _showEmptyState and _readShown both read the member and not the
    // argument.
    _typeFilter = typeFilter;
    _viewLabel->setText(tr("عرض: ") + typeText(typeFilter));
    _showEmptyState();
    _readShown();
}

void ProductsScreen::_showEmptyState()
{
    const bool isWide = page()->isWide();
    QString text = tr("لا توجد منتجات أو خدمات");
    // Narrow windows name the type that is missing, wide ones keep the general text. The wording
    // depends on both width and type, so this runs again when either changes.
    if (!isWide && _typeFilter != QLatin1String("all"))
        text = _typeFilter == QLatin1String("product") ? tr("لا توجد منتجات") : tr("لا توجد خدمات");
    setVisibleWhenPlaced(_emptyAddButton, isWide);
    page()->setEmptyState(IconName::Inventory, text, _emptyAddButton);
}

void ProductsScreen::_readShown()
{
    // Combines tenant, type and search text as they are now. Both the search signal and a change
    // of type come through here, so neither can drop the other's condition.
    _feed->setQuery(ProductList::queryOf(_tenantId, _typeFilter, page()->searchText()));
}

} // namespace ledrovo
