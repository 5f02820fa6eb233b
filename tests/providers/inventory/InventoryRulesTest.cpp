/*
 * Checks the inventory rules for filtering the stock list, for writing quantities, prices and
 * stock value as text, and for turning drafts of items, movements, categories and warehouses into
 * new records. The filter table runs over one shared stock list, first directly and then through
 * the worker, and both must give the same ids. The item table changes a valid draft in each row
 * and then goes through eight fields, so a message at the wrong field fails too. The later tests
 * look at the records built from typed text.
 */
#include "providers/inventory/InventoryForms.h"
#include "providers/inventory/InventoryList.h"
#include "support/WaitForTask.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

using namespace Qt::StringLiterals;

// Builds one row of stock. The category is filled only along with a category id, which also serves
// as its name; without an id it stays unset, which the filter cases rely on.
InventoryItemWithCategory itemOf(const QString& id,
                                 const QString& name,
                                 std::optional<QString> nameAr,
                                 const QString& sku,
                                 std::optional<QString> warehouseId,
                                 std::optional<QString> categoryId)
{
    InventoryItemWithCategory row;
    row.item.id = id;
    row.item.name = name;
    row.item.nameAr = std::move(nameAr);
    row.item.sku = sku;
    row.item.warehouseId = std::move(warehouseId);
    // Copied, not moved like the other optionals, because the lines below still read it.
    row.item.categoryId = categoryId;
    if (categoryId) {
        InventoryCategory category;
        category.id = *categoryId;
        category.name = *categoryId;
        row.category = category;
    }
    return row;
}

// Items that the three filters tell apart: a warehouse, a category, and names in both scripts and cases.
const QList<InventoryItemWithCategory>& stock()
{
    // A static local is built once, on first use, and outlives the calls, so a reference to it can
    // be handed out.
    static const QList<InventoryItemWithCategory> items {
        itemOf(u"oil"_s, u"Olive OIL"_s, std::nullopt, u"OL-1"_s, u"main"_s, u"food"_s),
        itemOf(u"soap"_s, u"Soap"_s, u"صابون"_s, u"ABC-SOAP"_s, u"main"_s, u"clean"_s),
        itemOf(u"loose"_s, u"Loose nails"_s, std::nullopt, u"NL-9"_s, std::nullopt, std::nullopt),
        itemOf(u"tea"_s, u"Tea"_s, u"شاي أخضر"_s, u"TE-1"_s, u"branch"_s, u"food"_s),
    };
    return items;
}

struct FilterCase
{
    const char* name;
    InventoryFilter filter;
    // Compared as a list, so the order counts as well as the content.
    QStringList expectedIds;
};

class InventoryFilterTable : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(InventoryFilterTable, keepsTheItemsThatEveryFilterKeepsInTheirOrder)
{
    const FilterCase& row = GetParam();
    QStringList ids;
    for (const InventoryItemWithCategory& item : InventoryList::filter(stock(), row.filter))
        ids.append(item.item.id);
    EXPECT_EQ(ids, row.expectedIds);

    // The worker gives the same answer.
    QStringList fromWorker;
    for (const InventoryItemWithCategory& item :
         testsupport::waitForTask(InventoryList::filterOnWorker(stock(), row.filter)))
        fromWorker.append(item.item.id);
    EXPECT_EQ(fromWorker, row.expectedIds);
}

