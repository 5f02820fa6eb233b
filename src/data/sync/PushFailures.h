#pragma once

// What becomes of a record the server did not take: the member stops, the record is set aside as a conflict (or
// settled by the member), or it stays queued with the later records of its row.

#include "data/sync/RecordSending.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace ledrovo::pushloop
{

// Keeps the record as a conflict, out of the queue.
void setAside(PushPass& pass, const PendingSync& record, Json localData, Json serverData);

// A record the server did not take: the member stops on a time-out or a failure of its stop kinds; a create the
// server already held counts as sent; a refusal is settled by the member or set aside as a conflict; anything
// else stays queued, with the later records of its row.
QCoro::Task<Outcome>
handleFailure(PushPass& pass, const PendingSync& record, SentRecord sent, Json stored, std::optional<Json> sentRow);

} // namespace ledrovo::pushloop
