/*
 * Checks the functions behind the warehouse form on values built in the test, with no database or
 * provider: the validation of a draft, its conversion into the arguments of a create or an update,
 * and the selection and value of a warehouse's stock. One draft goes through both conversions,
 * which differ on an emptied optional field: a create leaves it out, an update clears it.
 */
#include "providers/warehouses/WarehouseForm.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

using namespace Qt::StringLiterals;

struct CheckCase
{
    const char* name;
    WarehouseDraft draft;
    bool hasCodeError;
    bool hasNameError;
};

class WarehouseFormChecks : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(WarehouseFormChecks, refusesAnEmptyCodeOrName)
{
    const WarehouseFormErrors errors = WarehouseForm::errors(GetParam().draft);
    EXPECT_EQ(errors.code.has_value(), GetParam().hasCodeError);
    EXPECT_EQ(errors.name.has_value(), GetParam().hasNameError);
    // Checks the wording only where there is an error: without one, the fallback is compared with
    // itself and passes. Whether an error is present was settled above.
    EXPECT_EQ(errors.code.value_or(u"أدخل رمز المستودع"_s), u"أدخل رمز المستودع"_s);
    EXPECT_EQ(errors.name.value_or(u"أدخل اسم المستودع بالإنجليزي"_s), u"أدخل اسم المستودع بالإنجليزي"_s);
}

// A field that a row leaves out is an empty string, which is how the missing code or name comes
// about.
INSTANTIATE_TEST_SUITE_P(Drafts,
                         WarehouseFormChecks,
                         ::testing::Values(CheckCase {"complete", {.code = u"WH1"_s, .name = u"Main"_s}, false, false},
                                           CheckCase {"noCode", {.name = u"Main"_s}, true, false},
                                           CheckCase {"noName", {.code = u"WH1"_s}, false, true},
                                           CheckCase {"nothing", {}, true, true}),
                         [](const ::testing::TestParamInfo<CheckCase>& row) { return std::string(row.param.name); });

TEST(WarehouseFormArguments, trimsTheFieldsAndLeavesEmptyOptionalsOut)
{
    // The optional texts cover three inputs: blanks alone, text between blanks and a null string.
    // The two flags differ, so swapping them would show.
    const WarehouseDraft draft {.code = u"  WH2 "_s,
                                .name = u" Branch "_s,
                                .nameAr = u"   "_s,
                                .address = u" شارع النيل "_s,
                                .phone = QString(),
                                .isDefault = true,
                                .isActive = false};
    const NewWarehouse created = WarehouseForm::newWarehouse(draft, u"tenant"_s);
    EXPECT_EQ(created.tenantId, u"tenant"_s);
    EXPECT_EQ(created.code, u"WH2"_s);
    EXPECT_EQ(created.name, u"Branch"_s);
    EXPECT_FALSE(created.nameAr);
    EXPECT_EQ(created.address, std::optional<QString>(u"شارع النيل"_s));
    EXPECT_FALSE(created.phone);
    EXPECT_TRUE(created.isDefault);
    EXPECT_FALSE(created.isActive);

    const WarehouseUpdate update = WarehouseForm::update(draft, u"w1"_s, u"tenant"_s);
    EXPECT_EQ(update.warehouseId, u"w1"_s);
    EXPECT_EQ(update.tenantId, std::optional<QString>(u"tenant"_s));
    EXPECT_EQ(update.code, std::optional<QString>(u"WH2"_s));
    // An update has to tell an emptied field from one that was left out, so presence and value are
    // checked apart: the blank nameAr is present and holds no value.
    EXPECT_TRUE(update.nameAr.isPresent()) << "an emptied field is cleared";
    EXPECT_FALSE(editedValue(update.nameAr));
    EXPECT_EQ(update.isActive, std::optional<bool>(false));
    EXPECT_TRUE(update.isDefault);
}

// Sets the three fields the stock tests vary and leaves the rest at their defaults; std::nullopt
// stands for an item in no warehouse.
InventoryItemWithCategory itemOf(std::optional<QString> warehouseId, double quantity, double unitCost)
{
    InventoryItemWithCategory entry;
    entry.item.warehouseId = std::move(warehouseId);
    entry.item.quantity = quantity;
    entry.item.unitCost = unitCost;
    return entry;
}

TEST(WarehouseFormStock, countsAndValuesOnlyTheItemsOfTheWarehouse)
{
    // The items of w1 give 2.7 * 10 + 1 * 0.5 = 27.5. Cutting the quantity to a whole number would
    // give 20.5, and letting in the item without a warehouse would add 25.
    const QList<InventoryItemWithCategory> all {itemOf(u"w1"_s, 2.7, 10.0),
                                                itemOf(u"w2"_s, 100.0, 100.0),
                                                itemOf(std::nullopt, 5.0, 5.0),
                                                itemOf(u"w1"_s, 1.0, 0.5)};
    const QList<InventoryItemWithCategory> kept = WarehouseForm::itemsIn(all, u"w1"_s);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_DOUBLE_EQ(WarehouseForm::stockValue(kept), 27.5);
    EXPECT_DOUBLE_EQ(WarehouseForm::stockValue({}), 0.0);
}

} // namespace
} // namespace ledrovo
