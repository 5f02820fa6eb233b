#include "presentation/screens/products/ProductsScreen.h"

#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "kit/KitParts.h"
#include "kit/KitWidgets.h"
#include "kit/ListFeed.h"
#include "kit/ListPage.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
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

using productsScreenColumn = ColumnDescriptor<Product>;

QString typeText(const QString& typeFilter)
{
    if (typeFilter == QLatin1String("product"))
        return QCoreApplication::translate("ledrovo::ProductsScreen", "منتجات");
    if (typeFilter == QLatin1String("service"))
        return QCoreApplication::translate("ledrovo::ProductsScreen", "خدمات");
    return QCoreApplication::translate("ledrovo::ProductsScreen", "الكل");
}

bool tracksStock(const Product& product)
{
    return product.productType == QLatin1String("product") && product.trackInventory;
}

QList<productsScreenColumn> productColumns()
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("ledrovo::ProductsScreen", text); };
    return {
        productsScreenColumn::text(tr("الكود"), [](const Product& p) { return p.code.value_or(QStringLiteral("-")); }),
        productsScreenColumn::text(tr("الاسم"), [](const Product& p) { return ProductList::displayName(p); })
            .withWidthShare(3)
            .withRole([](const Product& p, int role) {
                return role == Qt::ToolTipRole && p.nameAr ? QVariant(p.name) : QVariant();
            }),
        productsScreenColumn::text(
            tr("النوع"),
            [tr](const Product& p) { return p.productType == QLatin1String("product") ? tr("منتج") : tr("خدمة"); }),
        productsScreenColumn::text(tr("السعر"),
                                   [](const Product& p) { return Formatters::money(p.unitPrice, p.currency); }),
        productsScreenColumn::text(
            tr("التكلفة"),
            [](const Product& p) { return p.costPrice > 0 ? Formatters::fixed(p.costPrice, 2) : QStringLiteral("-"); }),
        productsScreenColumn::text(tr("المخزون"),
                                   [](const Product& p) {
                                       if (!tracksStock(p))
                                           return QStringLiteral("-");
                                       const QString whole = QString::number(std::llround(p.stockQuantity));
                                       return ProductList::isLowStock(p) ? QStringLiteral("⚠ ") + whole : whole;
                                   })
            .withRole([](const Product& p, int role) {
                if (role != Qt::ForegroundRole || !tracksStock(p))
                    return QVariant();
                const ThemeData& theme = AppTheme::current();
                return QVariant(ProductList::isLowStock(p) ? theme.warning.foreground : theme.success.foreground);
            }),
        productsScreenColumn::text(tr("الحالة"),
                                   [tr](const Product& p) { return p.isActive ? tr("نشط") : tr("غير نشط"); })
            .withRole([](const Product& p, int role) {
                if (role != Qt::ForegroundRole)
                    return QVariant();
                const ThemeData& theme = AppTheme::current();
                return QVariant(p.isActive ? theme.success.foreground : theme.onSurfaceVariant);
            }),
    };
}

} // namespace

