#include "presentation/screens/products/ProductsScreen.h"

#include "core/theme/AppTheme.h"
#include "core/utils/Formatters.h"
#include "core/utils/ResponsiveContext.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/DataTableView.h"
#include "core/widgets/DesktopStatusBar.h"
#include "core/widgets/DesktopToolbar.h"
#include "core/widgets/KitWidgets.h"
#include "core/widgets/MobileListView.h"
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
#include <QStackedWidget>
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
        Column::text(
            tr("السعر"),
            [](const Product& p) { return Formatters::fixed(p.unitPrice, 2) + QLatin1Char(' ') + p.currency; }),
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
{
    setObjectName(QStringLiteral("productsScreen"));
    _model = new RecordTableModel<Product>(productColumns(), this);
    _rows = new RecordFilterProxyModel(_model, this);

    _appBar = new AppBar(tr("المنتجات والخدمات"));
    _mobileAddButton = new QPushButton(Icons::icon(IconName::Add), tr("إضافة"));
    _mobileAddButton->setObjectName(QStringLiteral("mobileAddButton"));
    connect(_mobileAddButton, &QPushButton::clicked, this, [this] { _router.push(QStringLiteral("/products/new")); });
    _appBar->addAction(_mobileAddButton);

    _tabBar = new QTabBar;
    _tabBar->setObjectName(QStringLiteral("productTypeTabBar"));
    for (const QString& label : {tr("الكل"), tr("منتجات"), tr("خدمات")})
        _tabBar->addTab(label);
    _tabBar->setExpanding(true);
    _tabBar->setUsesScrollButtons(true);
    connect(_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        _setTypeFilter(ProductList::typeFilterOf(index));
    });

    _table = new DataTableView;
    _table->setObjectName(QStringLiteral("productsTable"));
    _table->setRecordModel(_rows);
    _list = new MobileListView(TileColumns {.title = 1, .subtitle = 3, .trailing = 6});
    _list->setObjectName(QStringLiteral("productsList"));
    _list->setRecordModel(_rows);
    const auto open = [this](int row) { _router.push(QStringLiteral("/products/") + _model->record(row).id); };
    connect(_table, &DataTableView::recordActivated, this, open);
    connect(_list, &MobileListView::recordActivated, this, open);

    auto* state = new QWidget;
    auto* stateLayout = new QVBoxLayout(state);
    stateLayout->addStretch();
    _stateIconLabel = iconLabel(IconName::Inventory, 64, AppTheme::current().onSurfaceVariant);
    _stateIconLabel->setObjectName(QStringLiteral("productsStateIconLabel"));
    // A fixed-size icon sits at the leading edge of the column unless it is centred itself.
    stateLayout->addWidget(_stateIconLabel, 0, Qt::AlignHCenter);
    _stateTextLabel = new QLabel;
    _stateTextLabel->setObjectName(QStringLiteral("productsStateLabel"));
    _stateTextLabel->setAlignment(Qt::AlignCenter);
    stateLayout->addWidget(_stateTextLabel);
    _emptyAddButton = new QPushButton(Icons::icon(IconName::Add), tr("إضافة منتج أو خدمة"));
    _emptyAddButton->setObjectName(QStringLiteral("emptyAddButton"));
    connect(_emptyAddButton, &QPushButton::clicked, this, [this] { _router.push(QStringLiteral("/products/new")); });
    stateLayout->addWidget(_emptyAddButton, 0, Qt::AlignCenter);
    stateLayout->addStretch();

    _content = new QStackedWidget;
    _content->addWidget(_table);
    _content->addWidget(_list);
    _content->addWidget(state);
    // The narrow list must not inherit the wide table's minimum width.
    _content->setMinimumSize(1, 1);

    _countLabel = new QLabel(QStringLiteral("..."));
    _countLabel->setObjectName(QStringLiteral("productCountLabel"));
    _viewLabel = new QLabel;
    _viewLabel->setObjectName(QStringLiteral("productViewLabel"));
    _statusBar = new DesktopStatusBar({_countLabel}, {_viewLabel});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_appBar);
    layout->addWidget(_toolbar = _buildToolbar());
    // Shown only on wide windows: it must not hold a narrowing window at its own width.
    _toolbar->setMinimumWidth(1);
    layout->addWidget(_chipsBand = _buildChips());
    layout->addWidget(_tabBar);
    layout->addWidget(_content, 1);
    layout->addWidget(_statusBar);

    _container.listen(
        productStatsProvider, this, [this](const AsyncValue<ProductStats>& stats) { _renderStats(stats); }, true);
    _setTypeFilter(_typeFilter);
    _applyLayout();
}

