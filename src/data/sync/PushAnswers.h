#pragma once

// What the server's answer to a pushed record shows: whether it is the row itself, whether a create it refused was
// stored by an earlier send, what a conflict keeps of it; and what the run notes of records an answer kept queued.

#include "data/database/tables/PendingSyncs.h"
#include "data/sync/SyncRun.h"
#include "platform/http/HttpClient.h"

#include <QString>

#include <optional>

namespace ledrovo::pushloop
{

inline const QString createOperation = QStringLiteral("create");

// The server's answer as a conflict keeps it: an object as it came, nothing as an empty object,
// anything else (an unreadable body) wrapped, so the record can still be set aside.
Json conflictBody(const HttpException& failure);

// The status of an answer the server gave; none for a failure with no answer.
std::optional<int> statusOf(const HttpException& failure);

// Only the row itself in the answer shows that the server stored the change: any other success (a portal's
// page, an empty answer, another row) may come from something between here and the server.
bool confirmsTheRow(const HttpResponse& response, const PendingSync& record);

// Keeps the reason of the first record that stayed queued on an answer that did not confirm it.
void noteUnconfirmed(SyncRun& run, const QString& reason);

// Counts a record an answer kept queued; the first few are named on the sync screen.
void noteWaiting(SyncRun& run, WaitingRecord record);

bool isRedirect(const HttpException& failure);

// A create answered 409 with the server's own copy of the same id: an earlier send reached it and
// only the answer was lost.
bool serverHoldsTheRow(const HttpException& failure, const PendingSync& record);

} // namespace ledrovo::pushloop
