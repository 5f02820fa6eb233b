#include "presentation/screens/products/ProductsScreen.h"

#include "core/theme/AppTheme.h"
#include "core/utils/DetachedTask.h"
#include "core/utils/Formatters.h"
#include "core/widgets/KitWidgets.h"
#include "core/widgets/ListPage.h"
#include "core/widgets/RecordFilterProxyModel.h"
#include "core/widgets/RecordTableModel.h"
#include "core/widgets/ToolbarButton.h"
#include "core/widgets/ToolbarSeparator.h"
#include "platform/router/Router.h"
#include "platform/state/ProviderContainer.h"
#include "platform/ui/Icons.h"
#include "providers/ProductProviders.h"
#include "providers/products/ProductList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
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

QList<Column> productColumns()
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("ledrovo::ProductsScreen", text); };
    return {
        Column::text(tr("الكود"), [](const Product& p) { return p.code.value_or(QStringLiteral("-")); }),
        Column::text(tr("الاسم"), [](const Product& p) { return ProductList::displayName(p); })
            .withWidthShare(3)
            .withRole([](const Product& p, int role) {
                return role == Qt::ToolTipRole && p.nameAr ? QVariant(p.name) : QVariant();
            }),
        Column::text(
            tr("النوع"),
            [tr](const Product& p) { return p.productType == QLatin1String("product") ? tr("منتج") : tr("خدمة"); }),
        Column::text(tr("السعر"), [](const Product& p) { return Formatters::money(p.unitPrice, p.currency); }),
        Column::text(
            tr("التكلفة"),
            [](const Product& p) { return p.costPrice > 0 ? Formatters::fixed(p.costPrice, 2) : QStringLiteral("-"); }),
        Column::text(tr("المخزون"),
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
        Column::text(tr("الحالة"), [tr](const Product& p) { return p.isActive ? tr("نشط") : tr("غير نشط"); })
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
    _model->setRecordKey([](const Product& product) { return product.id; });
    _page->searchLineEdit()->setPlaceholderText(tr("بحث في المنتجات..."));

    auto* add = new ToolbarButton(
        IconName::Add, tr("منتج/خدمة جديدة"), [this] { _openNew(); }, QStringLiteral("Ctrl+N"));
    add->setObjectName(QStringLiteral("newProductToolButton"));
    auto* refresh = new ToolbarButton(
        IconName::Refresh,
        tr("تحديث"),
        [this] {
            _container.invalidate(productsWithTypeProvider(ProductList::streamTypeOf(_typeFilter)));
            _container.invalidate(productStatsProvider);
        },
        QStringLiteral("F5"));
    refresh->setObjectName(QStringLiteral("refreshToolButton"));
    auto* filter = new QToolButton;
    filter->setObjectName(QStringLiteral("typeFilterToolButton"));
    filter->setIcon(Icons::icon(IconName::Filter));
    filter->setToolTip(tr("تصفية"));
    filter->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(filter);
    for (const QString& type : {QStringLiteral("all"), QStringLiteral("product"), QStringLiteral("service")})
        menu->addAction(typeText(type), this, [this, type] { _tabBar->setCurrentIndex(ProductList::tabIndexOf(type)); })
            ->setData(type);
    filter->setMenu(menu);
    _page->addToolbarAction(add);
    _page->addToolbarAction(new ToolbarSeparator);
    _page->addToolbarAction(refresh);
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
        _router.push(QStringLiteral("/products/") + _model->record(row).id);
    });

    _countLabel = new QLabel(QStringLiteral("..."));
    _countLabel->setObjectName(QStringLiteral("productCountLabel"));
    _viewLabel = new QLabel;
    _viewLabel->setObjectName(QStringLiteral("productViewLabel"));
    _page->setStatus({_countLabel}, {_viewLabel});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_page);
    connect(_page, &ListPage::searchChanged, this, [this] {
        startDetached(_runSearch(), QStringLiteral("Searching the products"));
    });
    connect(_page, &ListPage::wideChanged, this, &ProductsScreen::_showEmptyState);

    _container.listen(
        productStatsProvider, this, [this](const AsyncValue<ProductStats>& stats) { _renderStats(stats); }, true);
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
    _router.push(QStringLiteral("/products/new"));
}

void ProductsScreen::_renderStats(const AsyncValue<ProductStats>& stats)
{
    QLayout* chips = _chips->layout();
    while (QLayoutItem* item = chips->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const ProductStats* counts = stats.valueOrNull();
    if (!counts)
        return;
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
    _watchProducts();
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

void ProductsScreen::_watchProducts()
{
    disconnect(_productsWatch);
    // A search over the tab before must not show its rows under this one.
    ++_searchRun;
    _isDelivered = false;
    _page->showLoading();
    _countLabel->setText(QStringLiteral("..."));
    _productsWatch = _container.listen(
        productsWithTypeProvider(ProductList::streamTypeOf(_typeFilter)),
        this,
        [this](const AsyncValue<QList<Product>>& products) { _renderProducts(products); },
        true);
}

void ProductsScreen::_renderProducts(const AsyncValue<QList<Product>>& products)
{
    if (products.hasError()) {
        _page->showError(tr("خطأ: ") + products.errorText());
        return;
    }
    if (!products.hasData())
        return;
    _isDelivered = true;
    _delivered = products.value();
    _countLabel->setText(QString::number(_delivered.size()) + tr(" عنصر"));
    startDetached(_runSearch(), QStringLiteral("Searching the products"));
}

QCoro::Task<> ProductsScreen::_runSearch()
{
    // Only the latest search may show its rows; one that ends after a newer one started is dropped.
    const int run = ++_searchRun;
    if (!_isDelivered)
        co_return;
    QList<Product> delivered = _delivered;
    const QString searchText = _page->searchText();
    const QPointer<ProductsScreen> self(this);
    QList<Product> found = co_await ProductList::searchOnWorker(delivered, searchText);
    if (!self || run != self->_searchRun)
        co_return;
    self->_model->setRecords(std::move(found));
}

} // namespace ledrovo