QWidget* ProductsScreen::_buildToolbar()
{
    auto* add = new ToolbarButton(
        IconName::Add,
        tr("منتج/خدمة جديدة"),
        [this] { _router.push(QStringLiteral("/products/new")); },
        QStringLiteral("Ctrl+N"));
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

    auto* centre = new QWidget;
    auto* centreLayout = new QHBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(tr("المنتجات والخدمات"));
    setTextStyle(title, TextStyle::TitleMedium);
    centreLayout->addWidget(title);
    _searchEdit = searchLineEdit(tr("بحث في المنتجات..."));
    _searchEdit->setFixedWidth(300);
    connect(_searchEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        _searchText = text;
        _runSearch();
    });
    centreLayout->addWidget(_searchEdit);
    centreLayout->addStretch();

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
    return new DesktopToolbar({add, new ToolbarSeparator, refresh}, centre, {filter});
}

QWidget* ProductsScreen::_buildChips()
{
    auto* band = new QWidget;
    band->setObjectName(QStringLiteral("productStatsBand"));
    auto* bandLayout = new QHBoxLayout(band);
    _chips = new QWidget;
    new QHBoxLayout(_chips);
    _chips->layout()->setContentsMargins(0, 0, 0, 0);
    bandLayout->addWidget(_chips);
    bandLayout->addStretch();
    return band;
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
    _watchProducts();
}

void ProductsScreen::_watchProducts()
{
    disconnect(_productsWatch);
    _isDelivered = false;
    _isLoaded = false;
    _productsWatch = _container.listen(
        productsWithTypeProvider(ProductList::streamTypeOf(_typeFilter)),
        this,
        [this](const AsyncValue<QList<Product>>& products) { _renderProducts(products); },
        true);
}

void ProductsScreen::_renderProducts(const AsyncValue<QList<Product>>& products)
{
    _isDelivered = products.hasData();
    _deliveryError = products.hasError() ? QStringLiteral("Error: ") + products.errorText() : QString();
    _delivered = _isDelivered ? products.value() : QList<Product>();
    _countLabel->setText(_isDelivered ? QString::number(_delivered.size()) + tr(" عنصر") : QStringLiteral("..."));
    _runSearch();
}

QCoro::Task<> ProductsScreen::_runSearch()
{
    // Only the latest search may show its rows; one that ends after a newer one started is dropped.
    const int run = ++_searchRun;
    QList<Product> delivered = _delivered;
    QString searchText = _searchText;
    const bool isLoaded = _isDelivered;
    const QString errorText = _deliveryError;
    const QPointer<ProductsScreen> self(this);
    QList<Product> found = co_await ProductList::searchOnWorker(delivered, searchText);
    if (!self || run != self->_searchRun)
        co_return;
    self->_shown = std::move(found);
    self->_isLoaded = isLoaded;
    self->_errorText = errorText;
    self->_showRows();
}

void ProductsScreen::_showRows()
{
    _model->setRecords(_shown);
    const bool isDesktop = ResponsiveContext::of(this).useDesktopLayout();
    _emptyAddButton->setVisible(false);
    if (!_isLoaded) {
        _stateIconLabel->setVisible(false);
        _stateTextLabel->setText(_errorText.isEmpty() ? tr("جاري التحميل...") : _errorText);
        _content->setCurrentIndex(2);
    } else if (_shown.isEmpty()) {
        _stateIconLabel->setVisible(true);
        if (isDesktop || _typeFilter == QLatin1String("all"))
            _stateTextLabel->setText(tr("لا توجد منتجات أو خدمات"));
        else
            _stateTextLabel->setText(_typeFilter == QLatin1String("product") ? tr("لا توجد منتجات")
                                                                             : tr("لا توجد خدمات"));
        _emptyAddButton->setVisible(isDesktop);
        _content->setCurrentIndex(2);
    } else {
        _content->setCurrentIndex(isDesktop ? 0 : 1);
    }
    emit rowsShown();
}

void ProductsScreen::_applyLayout()
{
    const bool isDesktop = ResponsiveContext::of(this).useDesktopLayout();
    _appBar->setVisible(!isDesktop);
    _toolbar->setVisible(isDesktop);
    _chipsBand->setVisible(isDesktop);
    _statusBar->setVisible(isDesktop);
    _showRows();
}

void ProductsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _applyLayout();
}

} // namespace ledrovo
