#pragma once

// The rows a run sends again although no record of theirs waits: those an older version of the program left
// unsynced without queuing them (SyncedTable::requeued), and the items of the stock movements it queued, which
// are no longer sent.
//
//     co_await queueUnsyncedRows(database, tenantId); // before the pushes of a run

#include <QCoro/QCoroTask>
#include <QString>

namespace ledrovo
{

class AppDatabase;

// Queues a create of each of the business's unsynced rows that has no create waiting yet, for every table whose
// rows go again while unsynced, and takes the stock movements an older version queued out of the queue (their
// items go again instead), in one database transaction.
QCoro::Task<> queueUnsyncedRows(AppDatabase& database, QString tenantId);

} // namespace ledrovo
