/*
 * Pins down how the text typed in a product form is checked, turned into a record and filled back
 * from one, and how the product page words its figures. Texts travel in a ProductDraft keyed by
 * ProductField: errors() judges them, newProduct() and update() convert them, and draftOf() goes
 * the other way from a stored Product. The two parameterised suites run one body over a table of
 * cases, while most plain tests start from a draft or from storedTea().
 */
#include "providers/products/ProductForm.h"

#include "providers/products/ProductDetail.h"
#include "providers/products/ProductFormNotifier.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

using namespace Qt::StringLiterals;

// ---- Checks before saving -----------------------------------------------------------------

struct CheckCase
{
    // Becomes the last part of the generated test name, so it must be unique within the table and
    // hold only letters, digits and underscores.
    const char* name;
    ProductField field;
    QString typed;
    // The message under the field, or none when the draft passes.
    std::optional<QString> message;
};

class ProductFormChecks : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(ProductFormChecks, markOnlyTheFieldThatFails)
{
    // A good name goes in first, or a missing name would add a second error to every other case;
    // when the case is about the name, the next setText() replaces it. The unit price is left as a
    // fresh draft has it, and "costLetters" expecting a single error shows that this starting
    // price passes.
    ProductDraft draft;
    draft.setText(ProductField::Name, u"Tea"_s);
    draft.setText(GetParam().field, GetParam().typed);
    const ProductFormErrors found = ProductForm::errors(draft);
    if (!GetParam().message) {
        // The streamed text is evaluated only when the expectation fails, which is when the map
        // has an entry, so begin() is valid there.
        EXPECT_TRUE(found.empty()) << found.begin()->second.toStdString();
        return;
    }
    // Stops the test on an empty map, which the lines below would read from, and proves that no
    // second field was marked.
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found.begin()->first, GetParam().field);
    EXPECT_EQ(found.begin()->second, *GetParam().message);
}

// Messages shared by several fields. The tax rate words its errors differently, so its rows spell
// them out.
const QString required = u"مطلوب"_s;
const QString notANumber = u"رقم غير صالح"_s;
const QString negative = u"لا يمكن أن يكون سالباً"_s;

