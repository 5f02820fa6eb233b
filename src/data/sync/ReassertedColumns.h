#pragma once

// The columns a server may answer a create with its own defaults for (a paid amount, a stock quantity): when the
// row it stored lacks what the book holds, those values follow at once as an update.

#include "data/database/dao/SyncDao.h"
#include "data/sync/PushLoop.h"

#include <QCoro/QCoroTask>

namespace ledrovo::pushloop
{

// Sends what the server's copy of a just-created row lacks of the local row (columns a create leaves for
// the server to default, such as a stock quantity or a paid amount).
QCoro::Task<> reassertMissing(
    SyncDao& syncDao, HttpClient& http, SyncRun& run, const PushMember& member, PendingSync record, Json held);

} // namespace ledrovo::pushloop
