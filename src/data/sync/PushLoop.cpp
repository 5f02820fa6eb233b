#include "data/sync/PushLoop.h"

#include "data/database/AppDatabase.h"
#include "data/database/dao/SyncDao.h"
#include "data/sync/RunRequest.h"
#include "data/sync/VersionedUpsert.h"
#include "platform/services/AppLogger.h"
#include "platform/services/Clock.h"
#include "platform/services/WorkerTask.h"

#include <QElapsedTimer>
#include <QHash>

namespace ledrovo
{

namespace
{

const QString createOperation = QStringLiteral("create");

Json decodePayload(const PendingSync& record)
{
    Json payload = Json::parse(record.payload.toStdString(), nullptr, false);
    if (payload.is_discarded() || !payload.is_object())
        throw UnsendableRecord("The queued payload is not a JSON object");
    return payload;
}

// The server's answer as a conflict keeps it: an object as it came, nothing as an empty object,
// anything else (an unreadable body) wrapped, so the record can still be set aside.
Json conflictBody(const HttpException& failure)
{
    if (!failure.response())
        return Json::object();
    const HttpResponse& response = *failure.response();
    if (response.body.is_object())
        return response.body;
    if (response.rawBody.trimmed().isEmpty() || response.body.is_null())
        return Json::object();
    Json wrapped = Json::object();
    // As UTF-8, what is not (a page in a legacy code page, a letter cut at the end) replaced: the conflict is
    // stored as JSON text, which must be UTF-8.
    wrapped["unreadable_body"] = toUtf8(QString::fromUtf8(response.rawBody.left(4096)));
    return wrapped;
}

std::optional<int> statusOf(const HttpException& failure)
{
    return failure.kind() == HttpFailureKind::BadResponse ? failure.statusCode() : std::nullopt;
}

// Only the row itself in the answer shows that the server stored the change: any other success (a portal's
// page, an empty answer, another row) may come from something between here and the server.
bool confirmsTheRow(const HttpResponse& response, const PendingSync& record)
{
    if (!response.body.is_object())
        return false;
    const auto id = response.body.find("id");
    return id != response.body.end() && id->is_string() && fromUtf8(id->get<std::string>()) == record.entityId;
}

void noteUnconfirmed(SyncRun& run, const QString& reason)
{
    if (run.unconfirmedPush.isEmpty())
        run.unconfirmedPush = reason;
}

bool isRedirect(const HttpException& failure)
{
    const std::optional<int> status = statusOf(failure);
    return status && *status >= 300 && *status < 400;
}

// A create answered 409 with the server's own copy of the same id: an earlier send reached it and
// only the answer was lost.
bool serverHoldsTheRow(const HttpException& failure, const PendingSync& record)
{
    if (record.operation != createOperation || statusOf(failure) != 409 || !failure.response())
        return false;
    const Json& body = failure.response()->body;
    if (!body.is_object())
        return false;
    const std::string id = toUtf8(record.entityId);
    const auto existing = body.find("existing");
    if (existing != body.end() && existing->is_object() && existing->value("id", Json()) == id)
        return true;
    return body.value("id", Json()) == id && body.contains("tenant_id");
}

// An update, delete or other change of a row the server does not have (deleted there, or never
// received): it can never go through as it stands.
bool serverLacksTheRow(const HttpException& failure, const PendingSync& record)
{
    return record.operation != createOperation && statusOf(failure) == 404;
}

// The server refused the record as it stands (a 4xx answer): sending it again would be refused again, so it is
// kept aside as a conflict the user sees. An expired sign-in (401), a request that took too long (408) and one
// sent too often (429) are no refusal of the record: it goes again in a later run.
bool serverRefusesTheRecord(const HttpException& failure)
{
    const std::optional<int> status = statusOf(failure);
    return status && *status >= 400 && *status < 500 && *status != 401 && *status != 408 && *status != 429;
}

// A value a server that leaves the column out holds as well.
bool isDefaultLike(const Json& value)
{
    return value.is_null() || (value.is_number() && value.get<double>() == 0.0)
        || (value.is_string() && (value.get<std::string>().empty() || value.get<std::string>() == "draft"));
}

// The reasserted columns whose values in the row the server's copy does not hold; a column the copy leaves
// out counts only when the row holds more than a default there.
Json differingColumns(const QStringList& columns, const Json& sent, const Json& stored)
{
    Json differing = Json::object();
    if (!stored.is_object())
        return differing;
    for (const QString& column : columns) {
        const std::string key = toUtf8(column);
        const auto value = sent.find(key);
        if (value == sent.end())
            continue;
        const auto held = stored.find(key);
        if (held == stored.end() ? !isDefaultLike(*value) : *held != *value)
            differing[key] = *value;
    }
    return differing;
}

// Sends the differing columns as an update of the row just created; when that cannot go now, the update
// waits in the queue like any other.
QCoro::Task<>
reassert(SyncDao& syncDao, HttpClient& http, SyncRun& run, const PushMember& member, PendingSync record, Json differing)
{
    PendingSync update = record;
    update.operation = QStringLiteral("update");
    const std::optional<PushRequest> request = member.requestFor(update, differing);
    if (!request)
        co_return;
    try {
        HttpRequest call;
        call.method = request->method;
        call.path = request->path;
        call.body = request->body;
        const HttpResponse answer = co_await sendInRun(http, run, std::move(call));
        if (confirmsTheRow(answer, update))
            co_return;
        AppLogger::w(QStringLiteral("Sync: the answer to the update of %1 %2 is not the row; the update waits")
                         .arg(member.entityType, record.entityId));
    } catch (const HttpException& error) {
        AppLogger::w(QStringLiteral("Sync: the %1 %2 waits for its update").arg(member.entityType, record.entityId),
                     error);
    }
    const QString entityId = record.entityId;
    const QString entityType = member.entityType;
    const QString operation = update.operation;
    co_await syncDao.addPendingSync(entityId, entityType, operation, std::move(differing));
}

// Sends what the server's copy of a just-created row lacks of the local row (columns a create leaves for
// the server to default, such as a stock quantity or a paid amount).
QCoro::Task<> reassertMissing(
    SyncDao& syncDao, HttpClient& http, SyncRun& run, const PushMember& member, PendingSync record, Json held)
{
    if (member.reassertedColumns.isEmpty() || !member.readRow)
        co_return;
    const QString rowId = record.entityId;
    const std::optional<Json> row = co_await member.readRow(rowId);
    Json differing = row ? differingColumns(member.reassertedColumns, *row, held) : Json::object();
    if (!differing.empty())
        co_await reassert(syncDao, http, run, member, std::move(record), std::move(differing));
}

} // namespace

std::optional<PushRequest> standardRequest(const QString& basePath, const PendingSync& record, const Json& payload)
{
    const QString itemPath
        = basePath + (basePath.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + record.entityId;
    if (record.operation == createOperation)
        return PushRequest {"POST", basePath, payload};
    if (record.operation == QLatin1String("update"))
        return PushRequest {"PATCH", itemPath, payload};
    if (record.operation == QLatin1String("delete"))
        return PushRequest {"DELETE", itemPath, std::nullopt};
    return std::nullopt;
}

std::function<bool(const HttpException&)> statusesDrop(QList<int> statuses)
{
    return [statuses](const HttpException& failure) {
        return failure.kind() == HttpFailureKind::BadResponse && failure.statusCode()
            && statuses.contains(*failure.statusCode());
    };
}

PushMember standardMember(const QString& entityType, const QString& basePath, const QString& tenantSql)
{
    PushMember member;
    member.entityType = entityType;
    member.tenantSql = tenantSql;
    member.requestFor = [basePath](const PendingSync& record, const Json& payload) {
        return standardRequest(basePath, record, payload);
    };
    member.dropsRecord = statusesDrop({409});
    return member;
}

namespace
{

// What the loop writes for one record once its fate is known: the record out of the queue, with its row marked
// synced or the record kept as a conflict.
struct Bookkeeping
{
    qint64 recordId = 0;
    QString entityId {};
    bool marksSynced = false;
    std::optional<std::pair<Json, Json>> conflict {};
};

// The bookkeeping of the records handled so far, written in one database transaction.
QCoro::Task<> writeBookkeeping(AppDatabase& database, const PushMember& member, QList<Bookkeeping> done)
{
    if (done.isEmpty())
        co_return;
    auto write = [syncDao = SyncDao(database),
                  markSynced = member.markSynced,
                  entityType = member.entityType,
                  done = std::move(done),
                  now = Clock::now()](sql::Executor& executor) {
        for (const Bookkeeping& record : done) {
            if (record.conflict)
                syncDao.addSyncConflict(
                    executor, record.entityId, entityType, record.conflict->first, record.conflict->second, now);
            syncDao.removePendingSync(executor, record.recordId);
            if (record.marksSynced && markSynced)
                markSynced(executor, record.entityId);
        }
    };
    co_await database.transaction(std::move(write));
}

// Hands the bookkeeping gathered so far to the database once the batch before it is written, and goes on while
// it is written: the requests do not wait for the disk.
QCoro::Task<> passOnBookkeeping(AppDatabase& database,
                                const PushMember& member,
                                QList<Bookkeeping>& done,
                                std::optional<QCoro::Task<>>& writing)
{
    QList<Bookkeeping> batch = std::move(done);
    done.clear();
    co_await finishWriting(writing);
    writing.emplace(writeBookkeeping(database, member, std::move(batch)));
}

// The ids of the creates among records [from, to), whose rows the loop reads ahead.
QStringList createdIds(const QList<PendingSync>& records, qsizetype from, qsizetype to)
{
    QStringList ids;
    for (qsizetype index = from; index < to; ++index) {
        if (records.at(index).operation == createOperation)
            ids.append(records.at(index).entityId);
    }
    return ids;
}

std::optional<Json> rowAhead(const QHash<QString, Json>& rowsAhead, const QString& id)
{
    const auto found = rowsAhead.constFind(id);
    return found != rowsAhead.cend() ? std::optional<Json>(*found) : std::nullopt;
}

// Sends one request of the run.
QCoro::Task<HttpResponse> sendWithin(HttpClient& http, SyncRun& run, PushRequest request)
{
    HttpRequest call;
    call.method = std::move(request.method);
    call.path = std::move(request.path);
    call.body = std::move(request.body);
    co_return co_await sendInRun(http, run, std::move(call));
}

} // namespace

QCoro::Task<bool> runPushLoop(AppDatabase& database, HttpClient& http, SyncRun& run, const PushMember& member)
{
    SyncDao syncDao(database);
    const QString entityType = member.entityType;
    // Only the signed-in tenant's records travel under its header; the others wait for their own.
    const QString tenantSql = member.tenantSql;
    const QString tenantId = run.tenantId;
    QList<PendingSync> records = co_await syncDao.getPendingSyncsOfTenant(entityType, tenantSql, tenantId);

    if (!member.traceName.isEmpty())
        AppLogger::d(QStringLiteral("%1: Found %2 pending syncs").arg(member.traceName).arg(records.size()));
    QList<Bookkeeping> done;
    // The rows of the creates up to `aheadUntil`, read in one go; read again after a member settled a conflict
    // itself, which may have changed rows.
    QHash<QString, Json> rowsAhead;
    qsizetype aheadUntil = 0;
    // Written at least this often, so a run killed half-way sends again only what it sent last.
    std::optional<QCoro::Task<>> writing;
    QElapsedTimer sinceWritten;
    sinceWritten.start();
    std::exception_ptr escaped;
    bool finished = true;
    try {
        for (qsizetype index = 0; index < records.size(); ++index) {
            if (done.size() >= pushBookkeepingBatch
                || (!done.isEmpty() && sinceWritten.elapsed() >= pushBookkeepingInterval.count())) {
                co_await passOnBookkeeping(database, member, done, writing);
                sinceWritten.restart();
            }
            if (member.readRows && index >= aheadUntil) {
                aheadUntil = std::min(records.size(), index + pushRowsAhead);
                QStringList ids = createdIds(records, index, aheadUntil);
                rowsAhead = co_await member.readRows(std::move(ids));
            }
            const PendingSync& record = records.at(index);
            const QString entityId = record.entityId;
            const auto setAside = [&](Json localData, Json serverData) {
                ++run.refusedCount;
                done.append(Bookkeeping {
                    record.id, entityId, false, std::make_pair(std::move(localData), std::move(serverData))});
            };
            Json stored;
            std::optional<PushRequest> request;
            std::optional<std::string> unsendable;
            Json prepared;
            try {
                stored = decodePayload(record);
                Json payload = stored;
                if (member.changePayload)
                    member.changePayload(payload);
                // A create without an id would make the server name the row itself, and the row would
                // come back as a second one: it travels under the id it has here.
                if (record.operation == createOperation && !payload.contains("id"))
                    payload["id"] = toUtf8(entityId);
                prepared = std::move(payload);
            } catch (const UnsendableRecord& error) {
                unsendable = error.what();
            }
            if (!unsendable && record.operation == createOperation) {
                const QString rowId = entityId;
                if (member.readRow) {
                    std::optional<Json> row;
                    if (member.readRows)
                        row = rowAhead(rowsAhead, rowId);
                    else
                        row = co_await member.readRow(rowId);
                    if (row) {
                        for (const QString& column : member.notCompleted)
                            row->erase(toUtf8(column));
                        if (member.sendsRowAsItStands) {
                            if (member.changePayload)
                                member.changePayload(*row);
                            for (const auto& [key, value] : row->items())
                                prepared[key] = value;
                        }
                        wire::completeWith(prepared, *row);
                        if (member.changePayload)
                            member.changePayload(prepared);
                    }
                }
                if (member.readChildren) {
                    const QList<Json> children = co_await member.readChildren(rowId);
                    const auto sent = prepared.find(member.childrenKey);
                    if (sent != prepared.end() && sent->is_array() && qsizetype(sent->size()) == children.size()) {
                        for (qsizetype lineIndex = 0; lineIndex < children.size(); ++lineIndex) {
                            Json& line = (*sent)[std::size_t(lineIndex)];
                            if (line.is_object())
                                wire::completeWith(line, children.at(lineIndex));
                        }
                    }
                }
            }
            if (!unsendable) {
                try {
                    request = member.requestFor(record, prepared);
                } catch (const UnsendableRecord& error) {
                    unsendable = error.what();
                }
            }
            if (unsendable) {
                AppLogger::w(QStringLiteral("Sync: setting aside a %1 record that cannot be sent: %2")
                                 .arg(entityType, QString::fromStdString(*unsendable)));
                Json localData = stored.is_object() ? stored : Json(record.payload.toStdString());
                Json problem = Json::object();
                problem["error"] = *unsendable;
                setAside(std::move(localData), std::move(problem));
                continue;
            }

            if (request && !member.traceName.isEmpty())
                AppLogger::d(
                    QStringLiteral("%1: Processing %2 for %3").arg(member.traceName, record.operation, entityId));
            bool heldBack = run.heldBackIds.contains(entityId);
            if (!heldBack && member.dependsOn) {
                const std::optional<QString> needed = member.dependsOn(prepared);
                heldBack = needed && run.heldBackIds.contains(*needed);
            }
            if (request && heldBack) {
                run.heldBackIds.insert(entityId);
                continue;
            }
            if (request) {
                std::optional<HttpException> failure;
                HttpResponse response;
                PendingSync answered = record;
                try {
                    // What was prepared goes as it is, not copied: nothing below reads it again.
                    QCoro::Task<HttpResponse> sending = sendWithin(http, run, std::move(*request));
                    response = co_await std::move(sending);
                } catch (const HttpException& error) {
                    failure = error;
                }
                // The server holds the row already: the same values go as an update, so what changed here since
                // its first create (a stock count) reaches it.
                if (failure && member.updatesWhenCreateRefused && record.operation == createOperation
                    && statusOf(*failure) == 409) {
                    answered.operation = QStringLiteral("update");
                    const std::optional<PushRequest> update = member.requestFor(answered, prepared);
                    if (update) {
                        AppLogger::i(
                            QStringLiteral("Sync: the server already has %1 %2; its values follow as an update")
                                .arg(entityType, entityId));
                        failure.reset();
                        try {
                            response = co_await sendWithin(http, run, *update);
                        } catch (const HttpException& error) {
                            failure = error;
                        }
                    }
                }
                if (!failure && !confirmsTheRow(response, answered)) {
                    // Kept queued, like a record the server refused: the next run sends it again.
                    AppLogger::w(
                        QStringLiteral("Sync: the answer to %1 %2 %3 (status %4) is not the row; it stays queued")
                            .arg(entityType, record.operation, entityId)
                            .arg(response.statusCode));
                    noteUnconfirmed(run, QStringLiteral("the server's answer did not confirm a change"));
                    run.heldBackIds.insert(entityId);
                    continue;
                }
                if (!failure && record.operation == createOperation)
                    co_await reassertMissing(syncDao, http, run, member, record, response.body);
                if (failure) {
                    if (!member.traceName.isEmpty()) {
                        const std::optional<int> status = failure->statusCode();
                        AppLogger::d(
                            QStringLiteral("%1: failure kind %2, status %3: %4")
                                .arg(member.traceName)
                                .arg(int(failure->kind()))
                                .arg(status ? QString::number(*status) : QStringLiteral("null"), failure->message()));
                    }
                    // A server that does not answer in time ends the run: every later request would wait as long.
                    if (failure->kind() == HttpFailureKind::ReceiveTimeout) {
                        run.timedOut = true;
                        run.pushStopped = true;
                        AppLogger::w(QStringLiteral("Sync: %1 push timed out; the run ends").arg(entityType), *failure);
                        finished = false;
                        break;
                    }
                    if (member.stopKinds.contains(failure->kind())) {
                        run.pushStopped = true;
                        AppLogger::w(QStringLiteral("Sync: %1 push stopped").arg(entityType), *failure);
                        finished = false;
                        break;
                    }
                    if (answered.operation == createOperation && serverHoldsTheRow(*failure, answered)) {
                        AppLogger::i(QStringLiteral("Sync: the server already had %1 %2").arg(entityType, entityId));
                        // The earlier send stored the create without what follows it: its copy is in the answer.
                        const Json& answer = failure->response()->body;
                        const auto existing = answer.find("existing");
                        Json held = existing != answer.end() && existing->is_object() ? *existing : answer;
                        co_await reassertMissing(syncDao, http, run, member, record, std::move(held));
                    } else if (serverLacksTheRow(*failure, answered) || serverRefusesTheRecord(*failure)
                               || (member.dropsRecord && member.dropsRecord(*failure))) {
                        bool isSettled = false;
                        if (member.settleConflict) {
                            const PendingSync copy = record;
                            Json answer = conflictBody(*failure);
                            isSettled = co_await member.settleConflict(copy, std::move(answer));
                        }
                        if (isSettled) {
                            done.append(Bookkeeping {record.id, entityId, false, std::nullopt});
                            aheadUntil = 0;
                        } else {
                            AppLogger::w(
                                QStringLiteral("Sync: %1 %2 set aside as a conflict").arg(entityType, record.operation),
                                *failure);
                            if (statusOf(*failure) == 404)
                                run.refusedAsMissing.append({entityType, entityId});
                            setAside(stored, conflictBody(*failure));
                        }
                        continue;
                    } else {
                        if (isRedirect(*failure))
                            noteUnconfirmed(run, QStringLiteral("the server answered with a redirect"));
                        run.heldBackIds.insert(entityId);
                        AppLogger::w(QStringLiteral("Sync: %1 %2 stays queued").arg(entityType, record.operation),
                                     *failure);
                        continue;
                    }
                }
            }
            if (request && !member.traceName.isEmpty())
                AppLogger::d(QStringLiteral("%1: Successfully pushed %2").arg(member.traceName, entityId));
            done.append(Bookkeeping {record.id, entityId, true, std::nullopt});
        }
    } catch (...) {
        escaped = std::current_exception();
    }
    // What was sent is written down even when the loop ends on a failure of its own (or the batch before failed).
    try {
        co_await finishWriting(writing);
    } catch (...) {
        if (!escaped)
            escaped = std::current_exception();
    }
    QCoro::Task<> writingLast = writeBookkeeping(database, member, std::move(done));
    co_await std::move(writingLast);
    // Let go on a worker: a queue of a busy day holds tens of thousands of payloads.
    auto releasing = [released = std::move(records), ahead = std::move(rowsAhead)]() mutable {
        released.clear();
        ahead.clear();
    };
    co_await runInWorker(std::move(releasing));
    if (escaped)
        std::rethrow_exception(escaped);
    co_return finished;
}

} // namespace ledrovo