// The item loose has neither warehouse nor category, so either filter drops it. The letter o is
// found in Olive OIL and Soap within main; Loose nails has it too but belongs to no warehouse. The
// blank after tea is part of the search, so Tea is not found.
INSTANTIATE_TEST_SUITE_P(
    Filters,
    InventoryFilterTable,
    ::testing::Values(
        FilterCase {"nothing", {}, {u"oil"_s, u"soap"_s, u"loose"_s, u"tea"_s}},
        FilterCase {"warehouseDropsItemsWithoutOne", {.warehouseId = u"main"_s}, {u"oil"_s, u"soap"_s}},
        FilterCase {"categoryDropsItemsWithoutOne", {.categoryId = u"food"_s}, {u"oil"_s, u"tea"_s}},
        FilterCase {"warehouseAndCategory", {.categoryId = u"food"_s, .warehouseId = u"branch"_s}, {u"tea"_s}},
        FilterCase {"smallLettersFindCapitalsInTheName", {.searchText = u"oil"_s}, {u"oil"_s}},
        FilterCase {"smallLettersFindCapitalsInTheSku", {.searchText = u"abc"_s}, {u"soap"_s}},
        FilterCase {"arabicNameAnywhere", {.searchText = u"أخضر"_s}, {u"tea"_s}},
        FilterCase {"blanksAreNotTrimmed", {.searchText = u"tea "_s}, {}},
        FilterCase {"searchInsideAWarehouse", {.searchText = u"o"_s, .warehouseId = u"main"_s}, {u"oil"_s, u"soap"_s}},
        FilterCase {"noMatch", {.searchText = u"zzz"_s}, {}}),
    [](const ::testing::TestParamInfo<FilterCase>& row) { return std::string(row.param.name); });

TEST(InventoryListTexts, quantitiesPricesAndLowStockReadAsTheCardsShowThem)
{
    InventoryItem item;
    item.quantity = 12;
    item.unit = u"piece"_s;
    // Quantities keep a decimal even when whole: 12 is written 12.0 while 2.5 stays as it is, and
    // the unit's code is replaced by its Arabic word.
    EXPECT_EQ(InventoryList::quantityText(item), u"12.0 قطعة"_s);
    item.quantity = 2.5;
    item.unit = u"kg"_s;
    EXPECT_EQ(InventoryList::quantityText(item), u"2.5 كيلوجرام"_s);
    EXPECT_EQ(InventoryList::moneyText(25.5, u"SDG"_s, 2), u"25.50 ج.س"_s);
    EXPECT_EQ(InventoryList::moneyText(25.5, u"KWD"_s, 3), u"25.500 KWD"_s);
    EXPECT_EQ(InventoryList::plainNumberText(3), u"3.0"_s);
    // The stock's value, a line for each currency at its decimals, pounds first: never one sum of two currencies.
    EXPECT_EQ(InventoryList::stockValueText({}), u"0.00 ج.س"_s);
    EXPECT_EQ(InventoryList::stockValueText({.valueByCurrency = {{u"KWD"_s, 4.125}, {u"SDG"_s, 27.5}},
                                             .decimals = {{u"KWD"_s, 3}, {u"SDG"_s, 2}}}),
              u"27.50 ج.س\n4.125 KWD"_s);
    // With no decimals the amount is rounded to a whole number: 1500.4 gives 1500.
    EXPECT_EQ(InventoryList::stockValueText({.valueByCurrency = {{u"JPY"_s, 1500.4}}, .decimals = {{u"JPY"_s, 0}}}),
              u"1500 JPY"_s);

    // At the reorder level counts as low; without a level an item is never low, even at zero or below.
    item.quantity = 5;
    item.reorderLevel = 5.0;
    EXPECT_TRUE(InventoryList::isLowStock(item));
    item.quantity = 5.01;
    EXPECT_FALSE(InventoryList::isLowStock(item));
    item.quantity = -2;
    item.reorderLevel.reset();
    EXPECT_FALSE(InventoryList::isLowStock(item));
}

// A change to a valid draft and the single refusal it must bring, if any. The test calls the
// change without checking it, so a row must give a function even when nothing changes.
struct AddItemCase
{
    const char* name;
    std::function<void(AddItemDraft&)> change;
    // With warehouses to choose from, an unset warehouse is refused; with none, the same draft
    // passes.
    bool hasWarehouses;
    // The field refused and its message; none when the draft passes.
    std::optional<std::pair<const char*, QString>> refusal;
};

// Picks an error by the name of its field, so that the table can hold fields as text. A name not
// listed falls through to reorderLevel, so a misspelt field would be read as that one.
std::optional<QString> errorOf(const AddItemErrors& errors, const std::string& field)
{
    if (field == "warehouse")
        return errors.warehouse;
    if (field == "sku")
        return errors.sku;
    if (field == "name")
        return errors.name;
    if (field == "nameAr")
        return errors.nameAr;
    if (field == "costPrice")
        return errors.costPrice;
    if (field == "sellingPrice")
        return errors.sellingPrice;
    if (field == "quantity")
        return errors.quantity;
    return errors.reorderLevel;
}

