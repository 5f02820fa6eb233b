#include "presentation/screens/pos/PosScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/router/Router.h"
#include "gui/ui/BottomSheet.h"
#include "gui/ui/Chips.h"
#include "gui/ui/CircularProgressIndicator.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/AppBar.h"
#include "kit/DesktopToolbar.h"
#include "kit/FormDialog.h"
#include "kit/KitWidgets.h"
#include "kit/ResponsiveContext.h"
#include "kit/TextField.h"
#include "kit/ToolbarButton.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/pos/PosCartPanel.h"
#include "presentation/screens/pos/PosCheckoutSheet.h"
#include "presentation/screens/pos/PosProductGrid.h"
#include "providers/BookChanges.h"
#include "providers/DatabaseProviders.h"
#include "providers/ListReaderProviders.h"
#include "providers/pos/PosProviders.h"
#include "providers/products/ProductProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace ledrovo
{

namespace
{

constexpr int cartColumnWidth = 400;
constexpr int chipsRowHeight = 50;
constexpr int addedMessageMs = 1000;

enum GridPage
{
    GridPageProducts,
    GridPageLoading,
    GridPageMessage,
};

} // namespace

PosScreen::PosScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _model(new PosProductModel(this))
{
    setObjectName(QStringLiteral("posScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    _appBar = new AppBar(tr("نقطة البيع"));
    _appBar->setObjectName(QStringLiteral("appBar"));
    auto* invoices = new QToolButton;
    invoices->setObjectName(QStringLiteral("mobileInvoicesButton"));
    invoices->setIcon(Icons::icon(IconName::ReceiptLong));
    invoices->setToolTip(tr("الفواتير"));
    connect(invoices, &QToolButton::clicked, this, [this] {
        startDetached(_router.push(QStringLiteral("/invoices")), QStringLiteral("Opening a page"));
    });
    _appBar->addAction(invoices);
    layout->addWidget(_appBar);
    layout->addWidget(_toolbar = _buildToolbar());
    _toolbar->setMinimumWidth(1);

    auto* body = new QWidget;
    auto* bodyLayout = new QHBoxLayout(body);
    setUniformMargins(bodyLayout, ThemeData::Spacing::medium);
    bodyLayout->setSpacing(ThemeData::Spacing::medium);
    bodyLayout->addWidget(_buildCatalogue(), 2);
    _cartColumn = card({new PosCartPanel(_container)});
    // At most its width on a wide window, and never a minimum that would hold a narrowing window (the column
    // is hidden there only once the narrower width has arrived).
    _cartColumn->setMaximumWidth(cartColumnWidth);
    _cartColumn->setMinimumWidth(1);
    connect(_cartColumn->findChild<PosCartPanel*>(), &PosCartPanel::checkoutRequested, this, [this] {
        startDetached(openCheckout(), QStringLiteral("PosScreen::openCheckout"));
    });
    bodyLayout->addWidget(_cartColumn, 1);
    layout->addWidget(body, 1);
    layout->addWidget(_summaryBar = _buildSummaryBar());

    _container.listen(
        productCategoriesProvider,
        this,
        [this](const AsyncValue<QStringList>& categories) { _renderCategories(categories); },
        true);
    _container.listen(
        posCartProvider, this, [this](const PosCartState&) { _renderCart(); }, true);
    connect(_model, &RecordTableModelBase::recordsChanged, this, [this] {
        _isLoaded = true;
        _errorText.clear();
        _showProducts();
    });
    connect(_model, &RecordTableModelBase::loadFailed, this, [this](const QString& message) {
        _errorText = tr("خطأ: ") + message;
        _showProducts();
    });
    // A sale, a new product or a change of price: the cards read so far are read again in place.
    onBookChanged(_container, this, ProductListReader::tables(), [this] { _model->refresh(); });
    _setSearchText(QString());
    _applyLayout();
}

PosScreen::~PosScreen() = default;

const QList<Product>& PosScreen::shownProducts() const
{
    return _model->products();
}

QWidget* PosScreen::_buildToolbar()
{
    auto* back = new QToolButton;
    back->setObjectName(QStringLiteral("backButton"));
    back->setIcon(Icons::icon(IconName::ArrowBack));
    back->setToolTip(tr("رجوع"));
    connect(back, &QToolButton::clicked, this, [this] {
        if (!_router.pop())
            _router.go(QStringLiteral("/"));
    });
    auto* title = new QLabel(tr("نقطة البيع"));
    setTextStyle(title, TextStyle::TitleMedium);
    auto* barcode = new ToolbarButton(IconName::Search, tr("مسح باركود"), [this] {
        startDetached(_showBarcodeDialog(), QStringLiteral("PosScreen::_showBarcodeDialog"));
    });
    barcode->setObjectName(QStringLiteral("barcodeToolButton"));
    auto* invoices = new ToolbarButton(IconName::ReceiptLong, tr("الفواتير"), [this] {
        startDetached(_router.push(QStringLiteral("/invoices")), QStringLiteral("Opening a page"));
    });
    invoices->setObjectName(QStringLiteral("invoicesToolButton"));
    return new DesktopToolbar({back}, title, {barcode, invoices});
}

QWidget* PosScreen::_buildCatalogue()
{
    auto* catalogue = new QWidget;
    auto* layout = new QVBoxLayout(catalogue);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* searchRow = new QHBoxLayout;
    _searchEdit = searchLineEdit(tr("بحث عن منتج أو مسح باركود..."));
    _searchEdit->setClearButtonEnabled(true);
    connect(_searchEdit, &QLineEdit::textChanged, this, [this](const QString& text) { _setSearchText(text); });
    connect(_searchEdit, &QLineEdit::returnPressed, this, [this] {
        startDetached(lookUpBarcode(_searchEdit->text()), QStringLiteral("PosScreen::lookUpBarcode"));
    });
    searchRow->addWidget(_searchEdit, 1);
    auto* barcode = new QToolButton;
    barcode->setObjectName(QStringLiteral("barcodeButton"));
    barcode->setIcon(Icons::icon(IconName::Search));
    barcode->setToolTip(tr("مسح باركود"));
    Tones::setStyleProperty(barcode, "variant", QStringLiteral("filled"));
    connect(barcode, &QToolButton::clicked, this, [this] {
        startDetached(_showBarcodeDialog(), QStringLiteral("PosScreen::_showBarcodeDialog"));
    });
    searchRow->addWidget(barcode);
    layout->addLayout(searchRow);

    _chipsRow = new QWidget;
    _chipsRow->setObjectName(QStringLiteral("categoryChipsRow"));
    new QHBoxLayout(_chipsRow);
    _chipsRow->layout()->setContentsMargins(0, 0, 0, 0);
    auto* chipsArea = new QScrollArea;
    chipsArea->setWidget(_chipsRow);
    chipsArea->setWidgetResizable(true);
    chipsArea->setFrameShape(QFrame::NoFrame);
    chipsArea->setFixedHeight(chipsRowHeight);
    chipsArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(chipsArea);

    _grid = new PosProductGrid;
    _grid->setObjectName(QStringLiteral("productGrid"));
    _grid->setModel(_model);
    connect(_grid, &PosProductGrid::productClicked, this, [this](int row) { addToCart(_model->product(row)); });
    connect(_grid, &PosProductGrid::productHeld, this, [this](int row) {
        startDetached(_showProductDetails(_model->product(row)), QStringLiteral("PosScreen::_showProductDetails"));
    });
    auto* loading = new QWidget;
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new CircularProgressIndicator, 0, Qt::AlignCenter);
    auto* message = new QWidget;
    auto* messageLayout = new QVBoxLayout(message);
    messageLayout->addStretch();
    messageLayout->addWidget(
        iconLabel(IconName::Inventory, 64, AppTheme::current().onSurfaceVariant), 0, Qt::AlignCenter);
    _stateLabel = new QLabel;
    _stateLabel->setObjectName(QStringLiteral("productsStateLabel"));
    _stateLabel->setAlignment(Qt::AlignCenter);
    _stateLabel->setWordWrap(true);
    messageLayout->addWidget(_stateLabel);
    messageLayout->addStretch();
    _gridStack = new QStackedWidget;
    _gridStack->insertWidget(GridPageProducts, _grid);
    _gridStack->insertWidget(GridPageLoading, loading);
    _gridStack->insertWidget(GridPageMessage, message);
    _gridStack->setMinimumSize(1, 1);
    layout->addWidget(_gridStack, 1);
    return card({catalogue});
}

QWidget* PosScreen::_buildSummaryBar()
{
    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("cartSummaryBar"));
    bar->setProperty("card", true);
    auto* layout = new QHBoxLayout(bar);
    setUniformMargins(layout, ThemeData::Spacing::medium);
    _summaryCountLabel = badge(QStringLiteral("0"));
    _summaryCountLabel->setObjectName(QStringLiteral("cartCountLabel"));
    layout->addWidget(_summaryCountLabel);
    auto* texts = new QVBoxLayout;
    auto* totalTitle = new QLabel(tr("الإجمالي"));
    setTextStyle(totalTitle, TextStyle::BodySmall);
    texts->addWidget(totalTitle, 0, Qt::AlignLeading);
    _summaryTotalLabel = new QLabel;
    _summaryTotalLabel->setObjectName(QStringLiteral("cartSummaryTotalLabel"));
    setTextStyle(_summaryTotalLabel, TextStyle::TitleMedium);
    texts->addWidget(_summaryTotalLabel, 0, Qt::AlignLeading);
    layout->addLayout(texts, 1);
    auto* open = new QPushButton(Icons::icon(IconName::Inventory), tr("عرض السلة"));
    open->setObjectName(QStringLiteral("showCartButton"));
    connect(open, &QPushButton::clicked, this, [this] {
        startDetached(_showCartSheet(), QStringLiteral("PosScreen::_showCartSheet"));
    });
    layout->addWidget(open);
    return bar;
}

void PosScreen::_setSearchText(const QString& text)
{
    _searchText = text;
    _readProducts();
}

void PosScreen::_setCategory(const QString& category)
{
    _category = category;
    _readProducts();
}

void PosScreen::_readProducts()
{
    _isLoaded = false;
    _errorText.clear();
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    if (!tenantId) {
        _model->setProducts({});
        return;
    }
    // The tenant's active products by name, whose name, Arabic name, code or barcode holds the text.
    const ProductListQuery query {.tenantId = *tenantId,
                                  .category = _category == QLatin1String("all") ? std::nullopt
                                                                                : std::optional<QString>(_category),
                                  .isActive = true,
                                  .search = _searchText};
    std::shared_ptr<ProductListReader> reader = _container.read(productListReaderProvider);
    _model->setLoader([reader, query](qint64 offset, int count) { return reader->page(query, offset, count); });
    // Another search or category starts at its first card, wherever the grid was scrolled to.
    _grid->scrollToTop();
    _showProducts();
}

void PosScreen::_renderCategories(const AsyncValue<QStringList>& categories)
{
    QLayout* row = _chipsRow->layout();
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (categories.isLoading()) {
        row->addWidget(new CircularProgressIndicator);
        return;
    }
    const QStringList* names = categories.valueOrNull();
    if (!names)
        return;
    QStringList values {QStringLiteral("all")};
    values.append(*names);
    QStringList labels {tr("الكل")};
    labels.append(*names);
    auto* chips = new ChoiceChips(labels);
    chips->setObjectName(QStringLiteral("categoryChips"));
    chips->setSelectedIndex(std::max<qsizetype>(0, values.indexOf(_category)));
    connect(
        chips, &ChoiceChips::selectedIndexChanged, this, [this, values](int index) { _setCategory(values.at(index)); });
    row->addWidget(chips);
    static_cast<QHBoxLayout*>(row)->addStretch();
}

void PosScreen::_showProducts()
{
    const bool isEmpty = _model->rowCount() == 0;
    if (!_isLoaded && _errorText.isEmpty()) {
        _gridStack->setCurrentIndex(GridPageLoading);
    } else if (isEmpty && !_errorText.isEmpty()) {
        _stateLabel->setText(_errorText);
        _gridStack->setCurrentIndex(GridPageMessage);
    } else if (isEmpty) {
        _stateLabel->setText(_searchText.isEmpty() ? tr("لا توجد منتجات") : tr("لا توجد نتائج للبحث"));
        _gridStack->setCurrentIndex(GridPageMessage);
    } else {
        _gridStack->setCurrentIndex(GridPageProducts);
    }
    emit productsShown();
}

void PosScreen::_renderCart()
{
    const PosCartState& cart = _container.read(posCartProvider);
    QHash<QString, double> quantities;
    for (const PosCartItem& item : cart.items)
        quantities.insert(item.product.id, item.quantity);
    _model->setCartQuantities(quantities);
    _summaryCountLabel->setText(QString::number(cart.itemCount()));
    _summaryTotalLabel->setText(Formatters::money(cart.grandTotal(), QStringLiteral("SDG"), 0));
    _applyLayout();
}

void PosScreen::_applyLayout()
{
    const bool isDesktop = ResponsiveContext::of(this).useDesktopLayout();
    _appBar->setVisible(!isDesktop);
    _toolbar->setVisible(isDesktop);
    _cartColumn->setVisible(isDesktop);
    _summaryBar->setVisible(!isDesktop && !_container.read(posCartProvider).isEmpty());
    _grid->setMaximumTileWidth(isDesktop ? 180 : 150);
}

void PosScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _applyLayout();
}

