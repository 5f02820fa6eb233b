/*
 * Holds the product form's state and runs its load and save against the repository. Every change
 * goes through _change(), which replaces the whole state at once. An edit starts in the loading
 * state and cannot be saved until load() has finished without an error; a new product can be saved
 * straight away. load() and save() suspend while the repository works, so both guard against the
 * notifier being destroyed meanwhile.
 */
#include "providers/products/ProductFormNotifier.h"

#include "data/errors/ErrorMessages.h"
#include "data/repositories/ProductFieldTaken.h"
#include "platform/state/ProviderContainer.h"
#include "providers/products/ProductProviders.h"

#include <QCoreApplication>
#include <QPointer>

namespace ledrovo
{

namespace
{

QString productFormNotifierText(const char* source)
{
    return QCoreApplication::translate("ProductForm", source);
}

} // namespace

// The base is initialized before the members, so productId is still intact when isLoading is taken
// from it and is moved only afterwards. With an id the form starts as loading, and only load()
// clears that.
ProductFormNotifier::ProductFormNotifier(std::shared_ptr<ProductRepository> products,
                                         std::optional<QString> productId,
                                         QObject* parent)
    : StateNotifier(ProductFormState {.isLoading = productId.has_value()})
    , _products(std::move(products))
    , _productId(std::move(productId))
{
    setParent(parent);
}

ProductFormNotifier::ProductFormNotifier(ProviderContainer& container,
                                         std::optional<QString> productId,
                                         QObject* parent)
    : ProductFormNotifier(container.read(productRepositoryProvider), std::move(productId), parent)
{
}

// The edit works on a copy and the result is set once, so related fields such as draft and
// loadedStockText change together.
void ProductFormNotifier::_change(const std::function<void(ProductFormState&)>& edit)
{
    ProductFormState next = state();
    edit(next);
    setState(std::move(next));
}

QCoro::Task<> ProductFormNotifier::load()
{
    if (!_productId)
        co_return;
    // The form may be closed during the wait. The repository and the id are therefore copied into
    // the coroutine, and self tells afterwards whether the members may still be touched.
    QPointer<ProductFormNotifier> self(this);
    std::shared_ptr<ProductRepository> products = _products;
    const QString id = *_productId;
    std::optional<Product> stored;
    std::optional<QString> failure;
    try {
        stored = co_await products->getProduct(id);
    } catch (const std::exception& error) {
        failure = ErrorMessages::report(QStringLiteral("Error loading product"), error);
    }
    if (!self)
        co_return;
    // Loading ends on failure too, but loadError then keeps canSave() false and the draft stays as
    // it was.
    _change([&](ProductFormState& next) {
        next.isLoading = false;
        next.loadError = failure;
        if (stored) {
            next.draft = ProductForm::draftOf(*stored);
            // Must follow the draft assignment: it remembers the exact text that
            // ProductForm::update() later compares with.
            next.loadedStockText = next.draft.text(ProductField::StockQuantity);
        }
    });
}

void ProductFormNotifier::setText(ProductField field, const QString& typed)
{
    // Setting the text a field already has makes no new state, so a field that echoes its own
    // value starts no further round of updates.
    if (state().draft.text(field) != typed)
        _change([&](ProductFormState& next) { next.draft.setText(field, typed); });
}

void ProductFormNotifier::chooseType(const QString& productType)
{
    _change([&](ProductFormState& next) {
        next.draft.productType = productType;
        if (productType == producttype::service)
            next.draft.trackInventory = false;
    });
}

void ProductFormNotifier::setTrackInventory(bool isTracked)
{
    _change([&](ProductFormState& next) { next.draft.trackInventory = isTracked; });
}

void ProductFormNotifier::setUnit(const QString& unit)
{
    _change([&](ProductFormState& next) { next.draft.unit = unit; });
}

void ProductFormNotifier::setCurrency(const QString& currency)
{
    _change([&](ProductFormState& next) { next.draft.currency = currency; });
}

void ProductFormNotifier::setAccount(ProductAccount which, const std::optional<QString>& accountId)
{
    _change([&](ProductFormState& next) { next.draft.setAccount(which, accountId); });
}

bool ProductFormNotifier::canSave() const
{
    return !state().isLoading && !state().isSaving && !state().loadError;
}

QCoro::Task<ProductSaveOutcome> ProductFormNotifier::save(std::optional<QString> tenantId)
{
    // The empty outcome, neither saved nor failed, also covers a press while another save is
    // running.
    if (!canSave())
        co_return ProductSaveOutcome {};
    // A copy, so typing during the wait does not alter what is being saved.
    const ProductDraft draft = state().draft;
    const ProductFormErrors found = ProductForm::errors(draft);
    // Replaces the whole map, which also clears a taken code or barcode marked by the previous
    // attempt.
    _change([&](ProductFormState& next) { next.errors = found; });
    if (!found.empty())
        co_return ProductSaveOutcome {};
    if (!tenantId)
        co_return ProductSaveOutcome {.failure = productFormNotifierText("لم يتم تحديد المستأجر")};

    QPointer<ProductFormNotifier> self(this);
    std::shared_ptr<ProductRepository> products = _products;
    // Raised only after the checks, so a refused draft never leaves the form marked as saving;
    // from here canSave() turns a second save away.
    _change([](ProductFormState& next) { next.isSaving = true; });
    ProductSaveOutcome outcome;
    std::optional<ProductFieldTaken::Field> taken;
    try {
        if (_productId) {
            const ProductUpdate changes = ProductForm::update(draft, *_productId, state().loadedStockText);
            co_await products->updateProduct(changes);
        } else {
            const NewProduct created = ProductForm::newProduct(draft, *tenantId);
            co_await products->createProduct(created);
        }
        outcome.isSaved = true;
    } catch (const ProductFieldTaken& error) {
        // Kept apart from other errors: it becomes a mark on the field, and outcome.failure stays
        // empty.
        taken = error.field();
    } catch (const std::exception& error) {
        outcome.failure = ErrorMessages::report(QStringLiteral("Error saving product"), error);
    }
    // The outcome is still returned when the form is gone, since the product may have been stored.
    if (!self)
        co_return outcome;
    // If "5" was saved and "7" typed during the wait, loadedStockText becomes "5", so the next
    // save sees a difference and writes 7.
    _change([&](ProductFormState& next) {
        next.isSaving = false;
        if (taken == ProductFieldTaken::Field::Code)
            next.errors[ProductField::Code] = productFormNotifierText("الكود مستخدم بالفعل");
        else if (taken == ProductFieldTaken::Field::Barcode)
            next.errors[ProductField::Barcode] = productFormNotifierText("الباركود مستخدم بالفعل");
        // A saved edit is the stored row now, stock quantity included.
        if (outcome.isSaved)
            next.loadedStockText = draft.text(ProductField::StockQuantity);
    });
    co_return outcome;
}

} // namespace ledrovo