class AddItemRefusals : public ::testing::TestWithParam<AddItemCase>
{
};

TEST_P(AddItemRefusals, refusesBadInputNextToItsFieldOnly)
{
    const AddItemCase& row = GetParam();
    // Valid before the change: the sku, the Arabic name, the selling price and the warehouse are
    // given, and the fields left at their defaults pass as well.
    AddItemDraft draft {.sku = u"OL-1"_s, .nameAr = u"زيت"_s, .sellingPrice = u"12.5"_s, .warehouseId = u"main"_s};
    row.change(draft);
    const AddItemErrors errors = AddItemForm::errors(draft, row.hasWarehouses);
    EXPECT_EQ(errors.isEmpty(), !row.refusal);
    for (const char* field :
         {"warehouse", "sku", "name", "nameAr", "costPrice", "sellingPrice", "quantity", "reorderLevel"}) {
        // One side is made a std::string because == on two char pointers would compare addresses,
        // not letters.
        const bool isRefused = row.refusal && std::string(row.refusal->first) == field;
        EXPECT_EQ(errorOf(errors, field), isRefused ? std::optional(row.refusal->second) : std::nullopt) << field;
    }
}

// A required text is refused when empty, not when blank, so a sku of two blanks passes. A number
// must take up the whole text, so 5kg is refused, and so is inf; -1 and -4 are numbers but get the
// message for negatives. The length rows go one character over their limits: 256 against 255 and
// 51 against 50.
INSTANTIATE_TEST_SUITE_P(
    Fields,
    AddItemRefusals,
    ::testing::Values(
        AddItemCase {"complete", [](AddItemDraft&) {}, true, std::nullopt},
        AddItemCase {"emptySku", [](AddItemDraft& d) { d.sku.clear(); }, true, {{"sku", u"مطلوب"_s}}},
        AddItemCase {"blankSkuPasses", [](AddItemDraft& d) { d.sku = u"  "_s; }, true, std::nullopt},
        AddItemCase {"emptyArabicName", [](AddItemDraft& d) { d.nameAr.clear(); }, true, {{"nameAr", u"مطلوب"_s}}},
        AddItemCase {
            "emptySellingPrice", [](AddItemDraft& d) { d.sellingPrice.clear(); }, true, {{"sellingPrice", u"مطلوب"_s}}},
        AddItemCase {"sellingPriceNotANumber",
                     [](AddItemDraft& d) { d.sellingPrice = u"abc"_s; },
                     true,
                     {{"sellingPrice", u"الرجاء إدخال رقم صحيح"_s}}},
        AddItemCase {"negativeCost",
                     [](AddItemDraft& d) { d.costPrice = u"-1"_s; },
                     true,
                     {{"costPrice", u"لا يمكن أن تكون القيمة سالبة"_s}}},
        AddItemCase {"negativeQuantity",
                     [](AddItemDraft& d) { d.quantity = u"-4"_s; },
                     true,
                     {{"quantity", u"لا يمكن أن تكون القيمة سالبة"_s}}},
        AddItemCase {"reorderLevelNotANumber",
                     [](AddItemDraft& d) { d.reorderLevel = u"5kg"_s; },
                     true,
                     {{"reorderLevel", u"الرجاء إدخال رقم صحيح"_s}}},
        AddItemCase {"infinityIsNotANumber",
                     [](AddItemDraft& d) { d.costPrice = u"inf"_s; },
                     true,
                     {{"costPrice", u"الرجاء إدخال رقم صحيح"_s}}},
        AddItemCase {"noWarehouseChosen",
                     [](AddItemDraft& d) { d.warehouseId.reset(); },
                     true,
                     {{"warehouse", u"اختر المستودع"_s}}},
        AddItemCase {"noWarehouseToChoose", [](AddItemDraft& d) { d.warehouseId.reset(); }, false, std::nullopt},
        // Typed as the other forms take them: Arabic-Indic digits and the Arabic separators.
        AddItemCase {"arabicDigitsAndSeparators",
                     [](AddItemDraft& d) {
                         // Reads as 1234.5: the first separator groups the thousands and the
                         // second marks the decimals.
                         d.sellingPrice = u"١٬٢٣٤٫٥"_s;
                         d.quantity = u"١٢"_s;
                     },
                     true,
                     std::nullopt},
        AddItemCase {"priceOfTwentyDigits",
                     [](AddItemDraft& d) { d.sellingPrice = u"12345678901234567890"_s; },
                     true,
                     {{"sellingPrice", u"المبلغ يتجاوز الحد الأقصى المسموح به (1,000,000,000,000)"_s}}},
        AddItemCase {"arabicNameOverItsColumn",
                     [](AddItemDraft& d) { d.nameAr = QString(256, QChar(0x0632)); },
                     true,
                     {{"nameAr", u"النص أطول من المسموح به: 255 حرفاً على الأكثر"_s}}},
        AddItemCase {"nameOverItsColumn",
                     [](AddItemDraft& d) { d.name = QString(256, u'x'); },
                     true,
                     {{"name", u"النص أطول من المسموح به: 255 حرفاً على الأكثر"_s}}},
        AddItemCase {"skuOverItsColumn",
                     [](AddItemDraft& d) { d.sku = QString(51, u'S'); },
                     true,
                     {{"sku", u"النص أطول من المسموح به: 50 حرفاً على الأكثر"_s}}}),
    [](const ::testing::TestParamInfo<AddItemCase>& row) { return std::string(row.param.name); });