void PosScreen::addToCart(const Product& product)
{
    PosCartNotifier& cart = _container.notifier(posCartProvider);
    cart.addProduct(product);
    const QString productId = product.id;
    // Undo takes the whole line away, whatever its quantity has become.
    SnackBarMessenger::of(this)->showMessage(
        tr("تمت إضافة ") + PosProductCard::displayName(product),
        tr("تراجع"),
        [&cart, productId] { cart.removeProduct(productId); },
        addedMessageMs);
}

QCoro::Task<> PosScreen::lookUpBarcode(QString text)
{
    if (text.isEmpty())
        co_return;
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    if (!tenantId)
        co_return;
    std::shared_ptr<ProductRepository> products = _container.read(productRepositoryProvider);
    const QPointer<PosScreen> self(this);
    std::optional<Product> found;
    try {
        QString tenant = *tenantId;
        QString barcode = text;
        found = co_await products->getProductByBarcode(std::move(tenant), std::move(barcode));
    } catch (const std::exception& error) {
        // Two products of the tenant with the same barcode: the read refuses to pick one.
        const QString failure = ErrorMessages::report(QStringLiteral("Barcode lookup failed"), error);
        if (self)
            SnackBarMessenger::of(this)->showMessage(tr("خطأ: ") + failure, Tone::Danger);
        co_return;
    }
    if (!self)
        co_return;
    if (!found) {
        SnackBarMessenger::of(this)->showMessage(tr("لم يتم العثور على منتج بالباركود: ") + text, Tone::Warning);
        co_return;
    }
    addToCart(*found);
    _searchEdit->clear();
}

