#pragma once

// What the product screens hand the product repository: a new product or service, a change to one, and the two
// product types as the table stores them.

#include "data/repositories/FieldEdit.h"
#include "platform/money/BookCurrency.h"

#include <QString>

#include <optional>

namespace ledrovo
{

namespace producttype
{
inline const QString goods = QStringLiteral("product");
inline const QString service = QStringLiteral("service");
} // namespace producttype

// The arguments of ProductRepository::createProduct.
struct NewProduct
{
    QString tenantId {};
    QString productType {}; // producttype::goods or producttype::service
    QString name {};
    std::optional<QString> nameAr {};
    // None: the next free "PRD" or "SRV" code is generated. An empty text is stored as it is.
    std::optional<QString> code {};
    std::optional<QString> description {};
    std::optional<QString> category {};
    double unitPrice = 0.0;
    double costPrice = 0.0;
    QString unit = QStringLiteral("piece");
    double taxRate = 0.0; // a percentage: 15 means 15 %
    QString currency = QString(BookCurrency::defaultCode);
    std::optional<QString> revenueAccountId {};
    std::optional<QString> expenseAccountId {};
    std::optional<QString> inventoryAccountId {};
    bool trackInventory = false;
    double stockQuantity = 0.0;
    std::optional<double> reorderLevel {};
    std::optional<QString> barcode {};
    std::optional<QString> notes {};
};

// The arguments of ProductRepository::updateProduct: a field left as none keeps its stored value;
// an optional field (OptionalEdit) given as none is cleared and sent to the server as null.
struct ProductUpdate
{
    QString productId {};
    std::optional<QString> name {};
    OptionalEdit<QString> nameAr {};
    std::optional<QString> productType {};
    OptionalEdit<QString> code {};
    OptionalEdit<QString> description {};
    OptionalEdit<QString> category {};
    std::optional<double> unitPrice {};
    std::optional<double> costPrice {};
    std::optional<QString> unit {};
    std::optional<double> taxRate {};
    std::optional<QString> currency {};
    std::optional<QString> revenueAccountId {};
    std::optional<QString> expenseAccountId {};
    std::optional<QString> inventoryAccountId {};
    std::optional<bool> trackInventory {};
    std::optional<double> stockQuantity {}; // stored, never sent to the server
    OptionalEdit<double> reorderLevel {};
    OptionalEdit<QString> barcode {};
    OptionalEdit<QString> notes {};
    std::optional<bool> isActive {};
};

} // namespace ledrovo
