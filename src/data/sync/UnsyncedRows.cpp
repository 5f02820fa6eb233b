#include "data/sync/UnsyncedRows.h"

#include "data/sync/StockCounts.h"
#include "data/sync/SyncedTables.h"

namespace ledrovo
{

QCoro::Task<> queueUnsyncedRows(AppDatabase& database, QString tenantId)
{
    auto queue = [sync = SyncDao(database), tenantId](sql::Executor& executor) {
        // Movements queued by an older version of the program are not sent: their items go again instead. The
        // changes of counts that wait (StockCounts.h) stay.
        executor.execute(
            QStringLiteral(
                "UPDATE inventory_items SET is_synced = 0 WHERE id IN (SELECT item_id FROM inventory_movements WHERE "
                "id IN "
                "(SELECT entity_id FROM pending_syncs WHERE entity_type = 'inventory_movement' AND operation <> '%1'));"
                "DELETE FROM pending_syncs WHERE entity_type = 'inventory_movement' AND operation <> '%1';")
                .arg(stockChangeOperation));
        for (const PushGroup& group : syncedtables::pushOrder()) {
            for (const SyncedMember& member : group.members)
                member.requeue(executor, sync, tenantId);
        }
    };
    co_await database.transaction(std::move(queue));
}

} // namespace ledrovo
