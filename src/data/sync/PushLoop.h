#pragma once

// The push loop that every sync member runs over its share of the pending-sync queue: each
// queued change of the signed-in tenant goes to the server in the order it was queued, and its
// record goes once the server took it. A member says how its records travel (paths, payload
// changes), which failures stop it, which answers drop a record as a conflict and how a sent row
// is marked.
//
//     const PushMember contacts = pushMemberOf(database, syncedtables::contacts()); // SyncedTablePush.h
//     const bool finished = co_await runPushLoop(database, http, run, contacts);

#include "data/database/tables/PendingSyncs.h"
#include "data/errors/DataError.h"
#include "data/sync/RowReaders.h"
#include "data/sync/SyncRun.h"
#include "platform/http/HttpClient.h"
#include "platform/sql/Executor.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

namespace ledrovo
{

class AppDatabase;

// A queued record that can never be sent as it stands (a payload that is not an object, a
// payment without its debt). It is kept as a sync conflict and taken out of the queue, so it
// cannot hold up every later run.
class UnsendableRecord : public DataRefusal
{
public:
    explicit UnsendableRecord(const std::string& detail)
        : DataRefusal(DataErrorKind::RecordUnsendable, detail)
    {
    }
};

struct PushRequest
{
    QByteArray method {};
    QString path {};
    std::optional<Json> body {};
};

struct PushMember
{
    QString entityType {};
    // A query of the tenant of the record's row, naming the record's id as pending_syncs.entity_id
    // (tenantSqlOf in SyncedTablePush.h). Fixed text of the member, never built from data.
    QString tenantSql {};
    // The request for a record, none when its operation sends nothing. May throw UnsendableRecord.
    std::function<std::optional<PushRequest>(const PendingSync& record, const Json& payload)> requestFor {};
    // Changes the payload before it is sent (not the copy kept with a conflict).
    std::function<void(Json& payload)> changePayload {};
    // The row as it stands, in its wire form: a create carries every column the queued payload does
    // not name (a number, a stock quantity, a paid amount given after the create was queued).
    RowReader readRow {};
    // The same rows, many in one read: the loop reads the rows of the creates ahead of it a page at a time.
    RowsReader readRows {};
    // The row's child lines, in order, and the payload key of their list: each line sent carries the
    // columns the queued one lacks, its id first of all, so both sides keep one id per line.
    ChildrenReader readChildren {};
    std::string childrenKey = "lines";
    // Columns this installation records that a server may answer a create with its own defaults for (a
    // paid amount, a stock quantity): when the created row comes back with other values, they follow at
    // once as an update, so the server and the other installations get what the book holds.
    QStringList reassertedColumns {};
    // Columns a create does not take from the row: figures the server derives itself (a debt's remaining
    // amount, lowered by the payments sent after it) or that reach it through reassertedColumns.
    QStringList notCompleted {};
    QList<HttpFailureKind> stopKinds {HttpFailureKind::ConnectionError, HttpFailureKind::ConnectionTimeout};
    // A create sends the row as it stands, over what was queued (a stock count moved since the create).
    bool sendsRowAsItStands = false;
    // A create the server refuses with 409 goes again as an update that names no value: the server may hold the
    // row already (an earlier create of it), and only the update's answer tells. What changed here since goes in
    // records of its own, never as the whole row over other installations' edits.
    bool updatesWhenCreateRefused = false;
    // The member's conflict set: answers that take the record out of the queue, kept as a sync conflict. A 422,
    // and a 404 to a change sent to the row's own address, are always refusals too (PushRefusal.h).
    std::function<bool(const HttpException& failure)> dropsRecord {};
    // The id of the row a record needs on the server first (a payment's debt); when that row's own record
    // stayed queued in this run, the record waits too.
    std::function<std::optional<QString>(const Json& payload)> dependsOn {};
    // Given a record the server refused as a conflict and the answer's body; true when the member settled it
    // itself (the record is then dropped without a conflict record).
    std::function<QCoro::Task<bool>(PendingSync record, Json answer)> settleConflict {};
    // Marks a sent row synced, inside the transaction that takes its record out of the queue, given the row as it
    // was read before its request went (none when the loop read none): a row changed since, or with a change
    // still queued, stays unsynced, so that the change goes in a later run.
    std::function<void(sql::Executor& executor, const QString& entityId, const std::optional<Json>& sentRow)>
        markSynced {};
    // When set, the loop traces its progress (debug level) under this name.
    QString traceName {};
};

// Records of the push loop's bookkeeping written per database transaction at most, and the longest a handled
// record waits to be written.
inline constexpr qsizetype pushBookkeepingBatch = 200;
inline constexpr std::chrono::milliseconds pushBookkeepingInterval {250};
// Records whose rows the loop reads in one go, ahead of sending them.
inline constexpr qsizetype pushRowsAhead = 100;
// POST on the base path to create, PATCH and DELETE on the base path and the id; other operations send nothing.
std::optional<PushRequest> standardRequest(const QString& basePath, const PendingSync& record, const Json& payload);
// A member with the standard requests on `basePath` and 409 as its only conflict.
PushMember standardMember(const QString& entityType, const QString& basePath, const QString& tenantSql);
// A conflict set of answer statuses.
std::function<bool(const HttpException&)> statusesDrop(QList<int> statuses);

// Sends the tenant's records of the member's type (found with their tenants in one read). False when a stop
// kind ended it early; a time-out also marks the run timed out, which ends it. Taking a record out of the
// queue, keeping it as a conflict and marking its row synced are written together, a batch of records per
// database transaction. A record counts as
// sent only when the answer is the row itself (a JSON object with the record's id); any other answer keeps it
// queued and is noted in the run. Throws what
// is not a failure of the client (a database failure).
//
// A create the server answers with 409 and its own copy under the same id ("existing", or the body
// itself) reached it before (an answer lost with the connection): it counts as sent. Every other record
// the server refuses for what it holds is kept as a sync conflict, never dropped without a trace; one it
// answers about anything else stays queued and is noted in the run, and a refusal of the session (401 after the
// client's refresh) or of access (403) ends the run with every record still queued (thrown). Once a record of a
// row stays queued, the later records of that row (and of rows that depend on it) wait with it, so a post or an
// update never overtakes the create it needs.
// `member` must outlive the loop (the caller awaits it at once).
QCoro::Task<bool> runPushLoop(AppDatabase& database, HttpClient& http, SyncRun& run, const PushMember& member);

} // namespace ledrovo
