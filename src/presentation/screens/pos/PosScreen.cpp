/*
 * Joins the catalogue, the cart and the sale flow into one screen and keeps them in step. A search
 * or category change goes through _readProducts(), which gives the model a new loader; the model's
 * signals then set _isLoaded or _errorText, and _showProducts() picks what the catalogue displays
 * from these two and the row count. Cart changes arrive through the provider and are passed on by
 * _renderCart() to the card badges and the summary bar. Both layouts are built once, and
 * _applyLayout() only switches visibility, so resizing loses no state. Work that waits runs as
 * detached coroutines, which check a QPointer before touching the screen again.
 */
#include "presentation/screens/pos/PosScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/router/Router.h"
#include "gui/ui/BottomSheet.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/AppBar.h"
#include "kit/FormDialog.h"
#include "kit/KitDialog.h"
#include "kit/KitWidgets.h"
#include "kit/ResponsiveContext.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/BidiText.h"
#include "presentation/screens/pos/PosCartPanel.h"
#include "presentation/screens/pos/PosCatalogue.h"
#include "presentation/screens/pos/PosProductGrid.h"
#include "presentation/screens/pos/PosSaleFlow.h"
#include "presentation/screens/pos/PosSheets.h"
#include "presentation/screens/pos/PosSummaryBar.h"
#include "providers/BookChanges.h"
#include "providers/DatabaseProviders.h"
#include "providers/ListReaderProviders.h"
#include "providers/pos/PosProviders.h"
#include "providers/products/ProductProviders.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace ledrovo
{

namespace
{

constexpr int cartColumnWidth = 400;
constexpr int addedMessageMs = 1000;

} // namespace

PosScreen::PosScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _model(new PosProductModel(this))
    , _saleFlow(new PosSaleFlow(container, this))
{
    connect(_saleFlow, &PosSaleFlow::saleFinished, this, &PosScreen::saleFinished);
    setObjectName(QStringLiteral("posScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const auto openInvoices
        = [this] { startDetached(_router.push(QStringLiteral("/invoices")), QStringLiteral("Opening a page")); };
    _appBar = PosSheets::appBar(this, openInvoices);
    layout->addWidget(_appBar);
    // With no page to return to, pop() gives false and the home page is opened instead.
    const auto back = [this] {
        if (!_router.pop())
            _router.go(QStringLiteral("/"));
    };
    const auto barcode
        = [this] { startDetached(_showBarcodeDialog(), QStringLiteral("PosScreen::_showBarcodeDialog")); };
    layout->addWidget(_toolbar = PosSheets::desktopToolbar(this, back, barcode, openInvoices));
    // Like the cart column below, the toolbar must not hold a narrowing window at its own minimum
    // width.
    _toolbar->setMinimumWidth(1);

    auto* body = new QWidget;
    auto* bodyLayout = new QHBoxLayout(body);
    setUniformMargins(bodyLayout, ThemeData::Spacing::medium);
    bodyLayout->setSpacing(ThemeData::Spacing::medium);
    _catalogue = new PosCatalogue(_model);
    _grid = _catalogue->grid();
    _wireCatalogue();
    bodyLayout->addWidget(_catalogue, 2);
    _cartColumn = card({new PosCartPanel(_container)});
    // At most its width on a wide window, and never a minimum that would hold a narrowing window (the column
    // is hidden there only once the narrower width has arrived).
    _cartColumn->setMaximumWidth(cartColumnWidth);
    _cartColumn->setMinimumWidth(1);
    // The panel was created inside the card and has no member of its own, so it is looked up
    // there.
    connect(_cartColumn->findChild<PosCartPanel*>(), &PosCartPanel::checkoutRequested, this, [this] {
        startDetached(openCheckout(), QStringLiteral("PosScreen::openCheckout"));
    });
    bodyLayout->addWidget(_cartColumn, 1);
    layout->addWidget(body, 1);
    _summaryBar = new PosSummaryBar;
    connect(_summaryBar, &PosSummaryBar::cartRequested, this, [this] {
        startDetached(_saleFlow->showCartSheet(), QStringLiteral("PosScreen::_showCartSheet"));
    });
    layout->addWidget(_summaryBar);

    _container.listen(
        productCategoriesProvider,
        this,
        [this](const AsyncValue<QStringList>& categories) { _catalogue->renderCategories(categories, _category); },
        true);
    // _renderCart() uses the summary bar, the grid and both bars at the top, so this listener must
    // come after all of them have been created.
    _container.listen(
        posCartProvider, this, [this](const PosCartState&) { _renderCart(); }, true);
    // Connected before the first read at the end of the constructor, so its delivery cannot be
    // missed.
    connect(_model, &RecordTableModelBase::recordsChanged, this, [this] {
        _isLoaded = true;
        _errorText.clear();
        _showProducts();
    });
    // _isLoaded stays as it was: the error text alone is enough to end the loading state in
    // _showProducts().
    connect(_model, &RecordTableModelBase::loadFailed, this, [this](const QString& message) {
        _errorText = tr("خطأ: ") + message;
        _showProducts();
    });
    // A sale, a new product or a change of price: the cards read so far are read again in place.
    onBookChanged(_container, this, ProductListReader::tables(), [this] { _model->refresh(); });
    // Starts the first read, with no search text and the category "all".
    _setSearchText(QString());
    _applyLayout();
}

PosScreen::~PosScreen() = default;

const QList<Product>& PosScreen::shownProducts() const
{
    return _model->products();
}

void PosScreen::_setSearchText(const QString& text)
{
    _searchText = text;
    _readProducts();
}

void PosScreen::_setCategory(const QString& category)
{
    // The value "all" is no real category: _readProducts() turns it into a query without a
    // category filter.
    _category = category;
    _readProducts();
}

void PosScreen::_readProducts()
{
    // Both are reset before anything is read, so a result or an error of the previous search
    // cannot pass for the new one.
    _isLoaded = false;
    _errorText.clear();
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    // Without a tenant there is nothing to query, and cards from an earlier read are taken away.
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
    // The loader holds its own copy of the query, so later pages belong to the same search as the
    // first, even after _searchText has changed. The shared pointer keeps the reader alive as long
    // as the loader.
    _model->setLoader([reader, query](qint64 offset, int count) { return reader->page(query, offset, count); });
    // Another search or category starts at its first card, wherever the grid was scrolled to.
    _grid->scrollToTop();
    // Unless products have already been delivered, this shows the loading state; recordsChanged or
    // loadFailed calls it again later.
    _showProducts();
}

void PosScreen::_showProducts()
{
    const bool isEmpty = _model->rowCount() == 0;
    // The order of the cases matters. Loading comes first, so an empty model is not reported as
    // "no products" before the answer is in. An error replaces the grid only when there are no
    // cards: if 40 are shown and the next page fails, the 40 stay.
    if (!_isLoaded && _errorText.isEmpty())
        _catalogue->showLoading();
    else if (isEmpty && !_errorText.isEmpty())
        _catalogue->showMessage(_errorText);
    else if (isEmpty)
        _catalogue->showMessage(_searchText.isEmpty() ? tr("لا توجد منتجات") : tr("لا توجد نتائج للبحث"));
    else
        _catalogue->showProducts();
    // Emitted for the loading state and the messages too, so a receiver cannot take it as proof
    // that cards are there.
    emit productsShown();
}

void PosScreen::_wireCatalogue()
{
    connect(_catalogue, &PosCatalogue::searchChanged, this, &PosScreen::_setSearchText);
    connect(_catalogue, &PosCatalogue::barcodeEntered, this, [this](const QString& text) {
        startDetached(lookUpBarcode(text), QStringLiteral("PosScreen::lookUpBarcode"));
    });
    connect(_catalogue, &PosCatalogue::barcodeDialogRequested, this, [this] {
        startDetached(_showBarcodeDialog(), QStringLiteral("PosScreen::_showBarcodeDialog"));
    });
    connect(_catalogue, &PosCatalogue::categoryChosen, this, &PosScreen::_setCategory);
    connect(_catalogue, &PosCatalogue::productClicked, this, [this](int row) { addToCart(_model->product(row)); });
    connect(_catalogue, &PosCatalogue::productHeld, this, [this](int row) {
        // The coroutine takes the product by value, because the model may be read again while the
        // details are open.
        startDetached(_showProductDetails(_model->product(row)), QStringLiteral("PosScreen::_showProductDetails"));
    });
}

void PosScreen::_renderCart()
{
    const PosCartState& cart = _container.read(posCartProvider);
    QHash<QString, double> quantities;
    for (const PosCartItem& item : cart.items)
        quantities.insert(item.product.id, item.quantity);
    // The whole table is replaced, so a product whose line was removed falls back to 0 and loses
    // its badge.
    _model->setCartQuantities(quantities);
    _summaryBar->render(cart.itemCount(), cart.grandTotal());
    // The summary bar's visibility depends on whether the cart is empty, so the first line added
    // and the last one removed both change the layout.
    _applyLayout();
}

void PosScreen::_applyLayout()
{
    const bool isDesktop = ResponsiveContext::of(this).useDesktopLayout();
    _appBar->setVisible(!isDesktop);
    _toolbar->setVisible(isDesktop);
    _cartColumn->setVisible(isDesktop);
    // On a narrow window with an empty cart only the app bar and the catalogue remain; on a wide
    // one the cart column takes this bar's place.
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
    // Undo keeps the id and the notifier, not the product: the reference may point into the model,
    // whose records can change before the button is pressed.
    const QString productId = product.id;
    // Undo takes the whole line away, whatever its quantity has become.
    SnackBarMessenger::of(this)->showMessage(
        tr("تمت إضافة ") + BidiText::isolate(PosProductCard::displayName(product)),
        tr("تراجع"),
        [&cart, productId] { cart.removeProduct(productId); },
        addedMessageMs);
}

// The text is taken by value, since the coroutine can outlive the caller's string.
QCoro::Task<> PosScreen::lookUpBarcode(QString text)
{
    if (text.isEmpty())
        co_return;
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    if (!tenantId)
        co_return;
    ProviderContainer& container = _container;
    // The screen can be closed during the lookup, so past the wait each path tests this pointer
    // before using a member.
    const QPointer<PosScreen> self(this);
    std::optional<Product> found;
    try {
        QString tenant = *tenantId;
        QString barcode = text;
        found = co_await PosProviders::productWithBarcode(container, std::move(tenant), std::move(barcode));
    } catch (const std::exception& error) {
        // Two products of the tenant with the same barcode: the read refuses to pick one.
        const QString failure = ErrorMessages::report(QStringLiteral("Barcode lookup failed"), error);
        // The failure is reported even when the screen has gone; only the message needs it.
        if (self)
            SnackBarMessenger::of(this)->showMessage(tr("خطأ: ") + failure, Tone::Danger);
        co_return;
    }
    if (!self)
        co_return;
    if (!found) {
        SnackBarMessenger::of(this)->showMessage(tr("لم يتم العثور على منتج بالباركود: ") + BidiText::isolate(text),
                                                 Tone::Warning);
        co_return;
    }
    addToCart(*found);
    // Reached only after a hit. A miss or a failure leaves the entered text in place, ready to be
    // corrected.
    _catalogue->clearSearch();
}

QCoro::Task<> PosScreen::_showBarcodeDialog()
{
    // The dialog and this coroutine share the string, so the text can still be read once the
    // dialog has closed.
    auto typed = std::make_shared<QString>();
    FormDialog* dialog = PosSheets::barcodeDialog(typed, this);
    const QPointer<PosScreen> self(this);
    const bool accepted = co_await dialog->answer();
    // The typed code takes the same way as one entered in the search field, including the return
    // on empty text.
    if (self && accepted)
        co_await lookUpBarcode(*typed);
}

QCoro::Task<> PosScreen::_showProductDetails(Product product)
{
    QWidget* content = PosSheets::productDetails(product);
    const QPointer<PosScreen> self(this);
    const QVariant chosen = co_await BottomSheet::show(this, content);
    // Dismissing the sheet without a result gives an empty QVariant, which converts to false. On
    // true the product is added as it was when the details opened.
    if (self && chosen.toBool())
        addToCart(product);
}

QCoro::Task<> PosScreen::openCheckout()
{
    co_await _saleFlow->openCheckout();
}

} // namespace ledrovo
