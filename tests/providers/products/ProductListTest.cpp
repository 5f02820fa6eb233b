/*
 * Drives the product list's tabs, search and low-stock flag over products built in memory. A tab
 * number becomes a type filter and then the type a stream would be asked for; the test makes that
 * selection by hand and passes the result to searchOnWorker(), waiting for its task. The ids found
 * are compared in order, so the search must also keep the order it was given. Low stock is judged
 * apart, on one product for each case.
 */
#include "providers/products/ProductList.h"

#include "support/WaitForTask.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

using namespace Qt::StringLiterals;

Product productOf(const QString& id,
                  const QString& type,
                  const QString& name,
                  std::optional<QString> code,
                  std::optional<QString> barcode = std::nullopt,
                  std::optional<QString> nameAr = std::nullopt)
{
    Product product;
    product.id = id;
    product.productType = type;
    product.name = name;
    product.code = std::move(code);
    product.barcode = std::move(barcode);
    product.nameAr = std::move(nameAr);
    return product;
}

// A small catalogue: the names, codes and barcodes the search must tell apart.
const QList<Product>& catalogue()
{
    // Four rows carry "abc" in different places: soap in its name, coded in its code, barcoded in
    // an upper-case barcode and repair in a lower-case one. The last row has no code, barcode or
    // Arabic name, so the search must cope with absent texts.
    static const QList<Product> products {
        productOf(u"soap"_s, u"product"_s, u"ABC Soap"_s, u"PRD-0001"_s),
        productOf(u"coded"_s, u"product"_s, u"Rice"_s, u"PRD-ABC1"_s),
        productOf(u"barcoded"_s, u"product"_s, u"Tea"_s, u"PRD-0003"_s, u"ABC123"_s),
        productOf(u"repair"_s, u"service"_s, u"Repair"_s, u"SRV-0001"_s, u"abc999"_s, u"صيانة"_s),
        productOf(u"uncoded"_s, u"service"_s, u"Delivery"_s, std::nullopt),
    };
    return products;
}

struct FilterCase
{
    const char* name;
    // 0 shows everything, 1 the goods and 2 the services.
    int tab;
    const char* search;
    // In catalogue order, since the lists are compared element by element.
    QStringList expectedIds;
};

class ProductFilterAndSearch : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(ProductFilterAndSearch, keepsTheProductsOfTheTabThatTheSearchFinds)
{
    const FilterCase& row = GetParam();
    // The stream delivers one type (or all); the search then runs over what was delivered.
    const std::optional<QString> type = ProductList::streamTypeOf(ProductList::typeFilterOf(row.tab));
    // Without a type every product is delivered, as on the first tab.
    QList<Product> delivered;
    for (const Product& product : catalogue())
        if (!type || product.productType == *type)
            delivered.append(product);
    const QList<Product> found
        = testsupport::waitForTask(ProductList::searchOnWorker(delivered, QString::fromUtf8(row.search)));
    QStringList ids;
    for (const Product& product : found)
        ids.append(product.id);
    EXPECT_EQ(ids, row.expectedIds);
}

// "ABC" is lowered to "abc", which is found in "abc soap", "prd-abc1" and the barcode "abc999",
// but not in "ABC123", so barcoded is left out of both cases. Digits have no case, so "123" does
// find that barcode. "soap" finds nothing among the services because the tab has already removed
// the goods, and an empty search keeps everything delivered.
INSTANTIATE_TEST_SUITE_P(
    Tabs,
    ProductFilterAndSearch,
    ::testing::Values(
        FilterCase {"allNoSearch", 0, "", {u"soap"_s, u"coded"_s, u"barcoded"_s, u"repair"_s, u"uncoded"_s}},
        FilterCase {"goodsNoSearch", 1, "", {u"soap"_s, u"coded"_s, u"barcoded"_s}},
        FilterCase {"servicesNoSearch", 2, "", {u"repair"_s, u"uncoded"_s}},
        // Names and codes are compared lower-cased; barcodes as stored, against the lower-cased text.
        FilterCase {"allLowerCase", 0, "abc", {u"soap"_s, u"coded"_s, u"repair"_s}},
        FilterCase {"allUpperCase", 0, "ABC", {u"soap"_s, u"coded"_s, u"repair"_s}},
        FilterCase {"goodsUpperCase", 1, "ABC", {u"soap"_s, u"coded"_s}},
        FilterCase {"servicesByArabicName", 2, "صيانة", {u"repair"_s}},
        FilterCase {"goodsByCodeDigits", 1, "0003", {u"barcoded"_s}},
        FilterCase {"servicesNoMatch", 2, "soap", {}},
        FilterCase {"barcodeDigits", 0, "123", {u"barcoded"_s}}),
    [](const ::testing::TestParamInfo<FilterCase>& row) { return std::string(row.param.name); });

struct StockCase
{
    const char* name;
    const char* type;
    bool tracks;
    double stock;
    std::optional<double> reorderLevel;
    bool isLow;
};

class ProductLowStock : public ::testing::TestWithParam<StockCase>
{
};

// Four things must hold together: goods, tracked, with a level, and stock no higher than it.
TEST_P(ProductLowStock, isLowOnlyForTrackedGoodsAtOrBelowTheirLevel)
{
    Product product;
    product.productType = QString::fromUtf8(GetParam().type);
    product.trackInventory = GetParam().tracks;
    product.stockQuantity = GetParam().stock;
    product.reorderLevel = GetParam().reorderLevel;
    EXPECT_EQ(ProductList::isLowStock(product), GetParam().isLow);
}

// The first row meets every condition and each later one breaks a single condition. The untracked
// product and the service hold 0 against a level of 5, so only the flag or the type can keep them
// from being low; without a level even an empty stock is not low.
INSTANTIATE_TEST_SUITE_P(Stock,
                         ProductLowStock,
                         ::testing::Values(StockCase {"atTheLevel", "product", true, 5, 5.0, true},
                                           StockCase {"aboveTheLevel", "product", true, 6, 5.0, false},
                                           StockCase {"noLevel", "product", true, 0, std::nullopt, false},
                                           StockCase {"untracked", "product", false, 0, 5.0, false},
                                           StockCase {"service", "service", true, 0, 5.0, false}),
                         [](const ::testing::TestParamInfo<StockCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