TEST(AddItemForm, readsArabicDigitsAsTheirNumbers)
{
    const AddItemDraft draft {.sku = u"OL-1"_s,
                              .nameAr = u"زيت"_s,
                              .costPrice = u"٩٫٢٥"_s,
                              .sellingPrice = u"١٬٢٣٤٫٥"_s,
                              .quantity = u"١٢"_s,
                              .reorderLevel = u"٣"_s};
    const NewInventoryItem item = AddItemForm::newItem(draft, u"tenant"_s);
    EXPECT_EQ(item.unitCost, 9.25);
    EXPECT_EQ(item.sellingPrice, 1234.5);
    EXPECT_EQ(item.quantity, 12.0);
    EXPECT_EQ(item.reorderLevel, std::optional(3.0));
}

TEST(StockMovementForm, refusesNotesLongerThanTheirColumn)
{
    // The limit of 2000 is itself allowed and 2001 is the first length refused. The letter takes
    // two bytes in UTF-8, so these lengths also show that the limit counts characters and not
    // bytes.
    EXPECT_FALSE(StockMovementForm::notesError(QString(2000, QChar(0x0646))));
    EXPECT_EQ(StockMovementForm::notesError(QString(2001, QChar(0x0646))),
              std::optional(u"النص أطول من المسموح به: 2000 حرفاً على الأكثر"_s));
}

TEST(AddItemForm, theArabicNameStandsInForTheNameAndEmptyNumbersAreZeroOrNone)
{
    // Only the Arabic name is given, and it fills both name fields. The null quantity becomes 0,
    // but the missing reorder level stays unset, because a level of 0 would make an item with no
    // stock count as low while no level never does. The blanks around 12.5 are dropped.
    const AddItemDraft draft {.sku = u"OL-1"_s,
                              .nameAr = u"زيت"_s,
                              .sellingPrice = u" 12.5 "_s,
                              .quantity = QString(),
                              .warehouseId = u"main"_s};
    const NewInventoryItem item = AddItemForm::newItem(draft, u"tenant"_s);
    EXPECT_EQ(item.name, u"زيت"_s);
    EXPECT_EQ(item.nameAr, std::optional(u"زيت"_s));
    EXPECT_EQ(item.sellingPrice, 12.5);
    EXPECT_EQ(item.quantity, 0.0);
    EXPECT_EQ(item.unitCost, 0.0);
    EXPECT_FALSE(item.reorderLevel);
    EXPECT_FALSE(item.categoryId);
    EXPECT_EQ(item.warehouseId, std::optional(u"main"_s));
}

struct QuantityCase
{
    const char* name;
    // Held as bytes and read as UTF-8 by the test, so that the Arabic-Indic digits come through
    // whole.
    const char* typed;
    std::optional<double> quantity;
};

class StockMovementQuantities : public ::testing::TestWithParam<QuantityCase>
{
};

