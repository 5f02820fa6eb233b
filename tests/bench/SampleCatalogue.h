#pragma once

// A catalogue of 20,000 products held in memory, as a screen holds it once the watched list has delivered it:
// six repeated words with a running number, every third one a service, codes and barcodes in sequence.

#include "data/database/tables/Products.h"

#include <QList>
#include <QStringList>

namespace ledrovo::bench
{

constexpr int sampleProductCount = 20'000;

inline QList<Product> sampleCatalogue()
{
    const QStringList words {QStringLiteral("Sugar"),
                             QStringLiteral("Tea"),
                             QStringLiteral("Rice"),
                             QStringLiteral("Soap"),
                             QStringLiteral("Flour"),
                             QStringLiteral("Oil")};
    QList<Product> products;
    products.reserve(sampleProductCount);
    for (int index = 0; index < sampleProductCount; ++index) {
        Product product;
        product.id = QString::number(index);
        product.productType = index % 3 == 0 ? QStringLiteral("service") : QStringLiteral("product");
        product.name = words.at(index % words.size()) + QLatin1Char(' ') + QString::number(index);
        product.nameAr = QStringLiteral("صنف ") + QString::number(index);
        product.code = QStringLiteral("PRD-%1").arg(index, 5, 10, QLatin1Char('0'));
        product.barcode = QStringLiteral("62%1").arg(index, 10, 10, QLatin1Char('0'));
        product.unitPrice = 5.5 + index % 200;
        product.currency = QStringLiteral("SDG");
        product.trackInventory = index % 2 == 0;
        product.stockQuantity = index % 7;
        products.append(product);
    }
    return products;
}

} // namespace ledrovo::bench
