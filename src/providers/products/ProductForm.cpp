/*
 * Moves a product between its stored form, the text typed in the form and the arguments the
 * repository takes. draftOf() writes a stored product out as text, errors() judges that text, and
 * newProduct() and update() turn it back into values. The draft keeps numbers as typed, so nothing
 * is parsed until a check or a conversion. errors() has to come back empty before either
 * conversion runs, because numberOf() turns unreadable text into 0 without complaint.
 */
#include "providers/products/ProductForm.h"

#include "data/database/tables/TextLimits.h"
#include "data/repositories/AmountChecks.h"
#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"

#include <QCoreApplication>

namespace ledrovo
{

namespace
{

QString productFormText(const char* source)
{
    return QCoreApplication::translate("ProductForm", source);
}

// Text of only blanks becomes none and " Tea " becomes "Tea", so an optional column never receives
// an empty string from here.
std::optional<QString> productFormTrimmedOrNone(const QString& typed)
{
    const QString kept = typed.trimmed();
    return kept.isEmpty() ? std::nullopt : std::optional<QString>(kept);
}

// An empty field is a 0; the checks have refused anything else that does not read as a number.
double numberOf(const QString& typed)
{
    return Formatters::parseTypedAmount(typed).value_or(0.0);
}

// Unlike numberOf(), an empty field stays none here: a level of 0 is a real level that stock can
// reach, while none means no level was set.
std::optional<double> reorderLevelOf(const QString& typed)
{
    return typed.trimmed().isEmpty() ? std::nullopt : Formatters::parseTypedAmount(typed);
}

// Nothing when the field passes; an empty field passes unless it is required.
std::optional<QString> numberError(const QString& typed, bool isRequired, bool allowsNegative)
{
    // Emptiness is settled before any parsing, so a missing price is reported as required and not
    // as an invalid number.
    if (typed.trimmed().isEmpty())
        return isRequired ? std::optional<QString>(productFormText("مطلوب")) : std::nullopt;
    // The size problem is answered before the amount is looked at, so an oversized number gets its
    // own message.
    const InputLimits::AmountReading reading = InputLimits::readTypedAmount(typed);
    if (reading.problem == InputLimits::AmountProblem::TooLarge)
        return InputLimits::tooLargeAmountMessage();
    const std::optional<double> number = reading.amount;
    if (!number)
        return productFormText("رقم غير صالح");
    // "-5" is refused for the two prices and passes for stock and reorder level, whose checks
    // allow negatives.
    if (!allowsNegative && *number < 0)
        return productFormText("لا يمكن أن يكون سالباً");
    return std::nullopt;
}

} // namespace

// Returns a reference into this draft, so it must not outlive the draft, and a later setAccount()
// for the same account changes what it shows. Inventory leaves the switch by break so that the
// function ends in a return on every path.
const std::optional<QString>& ProductDraft::account(ProductAccount which) const
{
    switch (which) {
    case ProductAccount::Revenue:
        return revenueAccountId;
    case ProductAccount::Expense:
        return expenseAccountId;
    case ProductAccount::Inventory:
        break;
    }
    return inventoryAccountId;
}

// The switch has no default, so a new ProductAccount value needs its own case here and in
// account(); without one this setter would do nothing.
void ProductDraft::setAccount(ProductAccount which, const std::optional<QString>& id)
{
    switch (which) {
    case ProductAccount::Revenue:
        revenueAccountId = id;
        return;
    case ProductAccount::Expense:
        expenseAccountId = id;
        return;
    case ProductAccount::Inventory:
        inventoryAccountId = id;
        return;
    }
}

namespace ProductForm
{

// The first text of each pair is the code kept in the product, the second its translated label.
// Changing a code would leave products stored under the old one without a label, and "piece" must
// stay because a new draft starts with it.
QList<ProductChoice> units()
{
    return {{QStringLiteral("piece"), productFormText("قطعة")},
            {QStringLiteral("kg"), productFormText("كيلوجرام")},
            {QStringLiteral("g"), productFormText("جرام")},
            {QStringLiteral("liter"), productFormText("لتر")},
            {QStringLiteral("ml"), productFormText("مليلتر")},
            {QStringLiteral("meter"), productFormText("متر")},
            {QStringLiteral("cm"), productFormText("سنتيمتر")},
            {QStringLiteral("hour"), productFormText("ساعة")},
            {QStringLiteral("day"), productFormText("يوم")},
            {QStringLiteral("month"), productFormText("شهر")},
            {QStringLiteral("year"), productFormText("سنة")}};
}

// The list is built anew on each call, so the label follows the translator installed at that
// moment.
QString unitLabel(const QString& unit)
{
    for (const ProductChoice& choice : units()) {
        if (choice.value == unit)
            return choice.label;
    }
    return unit;
}

// Runs every check instead of stopping at the first failure, so the form can mark all bad fields
// at once. The map holds one message per field, and an empty map means the draft may be converted.
ProductFormErrors errors(const ProductDraft& draft)
{
    ProductFormErrors found;
    if (draft.text(ProductField::Name).trimmed().isEmpty())
        found[ProductField::Name] = productFormText("مطلوب");
    // The two flags are isRequired and allowsNegative, in that order: the sale price is required
    // and the cost price may be empty, but neither may go below 0.
    const auto check = [&](ProductField field, bool isRequired, bool allowsNegative) {
        if (std::optional<QString> error = numberError(draft.text(field), isRequired, allowsNegative))
            found[field] = *error;
    };
    check(ProductField::UnitPrice, true, false);
    check(ProductField::CostPrice, false, false);
    // Held to the bounds the product repository keeps; an empty field is no tax.
    if (const std::optional<QString> refused
        = amountchecks::readTyped(AmountField::TaxRate, draft.text(ProductField::TaxRate), 0.0).refusal)
        found[ProductField::TaxRate] = *refused;
    check(ProductField::StockQuantity, false, true);
    check(ProductField::ReorderLevel, false, true);
    // Each text as its column takes it, measured as stored: trimmed.
    const QList<std::pair<ProductField, const char*>> texts {{ProductField::Name, "name"},
                                                             {ProductField::NameAr, "nameAr"},
                                                             {ProductField::Code, "code"},
                                                             {ProductField::Description, "description"},
                                                             {ProductField::Category, "category"},
                                                             {ProductField::Barcode, "barcode"},
                                                             {ProductField::Notes, "notes"}};
    // The name beside each field is the key textLimit looks the limit up by, so each pair must
    // stay matched. Trimming first means that surrounding blanks, which newProduct() drops, do not
    // count towards the limit.
    for (const auto& [field, column] : texts) {
        if (const std::optional<QString> error
            = InputLimits::textLengthError(draft.text(field).trimmed(), textLimit<Product>(column)))
            found[field] = *error;
    }
    return found;
}

// Starts from a default draft and overwrites it field by field; a field added to the form has to
// be copied here too, or an edit would open with its default in place of the stored value.
ProductDraft draftOf(const Product& product)
{
    ProductDraft draft;
    draft.productType = product.productType;
    draft.setText(ProductField::Name, product.name);
    draft.setText(ProductField::NameAr, product.nameAr.value_or(QString()));
    draft.setText(ProductField::Code, product.code.value_or(QString()));
    draft.setText(ProductField::Description, product.description.value_or(QString()));
    draft.setText(ProductField::Category, product.category.value_or(QString()));
    draft.setText(ProductField::UnitPrice, Formatters::shortest(product.unitPrice));
    draft.setText(ProductField::CostPrice, Formatters::shortest(product.costPrice));
    draft.setText(ProductField::TaxRate, Formatters::shortest(product.taxRate));
    draft.setText(ProductField::StockQuantity, Formatters::shortest(product.stockQuantity));
    // No level becomes empty text, not "0", so that reorderLevelOf() reads it back as none and an
    // untouched form does not invent a level.
    draft.setText(ProductField::ReorderLevel,
                  product.reorderLevel ? Formatters::shortest(*product.reorderLevel) : QString());
    draft.setText(ProductField::Barcode, product.barcode.value_or(QString()));
    draft.setText(ProductField::Notes, product.notes.value_or(QString()));
    draft.unit = product.unit;
    draft.currency = product.currency;
    draft.trackInventory = product.trackInventory;
    draft.revenueAccountId = product.revenueAccountId;
    draft.expenseAccountId = product.expenseAccountId;
    draft.inventoryAccountId = product.inventoryAccountId;
    return draft;
}

// Does not check the draft itself. Only the tenant comes from outside; type, unit, currency and
// accounts pass through as chosen, while typed texts are trimmed or parsed.
NewProduct newProduct(const ProductDraft& draft, const QString& tenantId)
{
    return {.tenantId = tenantId,
            .productType = draft.productType,
            .name = draft.text(ProductField::Name).trimmed(),
            .nameAr = productFormTrimmedOrNone(draft.text(ProductField::NameAr)),
            .code = productFormTrimmedOrNone(draft.text(ProductField::Code)),
            .description = productFormTrimmedOrNone(draft.text(ProductField::Description)),
            .category = productFormTrimmedOrNone(draft.text(ProductField::Category)),
            .unitPrice = numberOf(draft.text(ProductField::UnitPrice)),
            .costPrice = numberOf(draft.text(ProductField::CostPrice)),
            .unit = draft.unit,
            .taxRate = numberOf(draft.text(ProductField::TaxRate)),
            .currency = draft.currency,
            .revenueAccountId = draft.revenueAccountId,
            .expenseAccountId = draft.expenseAccountId,
            .inventoryAccountId = draft.inventoryAccountId,
            .trackInventory = draft.trackInventory,
            .stockQuantity = numberOf(draft.text(ProductField::StockQuantity)),
            .reorderLevel = reorderLevelOf(draft.text(ProductField::ReorderLevel)),
            .barcode = productFormTrimmedOrNone(draft.text(ProductField::Barcode)),
            .notes = productFormTrimmedOrNone(draft.text(ProductField::Notes))};
}

ProductUpdate update(const ProductDraft& draft, const QString& productId, const QString& loadedStockText)
{
    // Reuses the conversions of newProduct() so that creating and editing read the fields alike.
    // The tenant can be empty because it is not copied into the update.
    const NewProduct values = newProduct(draft, QString());
    // The comparison is between texts, not numbers. With "15.0" loaded, an untouched field leaves
    // the stock out of the update, while retyping it as "15" counts as a change and writes 15.
    const QString& stockText = draft.text(ProductField::StockQuantity);
    return {.productId = productId,
            .name = values.name,
            .nameAr = values.nameAr,
            .productType = values.productType,
            .code = values.code,
            .description = values.description,
            .category = values.category,
            .unitPrice = values.unitPrice,
            .costPrice = values.costPrice,
            .unit = values.unit,
            .taxRate = values.taxRate,
            .currency = values.currency,
            .revenueAccountId = values.revenueAccountId,
            .expenseAccountId = values.expenseAccountId,
            .inventoryAccountId = values.inventoryAccountId,
            .trackInventory = values.trackInventory,
            .stockQuantity = stockText == loadedStockText ? std::nullopt : std::optional<double>(values.stockQuantity),
            .reorderLevel = values.reorderLevel,
            .barcode = values.barcode,
            .notes = values.notes};
}

} // namespace ProductForm

} // namespace ledrovo
