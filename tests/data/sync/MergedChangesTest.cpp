// Two installations that changed the same rows between syncs: each change survives on both books (a warehouse's
// fields, a stock count moved on both sides, also while the other's run is between its pulls and its counts).

#include "TwoInstallations.h"
#include "data/repositories/InventoryRecords.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/FaultProxy.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

using ledrovo::testing::SyncInstallation;
using testsupport::FaultProxy;
using testsupport::waitForTask;

class MergedChanges : public testing::TwoInstallations
{
};

// Each installation changes another field of one warehouse between syncs: both changes stand on both books.
TEST_F(MergedChanges, aRenameOnOneAndAPhoneOnTheOtherBothSurvive)
{
    const Warehouse made = waitForTask(first.inventory().createWarehouse(
        NewWarehouse {.tenantId = tenantId, .code = QStringLiteral("W1"), .name = QStringLiteral("Main store")}));
    ASSERT_NO_FATAL_FAILURE(syncBoth());

    waitForTask(first.inventory().updateWarehouse(
        WarehouseUpdate {.warehouseId = made.id, .tenantId = tenantId, .name = QStringLiteral("North store")}));
    waitForTask(second.inventory().updateWarehouse(WarehouseUpdate {
        .warehouseId = made.id, .tenantId = tenantId, .phone = std::optional<QString>(QStringLiteral("0912345678"))}));
    ASSERT_NO_FATAL_FAILURE(syncBoth());

    for (SyncInstallation* installation : {&first, &second}) {
        SCOPED_TRACE(installation == &first ? "first" : "second");
        const std::optional<Warehouse> held = waitForTask(installation->inventory().getWarehouse(made.id));
        ASSERT_TRUE(held.has_value());
        EXPECT_EQ(held->name, QStringLiteral("North store"));
        EXPECT_EQ(held->phone, std::optional<QString>(QStringLiteral("0912345678")));
        EXPECT_TRUE(installation->pending().isEmpty());
    }
}

// Both installations move one item's stock between syncs: the count on both books is the opening count with both
// moves, whichever syncs first.
struct TwoCountersCase
{
    const char* name;
    NewStockMovement onFirst;
    NewStockMovement onSecond;
    double expected;
};

class TwoCounters : public testing::TwoInstallations, public ::testing::WithParamInterface<TwoCountersCase>
{
};

TEST_P(TwoCounters, endWithBothMovesOnBothBooks)
{
    const TwoCountersCase& param = GetParam();
    const InventoryItem item = waitForTask(first.inventory().createItem(NewInventoryItem {
        .tenantId = tenantId, .sku = QStringLiteral("TEA-1"), .name = QStringLiteral("Tea"), .quantity = 10}));
    ASSERT_NO_FATAL_FAILURE(syncBoth());
    ASSERT_DOUBLE_EQ(waitForTask(second.inventory().getItem(item.id))->quantity, 10.0);

    for (auto [installation, movement] : {std::pair {&first, param.onFirst}, std::pair {&second, param.onSecond}}) {
        movement.itemId = item.id;
        movement.movementDate = QDateTime(QDate(2026, 3, 3), QTime(9, 0));
        waitForTask(installation->inventory().recordMovement(movement));
    }
    ASSERT_NO_FATAL_FAILURE(syncBoth());

    for (SyncInstallation* installation : {&first, &second}) {
        SCOPED_TRACE(installation == &first ? "first" : "second");
        const std::optional<InventoryItem> held = waitForTask(installation->inventory().getItem(item.id));
        ASSERT_TRUE(held.has_value());
        EXPECT_DOUBLE_EQ(held->quantity, param.expected);
        EXPECT_TRUE(installation->pending().isEmpty());
    }
    // Synced again, the count stays.
    ASSERT_NO_FATAL_FAILURE(syncBoth(1));
    EXPECT_DOUBLE_EQ(waitForTask(first.inventory().getItem(item.id))->quantity, param.expected);
    EXPECT_DOUBLE_EQ(waitForTask(second.inventory().getItem(item.id))->quantity, param.expected);
}

NewStockMovement move(const QString& type, double quantity)
{
    return NewStockMovement {.movementType = type, .quantity = quantity, .unitCost = 4};
}