TEST_P(StockMovementQuantities, acceptsOnlyANumberAboveZero)
{
    const QuantityCase& row = GetParam();
    const QString typed = QString::fromUtf8(row.typed);
    // The two functions must agree: a text has either a quantity or an error. For " 3 " the blanks
    // are dropped and 3.0 comes back without an error; for "0" there is no quantity, so an error
    // must be there.
    EXPECT_EQ(StockMovementForm::quantityOf(typed), row.quantity);
    EXPECT_EQ(StockMovementForm::quantityError(typed).has_value(), !row.quantity);
}

// The word nan has its own row because number parsers commonly accept it and it compares false
// with everything, so a plain test for zero or less would let it through. The last row shows that
// quantities also have an upper bound.
INSTANTIATE_TEST_SUITE_P(Typed,
                         StockMovementQuantities,
                         ::testing::Values(QuantityCase {"whole", "4", 4.0},
                                           QuantityCase {"decimal", "2.5", 2.5},
                                           QuantityCase {"blanksAround", " 3 ", 3.0},
                                           QuantityCase {"zero", "0", std::nullopt},
                                           QuantityCase {"negative", "-3", std::nullopt},
                                           QuantityCase {"empty", "", std::nullopt},
                                           QuantityCase {"word", "abc", std::nullopt},
                                           QuantityCase {"notANumber", "nan", std::nullopt},
                                           QuantityCase {"arabicIndicDigits", "١٢٣", 123.0},
                                           QuantityCase {"arabicDecimal", "٢٫٥", 2.5},
                                           QuantityCase {"pastTheBound", "10000000000000", std::nullopt}),
                         [](const ::testing::TestParamInfo<QuantityCase>& row) { return std::string(row.param.name); });

TEST(StockMovementForm, movesAtTheItemsOwnCostAndLeavesEmptyNotesOut)
{
    InventoryItem item;
    item.id = u"oil"_s;
    item.unitCost = 7.25;
    const QDateTime now(QDate(2025, 7, 3), QTime(9, 5));
    // The cost is taken from the item, as no cost is passed in: its 7.25 is copied into the
    // movement.
    const NewStockMovement in = StockMovementForm::movement(item, movementtype::in, 2.5, QString(), now);
    EXPECT_EQ(in.itemId, u"oil"_s);
    EXPECT_EQ(in.movementType, movementtype::in);
    EXPECT_EQ(in.quantity, 2.5);
    EXPECT_EQ(in.unitCost, 7.25);
    EXPECT_FALSE(in.notes);
    EXPECT_EQ(in.movementDate, now);
    // Only an empty text counts as no notes; a single blank is kept as typed.
    EXPECT_EQ(StockMovementForm::movement(item, movementtype::out, 1, u" "_s, now).notes, std::optional(u" "_s));
}

TEST(QuickStockForms, categoriesAndWarehousesTakeTheTextsAsTyped)
{
    // The one text typed fills both the name and the Arabic name, and its leading blank is kept.
    const NewInventoryCategory category = QuickStockForms::newCategory(u" زيوت"_s, u"tenant"_s);
    EXPECT_EQ(category.name, u" زيوت"_s);
    EXPECT_EQ(category.nameAr, std::optional(u" زيوت"_s));

    // A code and an Arabic name are enough to add a warehouse. The Arabic name also becomes the
    // name, the address left out becomes none, and the warehouse is active though no field set
    // here says so.
    QuickStockForms::WarehouseFields fields {.code = u"WH1"_s, .nameAr = u"الرئيسي"_s, .isDefault = true};
    EXPECT_TRUE(QuickStockForms::canAddWarehouse(fields));
    const NewWarehouse warehouse = QuickStockForms::newWarehouse(fields, u"tenant"_s);
    EXPECT_EQ(warehouse.name, u"الرئيسي"_s);
    EXPECT_FALSE(warehouse.address);
    EXPECT_TRUE(warehouse.isDefault);
    EXPECT_TRUE(warehouse.isActive);
    // Emptying the code alone turns the answer around, so the Arabic name is not enough by itself.
    fields.code.clear();
    EXPECT_FALSE(QuickStockForms::canAddWarehouse(fields));
}

} // namespace
} // namespace ledrovo
