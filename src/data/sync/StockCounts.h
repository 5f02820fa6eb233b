#pragma once

// Stock counts that two installations change between syncs keep both changes. A movement here keeps its change to
// the item's count beside the book's rows, as a record of the queue that is never sent itself (entity type
// "inventory_movement", operation stockChangeOperation, the movement's id). The count the server last had is then
// the item's count less the changes that wait:
//
// - a create of the item carries that count (the changes go later, as below);
// - a pulled copy of the item is written with the server's count plus the changes that wait here (those sent in a
//   count whose answer was lost count as taken when the copy has that count);
// - once a run's pulls are written, each item with changes waiting goes to the server as an update of its count
//   (the server's plus this book's changes), and the changes leave the queue. Right before each count goes, the
//   server's copies of the items changed since the run's pulls are read into the book, so a count another
//   installation sent in the meantime is the one this book's changes are added to. (One that lands between that
//   reading and the update is still replaced: the server takes a count, not a change. The log says when the
//   update's answer shows such a write.)
//
//     queueStockChange(executor, sync, movementId, itemId, after - before, unitCost, now); // with the movement
//     co_await sendStockCounts(database, http, run);                                       // after the pulls

#include "data/database/AppDatabase.h"
#include "data/database/dao/SyncDao.h"
#include "data/sync/SyncRun.h"
#include "platform/http/HttpClient.h"

#include <QCoro/QCoroTask>
#include <QHash>

#include <optional>

namespace ledrovo
{

inline const QString stockChangeOperation = QStringLiteral("stock_change");

// Queues the movement's change to the item's count (and the unit cost it brought, for a stock taken in) in the
// caller's transaction.
void queueStockChange(sql::Executor& executor,
                      const SyncDao& sync,
                      const QString& movementId,
                      const QString& itemId,
                      double change,
                      std::optional<double> unitCost,
                      const QDateTime& now);

// The changes to the item's count that wait to go and that a server copy with `serverCount` does not hold, summed; 0
// when none waits. A change whose count was sent without an answer is held by a copy with the count sent.
double stockChangeNotIn(sql::Executor& executor, const QString& itemId, double serverCount);

// The unit cost of the last stock taken in here whose count waits to go; none when none waits.
std::optional<double> waitingUnitCost(sql::Executor& executor, const QString& itemId);

// Items in their wire form, by id, with the counts the server last had: the changes that wait taken off.
QCoro::Task<QHash<QString, Json>> countsAsTheServerHasThem(AppDatabase& database, QHash<QString, Json> items);

// Sends the count of each of the run's business's items whose changes wait, as an update of the item, and takes the
// changes the server took out of the queue. Before each, reads in the items the server changed since the run's pulls
// (the pull of the items, asked from the version the pulls reached). An item whose own record is still queued waits
// with it. The item keeps the version the server's answer gives it. A failure of the client leaves the changes
// waiting for the next run; a stop kind ends the sending, and a refused session or access ends the run (thrown).
QCoro::Task<> sendStockCounts(AppDatabase& database, HttpClient& http, SyncRun& run);

} // namespace ledrovo