INSTANTIATE_TEST_SUITE_P(
    Cases,
    ProductFormChecks,
    ::testing::Values(CheckCase {"nameEmpty", ProductField::Name, QString(), required},
                      CheckCase {"nameOfBlanks", ProductField::Name, u"   "_s, required},
                      CheckCase {"priceEmpty", ProductField::UnitPrice, u" "_s, required},
                      CheckCase {"priceLetters", ProductField::UnitPrice, u"abc"_s, notANumber},
                      CheckCase {"priceNotANumberAtAll", ProductField::UnitPrice, u"nan"_s, notANumber},
                      CheckCase {"priceNegative", ProductField::UnitPrice, u"-1"_s, negative},
                      CheckCase {"priceGrouped", ProductField::UnitPrice, u"1,250.5"_s, std::nullopt},
                      CheckCase {"priceArabicDigits", ProductField::UnitPrice, u"١٢٫٥"_s, std::nullopt},
                      CheckCase {"costLetters", ProductField::CostPrice, u"ten"_s, notANumber},
                      CheckCase {"costNegative", ProductField::CostPrice, u"-0.5"_s, negative},
                      CheckCase {"costEmptyIsZero", ProductField::CostPrice, QString(), std::nullopt},
                      CheckCase {"taxLetters",
                                 ProductField::TaxRate,
                                 u"15%"_s,
                                 u"نسبة الضريبة: رقم غير مقروء، اكتبه بالأرقام و\".\" للكسور (مثل 12.5)"_s},
                      CheckCase {"taxNegative", ProductField::TaxRate, u"-5"_s, u"نسبة الضريبة لا تكون سالبة"_s},
                      CheckCase {"stockLetters", ProductField::StockQuantity, u"many"_s, notANumber},
                      CheckCase {"stockInfinite", ProductField::StockQuantity, u"inf"_s, notANumber},
                      CheckCase {"reorderLetters", ProductField::ReorderLevel, u"x"_s, notANumber},
                      CheckCase {"reorderEmptyIsNone", ProductField::ReorderLevel, QString(), std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- From the stored row and back ---------------------------------------------------------

Product storedTea()
{
    // Returns a fresh copy, so a test may change it freely. The unit price is whole and the cost
    // has a fraction to show both ways a number is written, and nameAr stays unset to show what an
    // absent text becomes.
    Product product;
    product.id = u"p1"_s;
    product.productType = producttype::goods;
    product.name = u"Tea"_s;
    product.unitPrice = 15;
    product.costPrice = 12.5;
    product.taxRate = 0;
    product.stockQuantity = 5;
    product.reorderLevel = 10.0;
    product.unit = u"kg"_s;
    product.currency = u"USD"_s;
    product.trackInventory = true;
    product.revenueAccountId = u"acc-rev"_s;
    return product;
}

// A whole number keeps one decimal, so 15 is filled in as "15.0", while 12.5 gets no padding.
TEST(ProductFormDraft, isFilledWithShortestNumbersAndEmptyTextsForNone)
{
    Product tea = storedTea();
    ProductDraft draft = ProductForm::draftOf(tea);
    EXPECT_EQ(draft.text(ProductField::UnitPrice), u"15.0"_s);
    EXPECT_EQ(draft.text(ProductField::CostPrice), u"12.5"_s);
    EXPECT_EQ(draft.text(ProductField::TaxRate), u"0.0"_s);
    EXPECT_EQ(draft.text(ProductField::ReorderLevel), u"10.0"_s);
    EXPECT_EQ(draft.text(ProductField::NameAr), QString());
    EXPECT_EQ(draft.unit, u"kg"_s);
    EXPECT_EQ(draft.revenueAccountId, std::optional<QString>(u"acc-rev"_s));

    // An absent level must give an empty field, not "0.0": the zero tax rate above shows that zero
    // is a value of its own.
    tea.reorderLevel.reset();
    EXPECT_EQ(ProductForm::draftOf(tea).text(ProductField::ReorderLevel), QString());
}

// Texts are trimmed before they are judged empty, so a code of three blanks counts as absent and "
// 123 " is kept as "123".
TEST(ProductFormDraft, newProductTrimsAndLeavesEmptyTextsOut)
{
    ProductDraft draft;
    draft.setText(ProductField::Name, u"  Tea "_s);
    draft.setText(ProductField::Code, u"   "_s);
    draft.setText(ProductField::Barcode, u" 123 "_s);
    draft.setText(ProductField::UnitPrice, u"1,250.5"_s);
    draft.setText(ProductField::CostPrice, QString());
    const NewProduct product = ProductForm::newProduct(draft, u"tenant"_s);
    EXPECT_EQ(product.name, u"Tea"_s);
    EXPECT_FALSE(product.code.has_value()) << "a missing code is generated";
    EXPECT_EQ(product.barcode, std::optional<QString>(u"123"_s));
    EXPECT_EQ(product.unitPrice, 1250.5);
    // Two empty numbers end differently: the cost falls back to 0, while the reorder level, never
    // typed here, stays absent.
    EXPECT_EQ(product.costPrice, 0.0);
    EXPECT_FALSE(product.reorderLevel.has_value());
    // Neither the currency nor the unit was set on the draft, so these two are the defaults of a
    // new product.
    EXPECT_EQ(product.currency, u"SDG"_s);
    EXPECT_EQ(product.unit, u"piece"_s);
}

// The quantity on screen is the one read when the form opened; a sale or a stock movement may have changed the
// stored one since. Only a quantity the user typed is written.
TEST(ProductFormDraft, anUpdateWritesTheStockQuantityOnlyWhenItWasChanged)
{
    ProductDraft draft = ProductForm::draftOf(storedTea());
    // The text as draftOf() wrote it is the baseline update() is given to tell a typed quantity
    // from an untouched one. Keep it from before any edit: taken after typing "7" it would equal
    // the draft, and the new quantity would look unchanged.
    const QString loaded = draft.text(ProductField::StockQuantity);
    EXPECT_FALSE(ProductForm::update(draft, u"p1"_s, loaded).stockQuantity.has_value());
    draft.setText(ProductField::StockQuantity, u"7"_s);
    EXPECT_EQ(ProductForm::update(draft, u"p1"_s, loaded).stockQuantity, std::optional<double>(7.0));
}

// Tracking is switched on first so that choosing a service has something to clear. Going back to
// goods does not bring the earlier setting back; it has to be switched on again.
TEST(ProductFormNotifierTypes, aServiceSwitchesTrackingOffAndGoodsLeaveItOff)
{
    ProductFormNotifier notifier(nullptr, std::nullopt);
    notifier.setTrackInventory(true);
    notifier.chooseType(producttype::service);
    EXPECT_EQ(notifier.state().draft.productType, producttype::service);
    EXPECT_FALSE(notifier.state().draft.trackInventory);
    notifier.chooseType(producttype::goods);
    EXPECT_TRUE(notifier.state().draft.isGoods());
    EXPECT_FALSE(notifier.state().draft.trackInventory);
}

// ---- Figures of the product page ------------------------------------------------------------

struct MarginCase
{
    const char* name;
    double price;
    double cost;
    const char* text; // empty: no margin shown
    Tone panelTone;
    // Neither tone is compared when the text is empty, as the test returns before reaching them.
    Tone cardTone;
};

class ProductMargin : public ::testing::TestWithParam<MarginCase>
{
};

// The margin is profit over cost, not over price: 150 against 100 gives (150 - 100) / 100 = 50%.
// The panel's tone is worked out from that percentage and the card's from the product itself,
// which is why the two can differ.
TEST_P(ProductMargin, isShownWithTheColourOfEachLayout)
{
    Product product;
    product.unitPrice = GetParam().price;
    product.costPrice = GetParam().cost;
    const std::optional<double> margin = ProductDetail::marginPercent(product);
    // With a cost of 0 there is nothing to divide by, so the margin must be absent rather than
    // zero or infinite.
    if (QString::fromUtf8(GetParam().text).isEmpty()) {
        EXPECT_FALSE(margin.has_value());
        return;
    }
    ASSERT_TRUE(margin.has_value());
    EXPECT_EQ(ProductDetail::marginText(*margin), QString::fromUtf8(GetParam().text));
    EXPECT_EQ(ProductDetail::panelMarginTone(*margin), GetParam().panelTone);
    EXPECT_EQ(ProductDetail::cardMarginTone(product), GetParam().cardTone);
}

// "loss" and "smallLoss" both come to -20%, as 80 against 100 and 8 against 10 are the same ratio:
// the tone must not depend on the size of the amounts.
INSTANTIATE_TEST_SUITE_P(Cases,
                         ProductMargin,
                         ::testing::Values(MarginCase {"profit", 150, 100, "50.0%", Tone::Success, Tone::Success},
                                           MarginCase {"loss", 80, 100, "-20.0%", Tone::Danger, Tone::Danger},
                                           MarginCase {"smallLoss", 8, 10, "-20.0%", Tone::Danger, Tone::Danger},
                                           // The panel calls no profit good; the cards do not.
                                           MarginCase {"even", 100, 100, "0.0%", Tone::Success, Tone::Danger},
                                           MarginCase {"noCost", 100, 0, "", Tone::Success, Tone::Success}),
                         [](const auto& row) { return std::string(row.param.name); });

// Reaching the level already counts as low: 5 in stock with a level of 5 is, 6 is not, and without
// a level nothing is.
TEST(ProductDetailFigures, stockRunsLowAtTheReorderLevelAndDatesReadYearFirst)
{
    Product product = storedTea();
    product.reorderLevel = 5.0;
    product.stockQuantity = 5;
    EXPECT_TRUE(ProductDetail::isBelowReorderLevel(product));
    product.stockQuantity = 6;
    EXPECT_FALSE(ProductDetail::isBelowReorderLevel(product));
    product.reorderLevel.reset();
    EXPECT_FALSE(ProductDetail::isBelowReorderLevel(product));
    product.productType = producttype::service;
    EXPECT_FALSE(ProductDetail::showsStock(product));

    // Month, day, hour and minute are all single digits here, so the expected texts also prove the
    // padding with zeros.
    const QDateTime moment(QDate(2025, 3, 7), QTime(9, 5));
    EXPECT_EQ(ProductDetail::dateTimeText(moment), u"2025/03/07 09:05"_s);
    EXPECT_EQ(ProductDetail::dateText(moment), u"2025/03/07"_s);
}

} // namespace
} // namespace ledrovo