ProductsScreen::ProductsScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _model(new RecordTableModel<Product>(productColumns(), this))
    , _rows(new RecordFilterProxyModel(_model, this))
    , _page(new ListPage(QStringLiteral("products"), tr("المنتجات والخدمات")))
{
    setObjectName(QStringLiteral("productsScreen"));
    _tenantId = _container.read(currentTenantIdProvider).value_or(QString());
    _model->setRecordKey([](const Product& product) { return product.id; });
    std::shared_ptr<ProductListReader> reader = _container.read(productListReaderProvider);
    _feed = new ListFeed<Product, ProductListQuery, ProductList::ProductCounts>(
        _model,
        [reader](ProductListQuery query, qint64 offset, int count) { return reader->page(query, offset, count); },
        [reader](ProductListQuery query) { return ProductList::readCounts(reader, std::move(query)); },
        [this](const AsyncValue<ProductList::ProductCounts>& counts) { _renderCounts(counts); },
        this);
    _feed->setSortColumns(QMap<int, ProductSortKey> {
        {0, ProductSortKey::Code}, {1, ProductSortKey::Name}, {3, ProductSortKey::Price}, {5, ProductSortKey::Stock}});
    _page->searchLineEdit()->setPlaceholderText(tr("بحث في المنتجات..."));

    _page->addNewAndRefreshActions(
        tr("منتج/خدمة جديدة"),
        QStringLiteral("newProductToolButton"),
        [this] { _openNew(); },
        [this] { _feed->refresh(); });
    QToolButton* filter = menuButton(IconName::Filter, tr("تصفية"), QStringLiteral("typeFilterToolButton"));
    for (const QString& type : {QStringLiteral("all"), QStringLiteral("product"), QStringLiteral("service")})
        filter->menu()
            ->addAction(typeText(type), this, [this, type] { _tabBar->setCurrentIndex(ProductList::tabIndexOf(type)); })
            ->setData(type);
    _page->addToolbarAction(filter, true);

    auto* mobileAddButton = new QPushButton(Icons::icon(IconName::Add), tr("إضافة"));
    mobileAddButton->setObjectName(QStringLiteral("mobileAddButton"));
    connect(mobileAddButton, &QPushButton::clicked, this, &ProductsScreen::_openNew);
    _page->addNarrowAction(mobileAddButton);

    auto* chipsBand = new QWidget;
    chipsBand->setObjectName(QStringLiteral("productStatsBand"));
    auto* bandLayout = new QHBoxLayout(chipsBand);
    _chips = new QWidget;
    new QHBoxLayout(_chips);
    _chips->layout()->setContentsMargins(0, 0, 0, 0);
    bandLayout->addWidget(_chips);
    bandLayout->addStretch();
    _page->addBand(chipsBand, ListPage::Width::Wide);

    _tabBar = new QTabBar;
    _tabBar->setObjectName(QStringLiteral("productTypeTabBar"));
    for (const QString& label : {tr("الكل"), tr("منتجات"), tr("خدمات")})
        _tabBar->addTab(label);
    _tabBar->setExpanding(true);
    _tabBar->setUsesScrollButtons(true);
    connect(_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        _setTypeFilter(ProductList::typeFilterOf(index));
    });
    _page->addBand(_tabBar);

    _page->setRecordModel(_rows, TileColumns {.title = 1, .subtitle = 3, .trailing = 6});
    _emptyAddButton = new QPushButton(Icons::icon(IconName::Add), tr("إضافة منتج أو خدمة"));
    _emptyAddButton->setObjectName(QStringLiteral("emptyAddButton"));
    connect(_emptyAddButton, &QPushButton::clicked, this, &ProductsScreen::_openNew);
    connect(_page, &ListPage::recordActivated, this, [this](int row) {
        startDetached(_router.push(QStringLiteral("/products/") + _model->record(row).id),
                      QStringLiteral("Opening a page"));
    });

    _countLabel = new QLabel(QStringLiteral("..."));
    _countLabel->setObjectName(QStringLiteral("productCountLabel"));
    _viewLabel = new QLabel;
    _viewLabel->setObjectName(QStringLiteral("productViewLabel"));
    _page->setStatus({_countLabel}, {_viewLabel});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_page);
    connect(_page, &ListPage::searchChanged, this, &ProductsScreen::_readShown);
    connect(_page, &ListPage::wideChanged, this, &ProductsScreen::_showEmptyState);

    // A new product, an edit or a sale that moves the stock changes the rows read so far and the counts.
    onBookChanged(_container, this, ProductListReader::tables(), [this] { _feed->refresh(); });
    _setTypeFilter(_typeFilter);
}

QString ProductsScreen::searchText() const
{
    return _page->searchText();
}

const QList<Product>& ProductsScreen::shownProducts() const
{
    return _model->records();
}

void ProductsScreen::_openNew()
{
    startDetached(_router.push(QStringLiteral("/products/new")), QStringLiteral("Opening a page"));
}

void ProductsScreen::_renderCounts(const AsyncValue<ProductList::ProductCounts>& figures)
{
    QLayout* chips = _chips->layout();
    while (QLayoutItem* item = chips->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _countLabel->setText(figures.hasData() ? QString::number(figures.value().ofTab) + tr(" عنصر")
                                           : QStringLiteral("..."));
    if (!figures.hasData())
        return;
    const ProductStats* counts = &figures.value().all;
    const auto chip = [chips](const QString& name, const QString& label, qint64 value, Tone tone) {
        QLabel* shown = badge(label + QStringLiteral(": ") + QString::number(value), tone);
        shown->setObjectName(name);
        chips->addWidget(shown);
    };
    chip(QStringLiteral("productsChipLabel"), tr("المنتجات"), counts->products, Tone::Normal);
    chip(QStringLiteral("servicesChipLabel"), tr("الخدمات"), counts->services, Tone::Normal);
    chip(QStringLiteral("activeChipLabel"), tr("نشط"), counts->active, Tone::Success);
    if (counts->lowStock > 0)
        chip(QStringLiteral("lowStockChipLabel"), tr("مخزون منخفض"), counts->lowStock, Tone::Warning);
}

void ProductsScreen::_setTypeFilter(const QString& typeFilter)
{
    _typeFilter = typeFilter;
    _viewLabel->setText(tr("عرض: ") + typeText(typeFilter));
    _showEmptyState();
    _readShown();
}

void ProductsScreen::_showEmptyState()
{
    const bool isWide = _page->isWide();
    QString text = tr("لا توجد منتجات أو خدمات");
    if (!isWide && _typeFilter != QLatin1String("all"))
        text = _typeFilter == QLatin1String("product") ? tr("لا توجد منتجات") : tr("لا توجد خدمات");
    _emptyAddButton->setVisible(isWide);
    _page->setEmptyState(IconName::Inventory, text, _emptyAddButton);
}

void ProductsScreen::_readShown()
{
    _feed->setQuery(ProductList::queryOf(_tenantId, _typeFilter, _page->searchText()));
}

} // namespace ledrovo