// The second's item record fails on the server in one run: its count waits with it rather than go over the count
// the first sent (which that run's pull could not take), and the next run ends with both moves.
TEST_F(MergedChanges, aCountWaitsWhileItsItemsOwnRecordStaysQueued)
{
    const InventoryItem item = waitForTask(first.inventory().createItem(NewInventoryItem {
        .tenantId = tenantId, .sku = QStringLiteral("TEA-1"), .name = QStringLiteral("Tea"), .quantity = 10}));
    ASSERT_NO_FATAL_FAILURE(syncBoth());
    for (auto [installation, movement] :
         {std::pair {&first, move(movementtype::out, 3)}, std::pair {&second, move(movementtype::in, 5)}}) {
        movement.itemId = item.id;
        movement.movementDate = QDateTime(QDate(2026, 3, 3), QTime(9, 0));
        waitForTask(installation->inventory().recordMovement(movement));
    }
    ASSERT_TRUE(first.sync().success);

    server.setFault(QStringLiteral("POST"),
                    QStringLiteral("/api/v1/inventory/items"),
                    500,
                    QJsonObject {{QStringLiteral("detail"), QStringLiteral("busy")}});
    server.resetRequestLog();
    EXPECT_FALSE(second.sync().success);
    EXPECT_EQ(server.requestCount(QStringLiteral("PATCH"), QStringLiteral("/api/v1/inventory/items/") + item.id), 0);

    ASSERT_NO_FATAL_FAILURE(syncBoth());
    for (SyncInstallation* installation : {&first, &second}) {
        SCOPED_TRACE(installation == &first ? "first" : "second");
        EXPECT_DOUBLE_EQ(waitForTask(installation->inventory().getItem(item.id))->quantity, 12.0);
        EXPECT_TRUE(installation->pending().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    TwoCounters,
    ::testing::Values(
        TwoCountersCase {"soldOnOneTakenInOnTheOther", move(movementtype::out, 3), move(movementtype::in, 5), 12},
        TwoCountersCase {"soldOnBoth", move(movementtype::out, 3), move(movementtype::out, 4), 3},
        // Counted on the first (10 to 8, a change of -2) while the second sells 1.
        TwoCountersCase {
            "countedOnOneSoldOnTheOther", move(movementtype::adjustment, 8), move(movementtype::out, 1), 7}),
    [](const auto& row) { return std::string(row.param.name); });

struct MidRunCase
{
    const char* name;
    // The request of the first's run whose answer waits while the second moves stock and syncs.
    const char* held;
};

// The first installation talks to the server through the proxy, the second directly.
class CountMovedMidRun : public testing::ProxiedInstallations<::testing::TestWithParam<MidRunCase>>
{
protected:
    void moveStock(SyncInstallation& installation, const QString& itemId, NewStockMovement movement)
    {
        movement.itemId = itemId;
        movement.movementDate = QDateTime(QDate(2026, 3, 3), QTime(9, 0));
        waitForTask(installation.inventory().recordMovement(movement));
    }
};

// The first sells tea and sugar; its run has pulled the counts when the second takes sugar in and sends its count.
// The first's count of sugar goes after that: it holds the second's intake as well as its own sale.
TEST_P(CountMovedMidRun, keepsTheOthersCountThatCameAfterThePulls)
{
    QStringList items;
    for (const auto& [sku, quantity] : {std::pair {"TEA-1", 10.0}, std::pair {"SUGAR-1", 20.0}}) {
        items.append(waitForTask(first.inventory().createItem(NewInventoryItem {.tenantId = tenantId,
                                                                                .sku = QString::fromLatin1(sku),
                                                                                .name = QString::fromLatin1(sku),
                                                                                .quantity = quantity}))
                         .id);
    }
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(first.sync().success);
        ASSERT_TRUE(second.sync().success);
    }
    moveStock(first, items.at(0), move(movementtype::out, 3));
    moveStock(first, items.at(1), move(movementtype::out, 2));

    proxy.cutAtRoute(QString::fromLatin1(GetParam().held), 1, FaultProxy::Cut::HoldAnswer);
    QCoro::Task<SyncResult> running = first.service().sync();
    std::optional<SyncResult> result;
    auto finish = [&]() -> QCoro::Task<> { result = co_await std::move(running); };
    QCoro::Task<> waiting = finish();
    ASSERT_TRUE(testsupport::eventually([&] { return proxy.hasCut(); })) << "the run never sent that request";
    moveStock(second, items.at(1), move(movementtype::in, 5));
    const SyncResult secondRun = second.sync();
    proxy.release();
    ASSERT_TRUE(testsupport::eventually([&] { return result.has_value(); }));
    proxy.heal();
    EXPECT_TRUE(secondRun.success) << secondRun.message.toStdString();
    EXPECT_TRUE(result->success) << result->message.toStdString();

    for (int round = 0; round < 2; ++round) {
        for (SyncInstallation* installation : {&first, &second}) {
            const SyncResult next = installation->sync();
            ASSERT_TRUE(next.success) << next.message.toStdString();
        }
    }
    for (SyncInstallation* installation : {&first, &second}) {
        SCOPED_TRACE(installation == &first ? "first" : "second");
        EXPECT_DOUBLE_EQ(waitForTask(installation->inventory().getItem(items.at(0)))->quantity, 7.0);
        EXPECT_DOUBLE_EQ(waitForTask(installation->inventory().getItem(items.at(1)))->quantity, 23.0);
        EXPECT_TRUE(installation->pending().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    CountMovedMidRun,
    ::testing::Values(
        // The second's count arrives once the first has read the items, before it sends any count.
        MidRunCase {"afterTheItemsArePulled", "GET /api/v1/inventory/items"},
        // The second's count arrives while the first's count of tea is on its way, before its count of sugar goes.
        MidRunCase {"whileAnotherCountIsSent", "PATCH /api/v1/inventory/items/"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