QCoro::Task<> PosScreen::_showBarcodeDialog()
{
    auto* field = new TextField(
        {QStringLiteral("barcode"), tr("أدخل الباركود"), {}, IconName::Search, TextField::Script::Latin});
    auto typed = std::make_shared<QString>();
    auto* dialog = new FormDialog(
        QStringLiteral("barcode"),
        tr("مسح باركود"),
        tr("بحث"),
        field,
        [field, typed] {
            *typed = field->text();
            return true;
        },
        this);
    field->lineEdit()->setFocus();
    const QPointer<PosScreen> self(this);
    const bool accepted = co_await dialog->answer();
    if (self && accepted)
        co_await lookUpBarcode(*typed);
}

QCoro::Task<> PosScreen::_showProductDetails(Product product)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("productDetailsSheet"));
    auto* layout = new QVBoxLayout(content);
    auto* name = new QLabel(PosProductCard::displayName(product));
    setTextStyle(name, TextStyle::TitleLarge);
    layout->addWidget(name);
    if (product.description && !product.description->isEmpty()) {
        auto* description = new QLabel(*product.description);
        description->setWordWrap(true);
        layout->addWidget(description);
    }
    const auto row = [layout](const QString& label, const QString& value) {
        auto* line = new QHBoxLayout;
        line->addWidget(new QLabel(label));
        line->addStretch();
        auto* shown = new QLabel(value);
        setTextStyle(shown, TextStyle::TitleMedium);
        line->addWidget(shown);
        layout->addLayout(line);
    };
    row(tr("السعر"), Formatters::money(product.unitPrice, product.currency, 0));
    if (product.trackInventory)
        row(tr("المخزون"), Formatters::fixed(product.stockQuantity, 0));
    if (product.code)
        row(tr("الكود"), *product.code);
    if (product.barcode)
        row(tr("الباركود"), *product.barcode);
    auto* add = new QPushButton(Icons::icon(IconName::Add), tr("إضافة للسلة"));
    add->setObjectName(QStringLiteral("addToCartButton"));
    connect(add, &QPushButton::clicked, content, [content] { BottomSheet::of(content)->close(true); });
    layout->addWidget(add);

    const QPointer<PosScreen> self(this);
    const QVariant chosen = co_await BottomSheet::show(this, content);
    if (self && chosen.toBool())
        addToCart(product);
}

