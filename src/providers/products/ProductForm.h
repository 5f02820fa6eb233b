#pragma once

// What the product form holds as typed, its checks, and the repository arguments built from it; the unit and
// currency choices it offers. The form screen lays the draft out; tests drive it without widgets.
//
//     ProductDraft draft;
//     draft.setText(ProductField::Name, u"Tea"_s);
//     if (ProductForm::errors(draft).empty())
//         co_await products->createProduct(ProductForm::newProduct(draft, tenantId));

#include "data/database/tables/Products.h"
#include "data/repositories/ProductRecords.h"
#include "platform/money/BookCurrency.h"

#include <QList>
#include <QString>

#include <array>
#include <map>
#include <optional>

namespace ledrovo
{

// The typed fields of the form, in the order they are declared; Count ends the list.
enum class ProductField
{
    Name,
    NameAr,
    Code,
    Description,
    Category,
    UnitPrice,
    CostPrice,
    TaxRate,
    StockQuantity,
    ReorderLevel,
    Barcode,
    Notes,
    Count,
};

inline constexpr int productFieldCount = static_cast<int>(ProductField::Count);

enum class ProductAccount
{
    Revenue,
    Expense,
    Inventory,
};

struct ProductDraft
{
    QString productType = producttype::goods;
    // Prices, the tax rate and the stock quantity start at "0"; every other text empty.
    std::array<QString, productFieldCount> texts {
        {{}, {}, {}, {}, {}, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}};
    QString unit = QStringLiteral("piece");
    QString currency = QString(BookCurrency::defaultCode);
    bool trackInventory = false;
    std::optional<QString> revenueAccountId {};
    std::optional<QString> expenseAccountId {};
    std::optional<QString> inventoryAccountId {};

    const QString& text(ProductField field) const { return texts.at(static_cast<std::size_t>(field)); }
    void setText(ProductField field, const QString& value) { texts.at(static_cast<std::size_t>(field)) = value; }
    const std::optional<QString>& account(ProductAccount which) const;
    void setAccount(ProductAccount which, const std::optional<QString>& id);
    bool isGoods() const { return productType == producttype::goods; }

    bool operator==(const ProductDraft&) const = default;
};

// The message under each field that failed its check.
using ProductFormErrors = std::map<ProductField, QString>;

// One entry of a fixed choice list: the stored value and the label shown.
struct ProductChoice
{
    QString value;
    QString label;
};

namespace ProductForm
{

// "piece" "قطعة", "kg" "كيلوجرام", … "year" "سنة".
QList<ProductChoice> units();
// The unit's label, or the code itself for a unit outside the list.
QString unitLabel(const QString& unit);

// The English name must hold more than blanks and the sale price must be given ("مطلوب"); any number that is
// typed must read as one ("رقم غير صالح") within the amount bound, the sale and cost prices must not be negative,
// and no text may be longer than its column. Empty cost, tax
// and stock fields count as 0, an empty reorder level as none.
ProductFormErrors errors(const ProductDraft& draft);
// The form filled from a stored product: absent texts empty, numbers in their shortest decimal form (15 → 15.0),
// no reorder level an empty field.
ProductDraft draftOf(const Product& product);
// Texts trimmed, optional ones none when nothing is left (a missing code is generated); the draft must pass
// errors().
NewProduct newProduct(const ProductDraft& draft, const QString& tenantId);
// As newProduct, for the stored product: an optional text left empty or an account left unchosen keeps the stored
// value. The stock quantity is written only when its text differs from `loadedStockText`, the text the form was
// filled with, so a quantity that moved while the form was open is not put back.
ProductUpdate update(const ProductDraft& draft, const QString& productId, const QString& loadedStockText);

} // namespace ProductForm

} // namespace ledrovo
