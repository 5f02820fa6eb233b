#pragma once

// The push loop that every sync member runs over its share of the pending-sync queue: each
// queued change of the signed-in tenant goes to the server in the order it was queued, and its
// record goes once the server took it. A member says how its records travel (paths, payload
// changes), which failures stop it, which answers drop a record as a conflict and how a sent row
// is marked.
//
//     PushMember contacts = standardMember(QStringLiteral("contact"), QStringLiteral("/api/v1/contacts"),
//                                          tenantOfRowSql(QStringLiteral("contacts")));
//     contacts.markSynced = [this](QString id) { return _markAsSynced(id); };
//     const bool finished = co_await runPushLoop(database, http, run, contacts);

#include "data/database/tables/PendingSyncs.h"
#include "data/sync/SyncRun.h"
#include "platform/http/HttpClient.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <stdexcept>

namespace ledrovo
{

class AppDatabase;

// A queued record that can never be sent as it stands (a payload that is not an object, a
// payment without its debt). It is kept as a sync conflict and taken out of the queue, so it
// cannot hold up every later run.
class UnsendableRecord : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class ConflictRecording
{
    Never,
    Always,
    WhenBodyIsObject,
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
    // Reads the tenant of the record's row as "tenant_id", from the entity id bound to "?". Fixed
    // text of the member, never built from data.
    QString tenantSql {};
    // The request for a record, none when its operation sends nothing. May throw UnsendableRecord.
    std::function<std::optional<PushRequest>(const PendingSync& record, const Json& payload)> requestFor {};
    // Changes the payload before it is sent (not the copy kept with a conflict).
    std::function<void(Json& payload)> changePayload {};
    // Completes the payload from the database before it is sent; returns the payload to send.
    std::function<QCoro::Task<Json>(PendingSync record, Json payload)> completePayload {};
    QList<HttpFailureKind> stopKinds {HttpFailureKind::ConnectionError, HttpFailureKind::ConnectionTimeout};
    // Failures that take the record out of the queue.
    std::function<bool(const HttpException& failure)> dropsRecord {};
    ConflictRecording conflictRecording = ConflictRecording::Always;
    // Given a record the server refused as a conflict and the answer's body; true when the member settled it
    // itself (the record is then dropped without a conflict record).
    std::function<QCoro::Task<bool>(PendingSync record, Json answer)> settleConflict {};
    std::function<QCoro::Task<>(QString entityId)> markSynced {};
    // When set, the loop traces its progress (debug level) under this name.
    QString traceName {};
};

// "SELECT tenant_id FROM <table> WHERE id = ?" for a member table name of the program's own.
QString tenantOfRowSql(const QString& table);
// POST on the base path to create, PATCH and DELETE on the base path and the id; other operations send nothing.
std::optional<PushRequest> standardRequest(const QString& basePath, const PendingSync& record, const Json& payload);
// A member with the standard requests on `basePath` and 409 as its only conflict.
PushMember standardMember(const QString& entityType, const QString& basePath, const QString& tenantSql);
// A conflict set of answer statuses.
std::function<bool(const HttpException&)> statusesDrop(QList<int> statuses);

// Sends the tenant's records of the member's type. False when a stop kind ended it early; the
// records not sent are counted in `run.waitingCount`. Throws what is not a failure of the client
// (a database failure).
// `member` must outlive the loop (the caller awaits it at once).
QCoro::Task<bool> runPushLoop(AppDatabase& database, HttpClient& http, SyncRun& run, const PushMember& member);

} // namespace ledrovo