QCoro::Task<> PosScreen::_showCartSheet()
{
    auto* panel = new PosCartPanel(_container);
    panel->setMinimumHeight(window()->height() * 9 / 10 - AppBar::heightPixels);
    connect(panel, &PosCartPanel::checkoutRequested, panel, [panel] { BottomSheet::of(panel)->close(true); });
    const QPointer<PosScreen> self(this);
    const QVariant result = co_await BottomSheet::show(this, panel);
    if (self && result.toBool())
        co_await openCheckout();
}

QCoro::Task<> PosScreen::openCheckout()
{
    const PosCartState snapshot = _container.read(posCartProvider);
    if (snapshot.isEmpty() || snapshot.isProcessing)
        co_return;
    const QPointer<PosScreen> self(this);
    auto* sheet = new PosCheckoutSheet(_container, snapshot, [self](const PosSaleResult& result) {
        if (self)
            self->_finishSale(result);
    });
    sheet->setMinimumHeight(window()->height() * 7 / 10 - AppBar::heightPixels);
    co_await BottomSheet::show(this, sheet);
}

void PosScreen::_finishSale(const PosSaleResult& result)
{
    const QList<BottomSheet*> sheets = window()->findChildren<BottomSheet*>();
    for (BottomSheet* sheet : sheets) {
        if (qobject_cast<PosCheckoutSheet*>(sheet->content()))
            sheet->close();
    }
    if (result.success)
        startDetached(_showSuccess(result), QStringLiteral("PosScreen::_showSuccess"));
    else
        SnackBarMessenger::of(this)->showMessage(result.errorMessage.value_or(tr("فشل إتمام البيع")), Tone::Danger);
    emit saleFinished(result);
}

QCoro::Task<> PosScreen::_showSuccess(PosSaleResult result)
{
    auto* dialog = new KitDialog(
        QStringLiteral("saleSuccessDialog"), tr("تمت العملية بنجاح!"), IconName::Check, Tone::Success, this);
    if (result.invoiceNumber) {
        QWidget* number = dialog->addText(tr("رقم الفاتورة: ") + *result.invoiceNumber);
        number->setObjectName(QStringLiteral("saleInvoiceNumberLabel"));
    }
    dialog->addText(tr("هل تريد طباعة الإيصال؟"));
    dialog->addButton(QStringLiteral("newSaleButton"), tr("بيع جديد"), KitDialog::ButtonRole::Cancel);
    dialog->addButton(QStringLiteral("printReceiptButton"), tr("طباعة"), KitDialog::ButtonRole::Accept)
        ->setIcon(Icons::icon(IconName::Print));
    const QPointer<PosScreen> self(this);
    const bool print = co_await dialog->answer();
    // No receipt is produced yet: the cashier is told it is being prepared.
    if (self && print)
        SnackBarMessenger::of(this)->showMessage(tr("جاري إعداد الإيصال..."));
}

} // namespace ledrovo
