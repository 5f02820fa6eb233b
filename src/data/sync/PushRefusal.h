#pragma once

// What a failed answer to a pushed record says about that record. Only a refusal of what the record holds takes it
// out of the queue (kept as a conflict); an answer about the route, the size of the request or the server's state
// leaves it queued for a later run, named on the sync screen, and a refusal of the session or of access ends the run.
//
//     switch (pushRefusalOf(failure, sent)) { case PushRefusal::SetAside: ... }

#include "data/database/tables/PendingSyncs.h"
#include "platform/http/HttpException.h"
#include "platform/http/Json.h"

#include <QString>

#include <functional>
#include <optional>

namespace ledrovo
{

enum class PushRefusal
{
    // The server refused the record for what it holds (the member's conflict set, 422, or a change of a row it
    // does not have): it would be refused again as it stands, so it is kept aside as a conflict.
    SetAside,
    // The server refused the session or this account's access (endsTheRun): nothing more is sent in this run, and
    // every record waits.
    EndsRun,
    // About something other than the record (the route, the request's size, the server's state): the record waits
    // for a later run.
    StaysQueued,
};

// The request a record went out as, and what it is about.
struct SentRequest
{
    // The record's operation as sent (a create the server held already goes again as an update).
    QString operation {};
    QString entityId {};
    QString path {};
};

// The server refused the session although the client renewed it (401), or refused this account the business (403):
// every later request of the run would be refused alike, so the run ends on this failure and what waits stays queued.
bool endsTheRun(const HttpException& failure);

// How the push treats a failure of the client for a record: `inConflictSet` tells the member's own conflict answers.
PushRefusal pushRefusalOf(const HttpException& failure,
                          const SentRequest& sent,
                          const std::function<bool(const HttpException&)>& inConflictSet);

// A record the server's answer kept queued, as the sync screen names it.
struct WaitingRecord
{
    QString entityType {};
    // What the user knows the row by (a number, a name), empty when the record names none.
    QString label {};
    int status = 0;
};

// The name, number or code a queued payload gives its row; empty when it gives none.
QString recordLabel(const Json& payload);
// The kind of row an entity type is, as the user calls it ("فاتورة").
QString syncEntityNoun(const QString& entityType);
// One record the server kept waiting, in Arabic: the row, and what the server's answer was about.
QString waitingNote(const WaitingRecord& record);

} // namespace ledrovo
