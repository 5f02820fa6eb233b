/*
 * Drives the inventory repository against a test book and compares what a write returns, what the
 * tables then hold and what waits in pending_syncs for the next sync. The fixture's helpers start
 * a task and wait for it, so a refusal arrives as an exception whose message or kind is checked.
 * Tests of refusals take counts or whole rows beforehand and compare them afterwards, to show that
 * nothing was half done. Tests of watches subscribe through follow, which returns once the first
 * value is there, and then wait for later deliveries after an edit. States the repository has no
 * operation for are written straight to the tables.
 */
#include "data/repositories/InventoryRepository.h"

#include "RepositoryBook.h"
#include "data/errors/DataError.h"
#include "data/sync/StockCounts.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace ledrovo::testing
{
namespace
{

// Holds the book, the repository and short ways to make rows. GoogleTest builds a new fixture for
// each test and each parameter, so cases share no rows.
class InventoryRepositoryTest : public ::testing::Test
{
protected:
    // The selling price is always twice the cost given, before any rounding: a cost of 2.5 sends a
    // price of 5.0. A test that needs the two apart has to build its own item.
    InventoryItem addItem(const QString& sku,
                          double quantity,
                          double unitCost,
                          std::optional<double> reorderLevel = std::nullopt,
                          std::optional<QString> categoryId = std::nullopt,
                          const QString& tenantId = tenantA)
    {
        NewInventoryItem item;
        item.tenantId = tenantId;
        item.sku = sku;
        item.name = QStringLiteral("Item ") + sku;
        item.categoryId = categoryId;
        item.quantity = quantity;
        item.unitCost = unitCost;
        item.sellingPrice = unitCost * 2;
        item.reorderLevel = reorderLevel;
        return RepositoryBook::wait(inventory.createItem(item));
    }

    // Sets columns no repository operation of this side writes (active, tracked, deleted).
    void setItem(const QString& itemId, const InventoryItemsCompanion& changes)
    {
        // Goes to the table and not through the repository, so no stock rule is applied. Columns
        // left unset in the companion keep their values, which lets tests call this twice on one
        // item.
        RepositoryBook::wait(book.database().update(
            book.database().inventoryItems(), changes, sql::where(QStringLiteral("id = ?"), itemId)));
    }

    // The movement date is fixed at 14 March, apart from the clock the tests set, so that the date
    // of the movement and the time of its recording cannot be mistaken for one another.
    InventoryMovement move(const QString& itemId, const QString& type, double quantity, double unitCost)
    {
        NewStockMovement movement;
        movement.itemId = itemId;
        movement.movementType = type;
        movement.quantity = quantity;
        movement.unitCost = unitCost;
        movement.notes = QStringLiteral("counted");
        movement.movementDate = RepositoryBook::at(2026, 3, 14);
        return RepositoryBook::wait(inventory.recordMovement(movement));
    }

    // The flag for an active warehouse comes last, so a test that wants an inactive one has to
    // name the tenant as well.
    Warehouse addWarehouse(const QString& code, bool isDefault, const QString& tenantId = tenantA, bool isActive = true)
    {
        NewWarehouse warehouse;
        warehouse.tenantId = tenantId;
        warehouse.code = code;
        warehouse.name = QStringLiteral("Warehouse ") + code;
        warehouse.isDefault = isDefault;
        warehouse.isActive = isActive;
        return RepositoryBook::wait(inventory.createWarehouse(warehouse));
    }

    // Reads the row again from the book, so a test sees what was stored and not what a write
    // returned. The id must exist, since the result is dereferenced unchecked.
    InventoryItem item(const QString& id) { return *RepositoryBook::wait(inventory.getItem(id)); }
    // Counts the records of all kinds, including those of the rows a test sets up. Tests therefore
    // compare it with an earlier count or start from a book with no writes.
    qint64 queued() { return book.countRows(QStringLiteral("pending_syncs")); }

    RepositoryBook book;
    InventoryRepository inventory {book.database()};
    // Handed to the watches along with their callbacks. Declared last, so it is destroyed before
    // the repository and the book.
    QObject _listener;
};

// Starts a watch and returns a holder that goes on being updated after this function has ended.
// Callers must name T, because the generic lambda they pass gives the compiler nothing to deduce
// it from.
template <typename T>
std::shared_ptr<T> follow(const std::function<void(std::function<void(const T&)>)>& watch)
{
    // Shared and captured by value because the callback runs again after this function returns;
    // references to locals would dangle by then.
    auto latest = std::make_shared<T>();
    // Deliveries are counted because the first value may be an empty list or an empty optional,
    // which looks the same as no delivery.
    auto arrived = std::make_shared<int>(0);
    watch([latest, arrived](const T& value) {
        *latest = value;
        // Raised after the value is stored, so whoever sees the count rise finds the new value in
        // place.
        ++*arrived;
    });
    // EXPECT and not ASSERT, as ASSERT needs a function returning void. If nothing arrives in time
    // the test is marked as failed and the caller gets a default-built T.
    EXPECT_TRUE(testsupport::waitUntil([arrived] { return *arrived > 0; }));
    return latest;
}

// ---- Stock movements ----------------------------------------------------------------------

struct MovementCase
{
    const char* name;
    bool tracked;
    const char* type;
    double quantity;
    double unitCost;
    const char* refusal; // "" when the movement is stored
    // This and the cost are compared when the movement is stored. Refused cases put 0 in both, and
    // those zeros are not read.
    double quantityAfter;
    double costAfter;
};

class StockMovement : public InventoryRepositoryTest, public ::testing::WithParamInterface<MovementCase>
{
};

// Every case starts from an item holding 10 at a unit cost of 2.
TEST_P(StockMovement, setsTheItemsStockAndCostOrChangesNothing)
{
    // Sets up the item, notes its row and the queue, then takes one of two paths: a refused
    // movement must leave both as they were, a stored one must agree across the item, the movement
    // and the queued change.
    const MovementCase& c = GetParam();
    const InventoryItem before = addItem(QStringLiteral("SKU-1"), 10.0, 2.0);
    if (!c.tracked)
        setItem(before.id, InventoryItemsCompanion {.trackStock = false});
    // Marked as synced beforehand, since a new item is not. Otherwise the later check that the
    // movement cleared the mark would pass without the movement doing anything.
    setItem(before.id, InventoryItemsCompanion {.isSynced = true});
    // Read after the direct edits, so the comparisons below start from the row as the movement
    // finds it.
    const InventoryItem stored = item(before.id);
    const qint64 queuedBefore = queued();
    // Gives the write a time of its own, so that updatedAt can be compared with an exact value and
    // is seen to move while createdAt stays.
    book.clock().setTime(RepositoryBook::at(2026, 3, 15, 11, 0, 0));

    // Looks at the first character: an empty string means that the movement is expected to be
    // stored.
    if (*c.refusal) {
        EXPECT_EQ(thrownMessage([&] { move(before.id, QString::fromLatin1(c.type), c.quantity, c.unitCost); }),
                  c.refusal);
        // Compares the whole row, so a refusal that still touched the cost, the time or the sync
        // mark would show.
        EXPECT_EQ(item(before.id), stored);
        EXPECT_EQ(book.countRows(QStringLiteral("inventory_movements")), 0);
        EXPECT_EQ(queued(), queuedBefore);
        return;
    }

    const InventoryMovement movement = move(before.id, QString::fromLatin1(c.type), c.quantity, c.unitCost);

    const InventoryItem after = item(before.id);
    EXPECT_EQ(after.quantity, c.quantityAfter);
    // Stock taken in sets the item's cost to its own and does not average: 5 at 3.0 added to 10 at
    // 2.0 leaves 3.0, where a weighted average would give about 2.33. Other movements leave the
    // cost at 2.0, even the adjustment that was sent with 9.0.
    EXPECT_EQ(after.unitCost, c.costAfter);
    EXPECT_FALSE(after.isSynced) << "the item goes again with its new count";
    // The item and the movement carry one and the same time, taken once for the whole write.
    EXPECT_EQ(after.updatedAt, movement.createdAt);
    EXPECT_EQ(after.updatedAt, RepositoryBook::at(2026, 3, 15, 11, 0, 0));
    EXPECT_EQ(after.version, stored.version);
    EXPECT_EQ(after.createdAt, stored.createdAt);
    EXPECT_EQ(movement.itemId, before.id);
    EXPECT_EQ(movement.movementType, QString::fromLatin1(c.type));
    EXPECT_EQ(movement.quantity, c.quantity);
    // The movement keeps the cost it was given even where the item does not take it: the
    // adjustment records 9.0 while the item stays at 2.0.
    EXPECT_EQ(movement.unitCost, c.unitCost);
    EXPECT_EQ(movement.balanceAfter, c.quantityAfter);
    EXPECT_EQ(movement.notes, QStringLiteral("counted"));
    EXPECT_EQ(movement.movementDate, RepositoryBook::at(2026, 3, 14));
    // These are optionals, so the expression is true as soon as one of them holds a value; the
    // move helper gives none of them.
    EXPECT_FALSE(movement.reason || movement.reference || movement.transactionId || movement.invoiceId);
    EXPECT_FALSE(movement.isSynced);
    // The movement stays in this book; its change of the count waits beside it, a record never sent itself, and
    // the next run queues the item again.
    ASSERT_EQ(queued(), queuedBefore + 1);
    const PendingSync change = book.pendingSyncs().last();
    EXPECT_EQ(change.entityType, QStringLiteral("inventory_movement"));
    EXPECT_EQ(change.entityId, movement.id);
    EXPECT_EQ(change.operation, stockChangeOperation);
    const nlohmann::json payload = RepositoryBook::payloadJson(change.payload);
    EXPECT_EQ(payload.value("item_id", std::string()), before.id.toStdString());
    // What is queued is the difference and not the new level: the adjustment from 10 to 7 sends
    // -3, and 12 out of the untracked item sends -12. Differences can be added up whatever order
    // they come in, which a level could not.
    EXPECT_DOUBLE_EQ(payload.value("change", 0.0), c.quantityAfter - 10.0);
    // The cost travels only with stock taken in, the one type that changes the item's cost.
    EXPECT_EQ(payload.contains("unit_cost"), QString::fromLatin1(c.type) == movementtype::in);
}

// Every ordered comparison with NaN is false, so a check such as "less than zero" lets it through.
// That is why finiteness needs a check of its own.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Taking out exactly what is there is allowed and leaves 0, while 12 out of 10 is refused unless
// the item is untracked, which then goes to -2. The values 1e13 and 1e308 are finite, so they pass
// the first check and must be caught by the bound of 10^12.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    StockMovement,
    ::testing::Values(
        MovementCase {"inAddsAndTakesItsCost", true, "in", 5.0, 3.0, "", 15.0, 3.0},
        MovementCase {"outBeyondTheStock", true, "out", 12.0, 2.0, "Insufficient stock", 0, 0},
        MovementCase {"outToExactlyZero", true, "out", 10.0, 2.0, "", 0.0, 2.0},
        MovementCase {"outOfAnUntrackedItem", false, "out", 12.0, 2.0, "", -2.0, 2.0},
        MovementCase {"adjustmentSetsTheLevel", true, "adjustment", 7.0, 9.0, "", 7.0, 2.0},
        MovementCase {"unknownType", true, "transfer", 1.0, 2.0, "Invalid movement type", 0, 0},
        MovementCase {"typeIsCaseSensitive", true, "IN", 1.0, 2.0, "Invalid movement type", 0, 0},
        MovementCase {"nanQuantity", true, "in", notANumber, 2.0, "Quantity must be a finite number", 0, 0},
        MovementCase {"infiniteQuantity", true, "adjustment", infinity, 2.0, "Quantity must be a finite number", 0, 0},
        MovementCase {"infiniteCost", true, "in", 1.0, infinity, "Unit cost must be a finite number", 0, 0},
        MovementCase {"negativeCost", true, "in", 1.0, -3.0, "Unit cost must not be negative", 0, 0},
        MovementCase {
            "quantityPastTheAmountBound", true, "in", 1e13, 2.0, "Quantity must be between -10^12 and 10^12", 0, 0},
        MovementCase {
            "costPastTheAmountBound", true, "in", 1.0, 1e308, "Unit cost must be between -10^12 and 10^12", 0, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// Both the item and the type are wrong here, so the message shows which check comes first.
TEST_F(InventoryRepositoryTest, aMissingItemIsReportedBeforeTheType)
{
    EXPECT_EQ(thrownMessage([&] { move(QStringLiteral("missing"), QStringLiteral("transfer"), 1.0, 1.0); }),
              "Item not found");
    EXPECT_EQ(book.countRows(QStringLiteral("inventory_movements")), 0);
}

// Each movement reads the count and writes a new one. If both read 10 before either wrote, one
// change would be lost and the item would end at 15 or 7 instead of 12.
TEST_F(InventoryRepositoryTest, overlappingMovementsNeverLoseOneAnother)
{
    const InventoryItem stock = addItem(QStringLiteral("SKU-1"), 10.0, 2.0);
    auto movement = [&](const QString& type, double quantity) {
        NewStockMovement next;
        next.itemId = stock.id;
        next.movementType = type;
        next.quantity = quantity;
        next.unitCost = 2.0;
        next.movementDate = RepositoryBook::now();
        return next;
    };

    // Both start before either is awaited, as two quick clicks would.
    QCoro::Task<InventoryMovement> first = inventory.recordMovement(movement(movementtype::in, 5.0));
    // A QCoro task begins to run when it is called, not when it is awaited, so this one is under
    // way before the first has been waited for.
    QCoro::Task<InventoryMovement> second = inventory.recordMovement(movement(movementtype::out, 3.0));
    const InventoryMovement one = RepositoryBook::wait(std::move(first));
    const InventoryMovement two = RepositoryBook::wait(std::move(second));

    EXPECT_EQ(item(stock.id).quantity, 12.0);
    // The sum shows the order in which they ran: 10 + 5 = 15, then 15 - 3 = 12, together 27. The
    // other order would give 7 and 12, and two movements both starting from 10 would give 15 and
    // 7.
    EXPECT_EQ(one.balanceAfter + two.balanceAfter, 15.0 + 12.0);
    // The changes of the count that wait to go are the two movements', whichever came first.
    double waiting = 0.0;
    // The queue also holds the record of the item's creation, so the records are picked by
    // operation. +5 and -3 make the 2 expected below.
    for (const PendingSync& record : book.pendingSyncs()) {
        if (record.operation == stockChangeOperation)
            waiting += RepositoryBook::payloadJson(record.payload).value("change", 0.0);
    }
    EXPECT_EQ(waiting, 2.0);
}

TEST_F(InventoryRepositoryTest, aMovementWhoseItemCannotBeUpdatedLeavesNoMovementBehind)
{
    // A movement writes two tables. This test makes the write to the item fail, to show that the
    // movement's row does not survive alone.
    const InventoryItem stock = addItem(QStringLiteral("SKU-1"), 10.0, 2.0);
    // The trigger makes SQLite refuse any update of an item. ABORT undoes just the failing
    // statement, so a movement inserted earlier goes away only if the repository rolls back its
    // whole transaction.
    RepositoryBook::wait(book.database().customStatement(
        QStringLiteral("CREATE TRIGGER refuse_stock_updates BEFORE UPDATE ON inventory_items "
                       "BEGIN SELECT RAISE(ABORT, 'stock update refused'); END;")));

    // The trigger's own text has to come through, which shows that the write failed at the update
    // and not at an earlier check.
    EXPECT_EQ(thrownMessage([&] { move(stock.id, movementtype::in, 5.0, 3.0); }), "stock update refused");

    EXPECT_EQ(book.countRows(QStringLiteral("inventory_movements")), 0);
    EXPECT_EQ(item(stock.id), stock);
}

// ---- Items and categories -----------------------------------------------------------------

TEST_F(InventoryRepositoryTest, createItemStoresTheDefaultsAndQueuesItsKeysUnderTheServersNames)
{
    // The category id names no row in the book, and the item is stored with it all the same. The
    // price of 5.0 in the payload below comes from the helper, which doubles the cost of 2.5.
    const InventoryItem created = addItem(QStringLiteral("SKU-1"), 4.0, 2.5, 1.0, QStringLiteral("cat-1"));

    EXPECT_EQ(created.unit, QStringLiteral("piece"));
    EXPECT_EQ(created.currency, QStringLiteral("SDG"));
    EXPECT_TRUE(created.isActive);
    EXPECT_TRUE(created.trackStock);
    EXPECT_FALSE(created.isSynced);
    EXPECT_EQ(created.version, 1);
    // Fields not given stay empty in the book and are not filled with an empty text. In the
    // payload below, those the server knows appear as null.
    EXPECT_FALSE(created.description || created.barcode || created.inventoryAccountId || created.cogsAccountId
                 || created.salesAccountId || created.warehouseId);
    EXPECT_EQ(book.countRows(QStringLiteral("inventory_movements")), 0) << "the opening stock has no movement";
    // The newest record is the last one. Its payload is parsed before it is compared, so the order
    // of the keys and the way a number is written do not matter.
    const PendingSync record = book.pendingSyncs().last();
    EXPECT_EQ(record.entityType, QStringLiteral("inventory_item"));
    EXPECT_EQ(record.operation, QStringLiteral("create"));
    EXPECT_EQ(record.entityId, created.id);
    // Under the server's names: the reorder point, and no account ids (the server keeps none on items).
    EXPECT_EQ(RepositoryBook::payloadJson(record.payload),
              RepositoryBook::payloadJson(
                  QStringLiteral("{\"id\":\"%1\",\"sku\":\"SKU-1\",\"name\":\"Item SKU-1\",\"name_ar\":null,"
                                 "\"warehouse_id\":null,\"category_id\":\"cat-1\",\"description\":null,"
                                 "\"unit\":\"piece\",\"quantity\":4.0,\"unit_cost\":2.5,\"selling_price\":5.0,"
                                 "\"currency\":\"SDG\",\"reorder_point\":1.0,\"barcode\":null}")
                      .arg(created.id)));
}

// An item's cost and price are held at the unit of its currency, stored and sent alike, and so is the cost of the stock
// taken in: at the pound's two decimals 2.345 is 2.35; with the pound's row at three it stays.
TEST_F(InventoryRepositoryTest, costsAndPricesAreHeldAtTheUnitOfTheItemsCurrency)
{
    const InventoryItem atTwo = addItem(QStringLiteral("SKU-2"), 1.0, 2.345);
    EXPECT_EQ(atTwo.unitCost, 2.35);
    // The price is rounded from what was sent, 2 * 2.345 = 4.69, and not worked out from the
    // rounded cost, which would give 4.70.
    EXPECT_EQ(atTwo.sellingPrice, 4.69);
    // Searched for in the raw text, so that the number is seen as it will be sent, without the
    // long tail an unrounded double could have.
    EXPECT_TRUE(book.pendingSyncs().last().payload.contains(QStringLiteral("\"unit_cost\":2.35")))
        << book.pendingSyncs().last().payload.toStdString();
    // Rounded in one step: 2.4449 becomes 2.44. Rounding to three decimals first would give 2.445
    // and then 2.45.
    EXPECT_EQ(move(atTwo.id, movementtype::in, 1.0, 2.4449).unitCost, 2.44);
    // The item takes the rounded cost of the stock taken in, so the movement and the item do not
    // drift apart.
    EXPECT_EQ(RepositoryBook::wait(inventory.getItem(atTwo.id))->unitCost, 2.44);

    // The decimals are changed while the repository is in use, so the writes after this must go by
    // the currency's present row.
    RepositoryBook::wait(
        book.database().customStatement(QStringLiteral("UPDATE currencies SET decimals = 3 WHERE code = 'SDG'")));
    const InventoryItem atThree = addItem(QStringLiteral("SKU-3"), 1.0, 2.3455);
    EXPECT_EQ(atThree.unitCost, 2.346);
    EXPECT_EQ(move(atThree.id, movementtype::in, 1.0, 2.4449).unitCost, 2.445);
}

struct ItemNumberCase
{
    const char* name;
    // Puts one bad number into an item that is otherwise acceptable, so the message can come from
    // that field alone.
    std::function<void(NewInventoryItem&)> spoil;
    const char* message;
};

class RefusedItemNumber : public InventoryRepositoryTest, public ::testing::WithParamInterface<ItemNumberCase>
{
};

TEST_P(RefusedItemNumber, storesAndQueuesNothing)
{
    // Built here and not through addItem, which derives the price from the cost: a cost of -1
    // would give a price of -2 and spoil two fields at once.
    NewInventoryItem newItem;
    newItem.tenantId = tenantA;
    newItem.sku = QStringLiteral("SKU-1");
    newItem.name = QStringLiteral("Broken");
    GetParam().spoil(newItem);

    EXPECT_EQ(thrownMessage([&] { RepositoryBook::wait(inventory.createItem(newItem)); }), GetParam().message);
    // This book had no items and no queued records before the call, so both counts can be compared
    // with zero.
    EXPECT_EQ(book.countRows(QStringLiteral("inventory_items")), 0);
    EXPECT_EQ(queued(), 0);
}

// The messages name the field as well as the fault, so a check applied to the wrong field would
// show. The price has its own rows because it is checked apart from the cost.
INSTANTIATE_TEST_SUITE_P(Cases,
                         RefusedItemNumber,
                         ::testing::Values(ItemNumberCase {"nanQuantity",
                                                           [](NewInventoryItem& i) { i.quantity = notANumber; },
                                                           "Quantity must be a finite number"},
                                           ItemNumberCase {"negativeCost",
                                                           [](NewInventoryItem& i) { i.unitCost = -1.0; },
                                                           "Unit cost must not be negative"},
                                           ItemNumberCase {"infinitePrice",
                                                           [](NewInventoryItem& i) { i.sellingPrice = infinity; },
                                                           "Selling price must be a finite number"},
                                           ItemNumberCase {"negativePrice",
                                                           [](NewInventoryItem& i) { i.sellingPrice = -5.0; },
                                                           "Selling price must not be negative"},
                                           ItemNumberCase {"nanReorderLevel",
                                                           [](NewInventoryItem& i) { i.reorderLevel = notANumber; },
                                                           "Reorder level must be a finite number"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(InventoryRepositoryTest, aSkuTheTenantHoldsIsRefusedAndNothingIsQueued)
{
    addItem(QStringLiteral("SKU-1"), 1.0, 1.0);
    // Taken after the first item, whose own record is already in the queue.
    const qint64 before = queued();

    // Any message will do here, as long as the write is refused; the kind of refusal is checked
    // with the other spellings below.
    EXPECT_NE(thrownMessage([&] { addItem(QStringLiteral("SKU-1"), 1.0, 1.0); }), "");
    EXPECT_EQ(queued(), before);
    // A SKU is unique within a tenant, not across the book, so the same text is taken for the
    // other one.
    EXPECT_NO_THROW(addItem(QStringLiteral("SKU-1"), 1.0, 1.0, std::nullopt, std::nullopt, tenantB));
}

// A SKU or warehouse code typed another way than one the tenant holds is the same code: refused by name.
struct StockCodeCase
{
    const char* name;
    const char* sku; // another spelling of "SKU-1"
    const char* typed; // another spelling of "WH-1"
};
// Must stay beside StockCodeCase for GoogleTest to find it; failures then show the case's name and
// not the bytes of its pointers.
void PrintTo(const StockCodeCase& c, std::ostream* out)
{
    *out << c.name;
}

class StockCodeSpelling : public InventoryRepositoryTest, public ::testing::WithParamInterface<StockCodeCase>
{
};

// Tries the look-alike on the three writes that could bring in a second code: a new item, a new
// warehouse and the renaming of another warehouse. It then checks that the rule does not reach too
// far, neither to the warehouse's own code nor to another tenant.
TEST_P(StockCodeSpelling, isTheCodeTheTenantHolds)
{
    const QString typed = QString::fromUtf8(GetParam().typed);
    addItem(QStringLiteral("SKU-1"), 1.0, 1.0);
    const Warehouse main = addWarehouse(QStringLiteral("WH-1"), true);
    const Warehouse other = addWarehouse(QStringLiteral("WH-2"), false);
    const qint64 before = queued();

    // Turns a write into the kind of its refusal. An exception that carries no data error gives an
    // empty result, as a successful write does, and neither equals the kind expected.
    auto refusalOf = [](const std::function<void()>& write) -> std::optional<DataErrorKind> {
        try {
            write();
        } catch (const std::exception& error) {
            if (const DataErrorInfo* refusal = dataErrorOf(error))
                return refusal->kind();
            return std::nullopt;
        }
        return std::nullopt;
    };
    EXPECT_EQ(refusalOf([&] { addItem(QString::fromUtf8(GetParam().sku), 1.0, 1.0); }), DataErrorKind::SkuTaken);
    EXPECT_EQ(refusalOf([&] { addWarehouse(typed, false); }), DataErrorKind::WarehouseCodeTaken);
    // Tries to give WH-2 the code of WH-1. An update needs this check as much as a create, and
    // here the row being changed is not the one that holds the code.
    WarehouseUpdate renamed;
    renamed.warehouseId = other.id;
    renamed.code = typed;
    EXPECT_EQ(refusalOf([&] { RepositoryBook::wait(inventory.updateWarehouse(renamed)); }),
              DataErrorKind::WarehouseCodeTaken);
    EXPECT_EQ(queued(), before);
    // Read again from the book, to see that the refused update did not leave the new code behind.
    EXPECT_EQ(RepositoryBook::wait(inventory.getWarehouse(other.id))->code, QStringLiteral("WH-2"));

    // A warehouse keeps its own code however it is typed again, and another tenant may hold it.
    WarehouseUpdate same;
    same.warehouseId = main.id;
    // WH-1 is the tenant's default already, and the update carries the flag along with the code,
    // so it is sent unchanged.
    same.isDefault = true;
    same.code = typed;
    EXPECT_NO_THROW(RepositoryBook::wait(inventory.updateWarehouse(same)));
    EXPECT_NO_THROW(addWarehouse(typed, false, tenantB));
}

// The last case uses two sets of digits, the Persian one for the SKU and the Arabic one for the
// warehouse; both must count as 1. The direction marks stand at the two ends and the zero-width
// spaces inside, so trimming the ends would not be enough.
INSTANTIATE_TEST_SUITE_P(Cases,
                         StockCodeSpelling,
                         ::testing::Values(StockCodeCase {"zeroWidthSpace", "SKU\u200b-1", "WH-\u200b1"},
                                           StockCodeCase {"fullwidth", "ＳＫＵ－１", "ＷＨ－１"},
                                           StockCodeCase {"blanks", "SKU - 1", "WH - 1"},
                                           StockCodeCase {"directionMarks", "\u2067SKU-1\u2069", "\u200eWH-1\u200f"},
                                           StockCodeCase {"otherDigits", "SKU-۱", "WH-١"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(InventoryRepositoryTest, createCategoryQueuesItsFiveKeys)
{
    const InventoryCategory category = RepositoryBook::wait(inventory.createCategory(
        NewInventoryCategory {.tenantId = tenantA, .name = QStringLiteral("Food"), .nameAr = QStringLiteral("طعام")}));

    EXPECT_FALSE(category.parentId || category.description);
    const PendingSync record = book.pendingSyncs().last();
    EXPECT_EQ(record.entityType, QStringLiteral("inventory_category"));
    // Compared as text and not as parsed JSON, so the order of the keys is fixed as well. Fields
    // not given are sent as null, not left out.
    EXPECT_EQ(record.payload,
              QStringLiteral("{\"id\":\"%1\",\"name\":\"Food\",\"name_ar\":\"طعام\",\"parent_id\":null,"
                             "\"description\":null}")
                  .arg(category.id));
}

// ---- Warehouses: one default per tenant ---------------------------------------------------

struct WarehouseStep
{
    // One write in a sequence. A Create makes a warehouse under the code; an Update changes the
    // one that an earlier Create made under it.
    enum Kind
    {
        Create,
        Update
    } kind;
    const char* code;
    bool isDefault;
    // For a Create this is the owner. For an Update it is the tenant on whose behalf the change is
    // asked for, which may differ from the owner and must then be refused.
    const char* tenant = "tenant-a";
    const char* newCode = nullptr; // an update that also changes the code
    // The step must throw. The steps after it still run, and the final check looks at what it left
    // behind.
    bool fails = false;
};

struct DefaultCase
{
    const char* name;
    // Run in order against one book; the defaults are looked at once, after the last step.
    std::vector<WarehouseStep> steps;
    const char* defaultOfTenantA; // "" for none
    const char* defaultOfTenantB;
};

class DefaultWarehouse : public InventoryRepositoryTest, public ::testing::WithParamInterface<DefaultCase>
{
};

// Plays the steps through the repository and then looks for default warehouses tenant by tenant.
// Refusals are compared step by step, so a sequence cannot reach the right end through a write
// that should have failed.
TEST_P(DefaultWarehouse, isAtMostOneAfterEverySequence)
{
    // Lets steps speak of codes while updates need ids. It is not split by tenant, so a case must
    // use different codes for the tenants, as "A" and "X" do.
    QHash<QString, QString> idByCode;
    for (const WarehouseStep& step : GetParam().steps) {
        const QString code = QString::fromLatin1(step.code);
        const QString tenantId = QString::fromLatin1(step.tenant);
        const std::string refusal = thrownMessage([&] {
            if (step.kind == WarehouseStep::Create) {
                // The warehouse is created before the insertion happens, so a refused create
                // leaves the id stored earlier for the same code.
                idByCode.insert(code, addWarehouse(code, step.isDefault, tenantId).id);
            } else {
                WarehouseUpdate update;
                update.warehouseId = idByCode.value(code);
                update.isDefault = step.isDefault;
                // Always given here, so each update in these cases also passes through the check
                // of the owner.
                update.tenantId = tenantId;
                if (step.newCode)
                    update.code = QString::fromLatin1(step.newCode);
                RepositoryBook::wait(inventory.updateWarehouse(update));
            }
        });
        // Fails both when a step is refused that should pass and when one passes that should be
        // refused. EXPECT lets the remaining steps run.
        EXPECT_EQ(refusal.empty(), !step.fails) << step.code << ": " << refusal;
    }

    // Asks the table for all rows with the flag. getDefaultWarehouse hands back a single warehouse
    // and could hide a second default.
    auto defaultsOf = [&](const QString& tenantId) {
        return RepositoryBook::wait(
            book.database().get(sql::select(book.database().warehouses())
                                    .where(QStringLiteral("tenant_id = ? AND is_default = ?"), tenantId, true)));
    };
    for (const auto& [tenantId, expected] :
         {std::pair(tenantA, GetParam().defaultOfTenantA), std::pair(tenantB, GetParam().defaultOfTenantB)}) {
        const QList<Warehouse> defaults = defaultsOf(tenantId);
        // An empty expected code means that the tenant must have no default at all, which is
        // allowed: unticking the default names no successor.
        if (*expected) {
            ASSERT_EQ(defaults.size(), 1) << tenantId.toStdString();
            EXPECT_EQ(defaults.first().code, QString::fromLatin1(expected));
            EXPECT_EQ(RepositoryBook::wait(inventory.getDefaultWarehouse(tenantId))->code,
                      QString::fromLatin1(expected));
        } else {
            EXPECT_TRUE(defaults.isEmpty()) << tenantId.toStdString();
        }
    }
}

using Step = WarehouseStep;

// In "backAndForth" the default goes A, B, A, stays there when C is added plain, then moves to C;
// unticking B, which no longer has it, changes nothing. The refused cases matter because making a
// new default also clears the old one: if the write then fails over a code already held, A must
// have its flag back.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    DefaultWarehouse,
    ::testing::Values(
        DefaultCase {"secondDefaultTakesOver", {{Step::Create, "A", true}, {Step::Create, "B", true}}, "B", ""},
        DefaultCase {
            "plainWarehouseLeavesTheDefault", {{Step::Create, "A", true}, {Step::Create, "B", false}}, "A", ""},
        DefaultCase {"updateMakesAnotherTheDefault",
                     {{Step::Create, "A", true}, {Step::Create, "B", false}, {Step::Update, "B", true}},
                     "B",
                     ""},
        DefaultCase {"updateOfTheDefaultKeepsIt", {{Step::Create, "A", true}, {Step::Update, "A", true}}, "A", ""},
        DefaultCase {"updateOfAnotherKeepsTheDefault",
                     {{Step::Create, "A", true}, {Step::Create, "B", false}, {Step::Update, "B", false}},
                     "A",
                     ""},
        DefaultCase {"theDefaultUnticked", {{Step::Create, "A", true}, {Step::Update, "A", false}}, "", ""},
        DefaultCase {"backAndForth",
                     {{Step::Create, "A", true},
                      {Step::Create, "B", true},
                      {Step::Update, "A", true},
                      {Step::Create, "C", false},
                      {Step::Update, "C", true},
                      {Step::Update, "B", false}},
                     "C",
                     ""},
        DefaultCase {"tenantsKeepTheirOwn",
                     {{Step::Create, "A", true},
                      {Step::Create, "X", true, "tenant-b"},
                      {Step::Create, "B", true},
                      {Step::Update, "B", true}},
                     "B",
                     "X"},
        DefaultCase {"refusedCreateKeepsTheOldDefault",
                     {{Step::Create, "A", true}, {Step::Create, "A", true, "tenant-a", nullptr, true}},
                     "A",
                     ""},
        DefaultCase {
            "refusedUpdateKeepsTheOldDefault",
            {{Step::Create, "A", true}, {Step::Create, "B", false}, {Step::Update, "B", true, "tenant-a", "A", true}},
            "A",
            ""},
        DefaultCase {"anotherTenantsUpdateIsRefused",
                     {{Step::Create, "A", true},
                      {Step::Create, "B", false},
                      {Step::Update, "B", true, "tenant-b", nullptr, true}},
                     "A",
                     ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(InventoryRepositoryTest, createWarehouseQueuesItsKeysWithoutTenant)
{
    NewWarehouse warehouse;
    warehouse.tenantId = tenantA;
    warehouse.code = QStringLiteral("WH01");
    warehouse.name = QStringLiteral("Main");
    warehouse.nameAr = QStringLiteral("الرئيسي");
    warehouse.address = QStringLiteral("Khartoum");
    warehouse.isDefault = true;
    // The phone is left out and the active flag is not set, so the payload below shows both a
    // missing value and a default.
    const Warehouse created = RepositoryBook::wait(inventory.createWarehouse(warehouse));

    EXPECT_TRUE(created.isActive);
    EXPECT_FALSE(created.isSynced);
    const PendingSync record = book.pendingSyncs().last();
    EXPECT_EQ(record.entityType, QStringLiteral("warehouse"));
    EXPECT_EQ(record.operation, QStringLiteral("create"));
    // Compared as text, so an added key such as the tenant's would fail, and so would a change in
    // the order.
    EXPECT_EQ(record.payload,
              QStringLiteral("{\"id\":\"%1\",\"code\":\"WH01\",\"name\":\"Main\",\"name_ar\":\"الرئيسي\","
                             "\"address\":\"Khartoum\",\"phone\":null,\"is_default\":true,\"is_active\":true}")
                  .arg(created.id));
}

// Two rows change here, the new default and the old one, yet a single record goes out. The old
// default must not look like an edit of its own.
TEST_F(InventoryRepositoryTest, makingAWarehouseTheDefaultQueuesOnlyItsOwnChange)
{
    const Warehouse old = addWarehouse(QStringLiteral("A"), true);
    const Warehouse next = addWarehouse(QStringLiteral("B"), false);
    // Set directly, because a new warehouse is not synced. Only from a synced state can the test
    // see that clearing the flag leaves the mark alone.
    RepositoryBook::wait(book.database().update(book.database().warehouses(),
                                                WarehousesCompanion {.isSynced = true},
                                                sql::where(QStringLiteral("id = ?"), old.id)));
    const qint64 before = queued();
    // Moves the clock on, so that the changed warehouse gets a new time while the cleared one can
    // be seen to keep its old one.
    book.clock().setTime(RepositoryBook::at(2026, 3, 18));

    RepositoryBook::wait(inventory.updateWarehouse(WarehouseUpdate {.warehouseId = next.id, .isDefault = true}));

    const Warehouse cleared = *RepositoryBook::wait(inventory.getWarehouse(old.id));
    EXPECT_FALSE(cleared.isDefault);
    EXPECT_TRUE(cleared.isSynced) << "the cleared warehouse keeps its sync state";
    EXPECT_EQ(cleared.updatedAt, old.updatedAt);
    // Read with the tenant given, which must find the warehouse because it is the owner.
    const Warehouse made = *RepositoryBook::wait(inventory.getWarehouse(next.id, tenantA));
    EXPECT_TRUE(made.isDefault);
    EXPECT_FALSE(made.isSynced);
    EXPECT_EQ(made.updatedAt, RepositoryBook::at(2026, 3, 18));
    EXPECT_EQ(made.code, QStringLiteral("B")) << "fields not given keep their values";
    ASSERT_EQ(queued(), before + 1);
    const PendingSync record = book.pendingSyncs().last();
    EXPECT_EQ(record.operation, QStringLiteral("update"));
    EXPECT_EQ(record.entityId, next.id);
    // Holds what was given and nothing else, so fields nobody touched are not sent along.
    EXPECT_EQ(record.payload, QStringLiteral("{\"is_default\":true}"));
}

TEST_F(InventoryRepositoryTest, updateWarehouseQueuesTheGivenFieldsThenTheDefaultFlag)
{
    const Warehouse warehouse = addWarehouse(QStringLiteral("A"), false);

    // The default flag goes into the payload though it stays false. Code, address and Arabic name
    // were not given and have no key there, which differs from a create, where missing values are
    // sent as null.
    RepositoryBook::wait(inventory.updateWarehouse(WarehouseUpdate {.warehouseId = warehouse.id,
                                                                    .isDefault = false,
                                                                    .tenantId = tenantA,
                                                                    .name = QStringLiteral("North"),
                                                                    .phone = QStringLiteral("0912"),
                                                                    .isActive = false}));

    EXPECT_EQ(RepositoryBook::payloadJson(book.pendingSyncs().last().payload),
              RepositoryBook::payloadJson(
                  QStringLiteral("{\"name\":\"North\",\"phone\":\"0912\",\"is_active\":false,\"is_default\":false}")));
    const Warehouse stored = *RepositoryBook::wait(inventory.getWarehouse(warehouse.id));
    EXPECT_EQ(stored.name, QStringLiteral("North"));
    EXPECT_FALSE(stored.isActive);
}

// One and the same warehouse is read and changed with the wrong tenant and with none. A wrong
// tenant hides it and blocks the update; leaving the tenant out skips the check.
TEST_F(InventoryRepositoryTest, warehouseReadsHonourTheTenantOnlyWhenGiven)
{
    const Warehouse foreign = addWarehouse(QStringLiteral("X"), false, tenantB);

    EXPECT_FALSE(RepositoryBook::wait(inventory.getWarehouse(foreign.id, tenantA)).has_value());
    EXPECT_TRUE(RepositoryBook::wait(inventory.getWarehouse(foreign.id)).has_value());
    // The message does not say whether the warehouse is missing or belongs to someone else.
    EXPECT_EQ(thrownMessage([&] {
                  RepositoryBook::wait(inventory.updateWarehouse(
                      WarehouseUpdate {.warehouseId = foreign.id, .isDefault = true, .tenantId = tenantA}));
              }),
              "Warehouse not found or does not belong to tenant");
    EXPECT_FALSE(RepositoryBook::wait(inventory.getWarehouse(foreign.id))->isDefault);
    // Without a tenant the update goes by the id alone. The warehouse becomes the default of its
    // owner, tenant B, as the two reads below show.
    EXPECT_NO_THROW(RepositoryBook::wait(
        inventory.updateWarehouse(WarehouseUpdate {.warehouseId = foreign.id, .isDefault = true})));
    EXPECT_TRUE(RepositoryBook::wait(inventory.getDefaultWarehouse(tenantB)).has_value());
    EXPECT_FALSE(RepositoryBook::wait(inventory.getDefaultWarehouse(tenantA)).has_value());
}

TEST_F(InventoryRepositoryTest, watchedWarehousesPutTheDefaultFirstAndLeaveInactiveOnesOut)
{
    // Added out of order and with the default in the middle, so neither the order of creation nor
    // that of the codes alone gives the list expected below.
    addWarehouse(QStringLiteral("C"), false);
    addWarehouse(QStringLiteral("B"), true);
    addWarehouse(QStringLiteral("A"), false);
    addWarehouse(QStringLiteral("D"), false, tenantA, false);
    addWarehouse(QStringLiteral("E"), false, tenantB);

    // Five warehouses exist but three are expected: D is inactive and E belongs to the other
    // tenant.
    const auto list
        = follow<QList<Warehouse>>([&](auto onData) { inventory.watchWarehouses(tenantA, &_listener, onData); });
    // Reads through the holder at each call, so the same helper gives the list as it stands before
    // and after the change.
    auto codes = [&] {
        QStringList result;
        for (const Warehouse& warehouse : *list)
            result << warehouse.code;
        return result;
    };
    EXPECT_EQ(codes(), (QStringList {QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")}));

    // F takes over as default, which also clears B. B therefore falls back among the others by
    // code, and the list becomes F, A, B, C.
    addWarehouse(QStringLiteral("F"), true);
    EXPECT_TRUE(testsupport::waitUntil([&] { return list->size() == 4; }));
    EXPECT_EQ(codes(),
              (QStringList {QStringLiteral("F"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

TEST_F(InventoryRepositoryTest, aWatchedWarehouseFollowsItsEdits)
{
    // Watching an id that has no row is allowed: the first delivery is an empty optional, not an
    // error.
    const auto watched = follow<std::optional<Warehouse>>(
        [&](auto onData) { inventory.watchWarehouse(QStringLiteral("later"), tenantA, &_listener, onData); });
    EXPECT_FALSE(watched->has_value());

    const Warehouse warehouse = addWarehouse(QStringLiteral("A"), false);
    const auto current = follow<std::optional<Warehouse>>(
        [&](auto onData) { inventory.watchWarehouse(warehouse.id, tenantA, &_listener, onData); });
    RepositoryBook::wait(inventory.updateWarehouse(
        WarehouseUpdate {.warehouseId = warehouse.id, .isDefault = false, .name = QStringLiteral("Renamed")}));
    // The delivery may come after the update has returned, so the test waits for the new name. The
    // value is checked before it is read, as the watched row may be empty.
    EXPECT_TRUE(testsupport::waitUntil([&] { return current->has_value() && (*current)->name == "Renamed"; }));
}

// ---- Item lists and the stock value -------------------------------------------------------

QStringList skusOf(const QList<InventoryItemWithCategory>& rows)
{
    // Keeps the order of the rows, so one comparison checks both which items are listed and how
    // they are sorted.
    QStringList skus;
    for (const InventoryItemWithCategory& row : rows)
        skus << row.item.sku;
    return skus;
}

TEST_F(InventoryRepositoryTest, watchedItemsCarryTheirCategoryOrNone)
{
    const InventoryCategory food = RepositoryBook::wait(
        inventory.createCategory(NewInventoryCategory {.tenantId = tenantA, .name = QStringLiteral("Food")}));
    addItem(QStringLiteral("B"), 1.0, 1.0, std::nullopt, food.id);
    // Stored with a category id that has no row. The item must still be listed, without a
    // category, and not fall out of the list for want of a match.
    addItem(QStringLiteral("A"), 1.0, 1.0, std::nullopt, QStringLiteral("no-such-category"));
    addItem(QStringLiteral("C"), 1.0, 1.0);
    const InventoryItem inactive = addItem(QStringLiteral("D"), 1.0, 1.0);
    setItem(inactive.id, InventoryItemsCompanion {.isActive = false});
    // A deleted item keeps its row and is marked by the time of its deletion, so lists have to
    // leave it out themselves.
    setItem(addItem(QStringLiteral("E"), 1.0, 1.0).id,
            InventoryItemsCompanion {.deletedAt = std::optional(RepositoryBook::now())});
    addItem(QStringLiteral("F"), 1.0, 1.0, std::nullopt, std::nullopt, tenantB);

    // D is expected although it is inactive, as this list hides deleted items and those of other
    // tenants but not inactive ones.
    const auto items = follow<QList<InventoryItemWithCategory>>(
        [&](auto onData) { inventory.watchItems(tenantA, &_listener, onData); });

    ASSERT_EQ(skusOf(*items),
              (QStringList {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}));
    EXPECT_FALSE(items->at(0).category.has_value()) << "its category row is missing";
    ASSERT_TRUE(items->at(1).category.has_value());
    EXPECT_EQ(items->at(1).category->name, QStringLiteral("Food"));
    EXPECT_FALSE(items->at(2).category.has_value());

    RepositoryBook::wait(
        inventory.createCategory(NewInventoryCategory {.tenantId = tenantA, .name = QStringLiteral("Tools")}));
    // Two categories, Food and Tools. The id given to item A makes no category of its own.
    const auto categories = follow<QList<InventoryCategory>>(
        [&](auto onData) { inventory.watchCategories(tenantA, &_listener, onData); });
    EXPECT_EQ(categories->size(), 2);
}

TEST_F(InventoryRepositoryTest, lowStockListsActiveLiveItemsAtOrBelowTheirLevel)
{
    // Sits exactly on its level of 3, so the comparison has to include equality; the next item, at
    // 4, is just above.
    addItem(QStringLiteral("at-level"), 3.0, 1.0, 3.0);
    addItem(QStringLiteral("above"), 4.0, 1.0, 3.0);
    // Holds nothing, yet is not low: without a reorder level there is nothing to compare with.
    addItem(QStringLiteral("no-level"), 0.0, 1.0);
    const InventoryItem inactive = addItem(QStringLiteral("inactive"), 0.0, 1.0, 3.0);
    setItem(inactive.id, InventoryItemsCompanion {.isActive = false});
    const InventoryItem deleted = addItem(QStringLiteral("deleted"), 0.0, 1.0, 3.0);
    setItem(deleted.id, InventoryItemsCompanion {.deletedAt = std::optional(RepositoryBook::now())});
    // Shows that the stock need not be tracked for an item to count as low: -1 is below its level
    // of 0. A level of 0 is a level, unlike none at all.
    const InventoryItem untracked = addItem(QStringLiteral("untracked"), -1.0, 1.0, 0.0);
    setItem(untracked.id, InventoryItemsCompanion {.trackStock = false});

    const auto low = follow<QList<InventoryItemWithCategory>>(
        [&](auto onData) { inventory.watchLowStockItems(tenantA, &_listener, onData); });
    EXPECT_EQ(skusOf(*low), (QStringList {QStringLiteral("at-level"), QStringLiteral("untracked")}));

    // The inactive item is restocked above its level and switched on again, then sold down to 2: only the
    // movement that takes it to its level brings it onto the list.
    move(inactive.id, movementtype::adjustment, 5.0, 1.0);
    setItem(inactive.id, InventoryItemsCompanion {.isActive = true});
    // Takes 3 from 5 and leaves 2, below the level of 3. The list has to react to the item's new
    // count, since nothing else about the item changes in this step.
    move(inactive.id, movementtype::out, 3.0, 1.0);
    // Waits for the size, as several edits were made and lists from before the last of them may
    // still be delivered.
    EXPECT_TRUE(testsupport::waitUntil([&] { return low->size() == 3; }));
    EXPECT_EQ(skusOf(*low),
              (QStringList {QStringLiteral("at-level"), QStringLiteral("inactive"), QStringLiteral("untracked")}));
}

TEST_F(InventoryRepositoryTest, stockValueSumsLiveItemsWhateverTheirState)
{
    // With no items the sum must be 0 and not a missing value, which is what SUM gives in SQL over
    // no rows.
    EXPECT_EQ(RepositoryBook::wait(inventory.getTotalInventoryValue(tenantA)), 0.0);

    addItem(QStringLiteral("two-by-five"), 2.0, 5.0);
    const InventoryItem negative = addItem(QStringLiteral("negative"), 0.0, 4.0);
    // Written directly, so the item has a negative count without any movement. Such an item lowers
    // the total and is not left out.
    setItem(negative.id, InventoryItemsCompanion {.quantity = -1.0});
    const InventoryItem inactive = addItem(QStringLiteral("inactive"), 1.0, 0.5);
    setItem(inactive.id, InventoryItemsCompanion {.isActive = false});
    const InventoryItem deleted = addItem(QStringLiteral("deleted"), 100.0, 100.0);
    setItem(deleted.id, InventoryItemsCompanion {.deletedAt = std::optional(RepositoryBook::now())});
    addItem(QStringLiteral("foreign"), 100.0, 100.0, std::nullopt, std::nullopt, tenantB);

    // 2 * 5, then -1 * 4, then 1 * 0.5 for the inactive item, in all 6.5. The deleted and the
    // foreign item would add 10000 each, so counting either by mistake could not go unnoticed.
    EXPECT_DOUBLE_EQ(RepositoryBook::wait(inventory.getTotalInventoryValue(tenantA)), 10.0 - 4.0 + 0.5);
}

// ---- Writes and their queue records commit together ---------------------------------------

struct AtomicCase
{
    const char* name;
    // Gets the repository and a warehouse that is already in the book, which creates ignore and
    // the update changes.
    std::function<void(InventoryRepository&, const Warehouse&)> write;
    // The table whose rows are counted before and after, to show that the write left no row there.
    const char* table;
};

class AtomicInventoryWrite : public InventoryRepositoryTest, public ::testing::WithParamInterface<AtomicCase>
{
};

// If a change were stored without its record, the server would not hear of it, so the two must
// stand or fall together. Each case makes one kind of write while the queue refuses new records.
TEST_P(AtomicInventoryWrite, isUndoneWhenItsSyncRecordCannotBeQueued)
{
    // Made while the queue still works, since creating a warehouse queues a record too. It is the
    // default, so that the cases can try to take the flag from it.
    const Warehouse existing = addWarehouse(QStringLiteral("A"), true);
    const qint64 rowsBefore = book.countRows(QString::fromLatin1(GetParam().table));
    const qint64 queuedBefore = queued();
    // Must come after the counts and the set-up and before the write under test.
    book.breakSyncQueue();

    EXPECT_EQ(thrownMessage([&] { GetParam().write(inventory, existing); }), "sync queue unavailable");

    EXPECT_EQ(book.countRows(QString::fromLatin1(GetParam().table)), rowsBefore);
    // The row count cannot show an update that was kept, nor a default flag that was cleared for a
    // warehouse that then failed. Comparing the whole row covers both.
    EXPECT_EQ(*RepositoryBook::wait(inventory.getWarehouse(existing.id)), existing);
    EXPECT_EQ(queued(), queuedBefore);
}

// The default warehouse is created as a default on purpose: it has to undo both the new row and
// the flag cleared on the old one. The update changes the name and the flag, so either one left
// behind would show.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    AtomicInventoryWrite,
    ::testing::Values(
        AtomicCase {"createItem",
                    [](InventoryRepository& inventory, const Warehouse&) {
                        RepositoryBook::wait(inventory.createItem(NewInventoryItem {
                            .tenantId = tenantA, .sku = QStringLiteral("S"), .name = QStringLiteral("N")}));
                    },
                    "inventory_items"},
        AtomicCase {"createCategory",
                    [](InventoryRepository& inventory, const Warehouse&) {
                        RepositoryBook::wait(inventory.createCategory(
                            NewInventoryCategory {.tenantId = tenantA, .name = QStringLiteral("Food")}));
                    },
                    "inventory_categories"},
        AtomicCase {
            "createDefaultWarehouse",
            [](InventoryRepository& inventory, const Warehouse&) {
                RepositoryBook::wait(inventory.createWarehouse(NewWarehouse {
                    .tenantId = tenantA, .code = QStringLiteral("B"), .name = QStringLiteral("B"), .isDefault = true}));
            },
            "warehouses"},
        AtomicCase {"updateWarehouse",
                    [](InventoryRepository& inventory, const Warehouse& existing) {
                        RepositoryBook::wait(inventory.updateWarehouse(WarehouseUpdate {
                            .warehouseId = existing.id, .isDefault = false, .name = QStringLiteral("Renamed")}));
                    },
                    "warehouses"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo::testing
