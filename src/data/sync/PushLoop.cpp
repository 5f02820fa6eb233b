#include "data/sync/PushLoop.h"

#include "data/database/AppDatabase.h"
#include "data/database/dao/SyncDao.h"
#include "data/sync/PushRefusal.h"
#include "data/sync/RunRequest.h"
#include "data/sync/VersionedUpsert.h"
#include "platform/services/AppLogger.h"
#include "platform/services/Clock.h"
#include "platform/services/WorkerTask.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QScopeGuard>

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace ledrovo
{

namespace
{

const QString createOperation = QStringLiteral("create");

// Tells a coroutine that the request it watches has gone out whole, or that its call has ended (a call can end
// before anything went). The coroutine resumes in a later turn of the thread's event loop, never inside the
// client's signal; should the loop's context go first, it is not resumed.
class RequestOnWire
{
public:
    explicit RequestOnWire(QObject* context)
        : _state(std::make_shared<State>(State {context}))
    {
    }

    // What the request calls once it is on its way (and the call once it ended); only the first call counts.
    std::function<void()> signal() const
    {
        return [state = _state] {
            if (state->isOnWire)
                return;
            state->isOnWire = true;
            if (state->waiting && state->context) {
                QMetaObject::invokeMethod(
                    state->context, [waiting = state->waiting] { waiting.resume(); }, Qt::QueuedConnection);
            }
        };
    }

    bool await_ready() const noexcept { return _state->isOnWire; }
    void await_suspend(std::coroutine_handle<> waiting) const noexcept { _state->waiting = waiting; }
    void await_resume() const noexcept { }

private:
    struct State
    {
        QPointer<QObject> context;
        std::coroutine_handle<> waiting {};
        bool isOnWire = false;
    };
    std::shared_ptr<State> _state;
};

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

// The records an answer kept queued that the sync screen names; the rest are counted.
constexpr qsizetype namedWaitingRecords = 5;

void noteWaiting(SyncRun& run, WaitingRecord record)
{
    ++run.waitingOnServer;
    if (run.namedWaiting.size() < namedWaitingRecords)
        run.namedWaiting.append(std::move(record));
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
    // The row as read before its request went, for the marking.
    std::optional<Json> sentRow {};
};

// The bookkeeping of the records handled so far, written in one database transaction.
QCoro::Task<> writeBookkeeping(AppDatabase& database, const PushMember& member, SyncRun& run, QList<Bookkeeping> done)
{
    if (done.isEmpty())
        co_return;
    const qint64 handled = done.size();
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
                markSynced(executor, record.entityId, record.sentRow);
        }
    };
    co_await database.transaction(std::move(write));
    run.noteHandled(handled);
}

// Hands the bookkeeping gathered so far to the database once the batch before it is written, and goes on while
// it is written: the requests do not wait for the disk.
QCoro::Task<> passOnBookkeeping(AppDatabase& database,
                                const PushMember& member,
                                SyncRun& run,
                                QList<Bookkeeping>& done,
                                std::optional<QCoro::Task<>>& writing)
{
    QList<Bookkeeping> batch = std::move(done);
    done.clear();
    co_await finishWriting(writing);
    writing.emplace(writeBookkeeping(database, member, run, std::move(batch)));
}

// The ids of the rows of records [from, to), which the loop reads ahead: a create is completed with its row, and
// every sent row is marked synced only while it is still the row that was read.
QStringList rowIds(const QList<PendingSync>& records, qsizetype from, qsizetype to)
{
    QStringList ids;
    for (qsizetype index = from; index < to; ++index) {
        if (!ids.contains(records.at(index).entityId))
            ids.append(records.at(index).entityId);
    }
    return ids;
}

std::optional<Json> rowAhead(const QHash<QString, Json>& rowsAhead, const QString& id)
{
    const auto found = rowsAhead.constFind(id);
    return found != rowsAhead.cend() ? std::optional<Json>(*found) : std::nullopt;
}

// Sends one request of the run; `onWire` (when given) is told once the request has gone out, or its call ended.
QCoro::Task<HttpResponse>
sendWithin(HttpClient& http, SyncRun& run, PushRequest request, std::function<void()> onWire = {})
{
    HttpRequest call;
    call.method = std::move(request.method);
    call.path = std::move(request.path);
    call.body = std::move(request.body);
    call.whenSent = onWire;
    // Told again as the call ends, answered or failed: a call that failed before going out told nobody.
    const auto ended = qScopeGuard([&onWire] {
        if (onWire)
            onWire();
    });
    co_return co_await sendInRun(http, run, std::move(call));
}

// A record made ready to send: its payload as queued, the body as it goes, or why it cannot go.
struct PreparedRecord
{
    // The row as read ahead (none when the member reads none, or the row is gone).
    std::optional<Json> sentRow {};
    Json stored {};
    Json body {};
    std::optional<PushRequest> request {};
    std::optional<std::string> unsendable {};
};

// The next record, made ready while the request before it is on its way (or why that failed, thrown when its
// turn comes).
struct RecordAhead
{
    qsizetype index = -1;
    PreparedRecord prepared {};
    std::exception_ptr failure {};
};

// The rows of the creates among records [from, until), being read.
struct RowsReading
{
    qsizetype from = 0;
    qsizetype until = 0;
    QCoro::Task<QHash<QString, Json>> rows;
};

// What one run of the loop works through: the records of the member's type, the bookkeeping of those handled
// (written a batch at a time, while the requests go on), and the rows of the creates read ahead.
struct PushPass
{
    AppDatabase& database;
    HttpClient& http;
    SyncRun& run;
    const PushMember& member;
    SyncDao syncDao;
    QList<PendingSync> records {};
    QList<Bookkeeping> done {};
    // The rows of the creates up to `aheadUntil`, read in one go; read again after a member settled a conflict
    // itself, which may have changed rows.
    QHash<QString, Json> rowsAhead {};
    qsizetype aheadUntil = 0;
    // The rows of the next creates, being read while those above are used.
    std::optional<RowsReading> nextRows {};
    // Made from the rows above: dropped with them when a member settled a conflict itself.
    std::optional<RecordAhead> recordAhead {};
    // What the loop's later turns are posted to.
    std::unique_ptr<QObject> turns = std::make_unique<QObject>();
    // Written at least this often, so a run killed half-way sends again only what it sent last.
    std::optional<QCoro::Task<>> writing {};
    QElapsedTimer sinceWritten {};
};

// What becomes of a record once it was tried.
enum class Outcome
{
    // Handled: its bookkeeping is noted (sent, or set aside), or it stays queued for a later run.
    Handled,
    // The member stops here: a failure of its stop kinds, or a time-out that ends the run.
    Stopped,
};

// Hands the bookkeeping on once a batch is full or has waited long enough.
QCoro::Task<> writeWhenDue(PushPass& pass)
{
    if (pass.done.size() >= pushBookkeepingBatch
        || (!pass.done.isEmpty() && pass.sinceWritten.elapsed() >= pushBookkeepingInterval.count())) {
        co_await passOnBookkeeping(pass.database, pass.member, pass.run, pass.done, pass.writing);
        pass.sinceWritten.restart();
    }
}

// Waits for the read of the next rows to end and forgets it (and whatever it failed with): the rows it reads are not
// the ones wanted, or a member settling a conflict itself may have changed them since.
QCoro::Task<> dropNextRows(PushPass& pass)
{
    if (!pass.nextRows)
        co_return;
    RowsReading reading = std::move(*pass.nextRows);
    pass.nextRows.reset();
    try {
        co_await std::move(reading.rows);
    } catch (...) {
    }
}

// Reads the rows of the creates ahead of `index` when the last read does not reach it: the ones read while the
// last were used when they start there, or read now. Then starts reading those that follow.
QCoro::Task<> readRowsAhead(PushPass& pass, qsizetype index)
{
    if (!pass.member.readRows || index < pass.aheadUntil)
        co_return;
    if (pass.nextRows && pass.nextRows->from == index) {
        RowsReading reading = std::move(*pass.nextRows);
        pass.nextRows.reset();
        pass.aheadUntil = reading.until;
        pass.rowsAhead = co_await std::move(reading.rows);
    } else {
        co_await dropNextRows(pass);
        pass.aheadUntil = std::min(pass.records.size(), index + pushRowsAhead);
        QStringList ids = rowIds(pass.records, index, pass.aheadUntil);
        pass.rowsAhead = co_await pass.member.readRows(std::move(ids));
    }
    if (pass.aheadUntil < pass.records.size()) {
        const qsizetype from = pass.aheadUntil;
        const qsizetype until = std::min(pass.records.size(), from + pushRowsAhead);
        pass.nextRows.emplace(RowsReading {from, until, pass.member.readRows(rowIds(pass.records, from, until))});
    }
}

// The queued payload as the member sends it. A create without an id would make the server name the row itself,
// and the row would come back as a second one: it travels under the id it has here.
void decodeRecord(const PushMember& member, const PendingSync& record, PreparedRecord& prepared)
{
    try {
        prepared.stored = decodePayload(record);
        Json payload = prepared.stored;
        if (member.changePayload)
            member.changePayload(payload);
        if (record.operation == createOperation && !payload.contains("id"))
            payload["id"] = toUtf8(record.entityId);
        prepared.body = std::move(payload);
    } catch (const UnsendableRecord& error) {
        prepared.unsendable = error.what();
    }
}

// A create carries the row as it stands where the queued payload names nothing (or, for a member that sends the
// row as it stands, over it), and each of its lines the columns its queued copy lacks.
QCoro::Task<> completeCreate(const PushPass& pass, const PendingSync& record, Json& body)
{
    const PushMember& member = pass.member;
    const QString rowId = record.entityId;
    if (member.readRow) {
        std::optional<Json> row;
        if (member.readRows)
            row = rowAhead(pass.rowsAhead, rowId);
        else
            row = co_await member.readRow(rowId);
        if (row) {
            for (const QString& column : member.notCompleted)
                row->erase(toUtf8(column));
            if (member.sendsRowAsItStands) {
                if (member.changePayload)
                    member.changePayload(*row);
                for (const auto& [key, value] : row->items())
                    body[key] = value;
            }
            wire::completeWith(body, *row);
            if (member.changePayload)
                member.changePayload(body);
        }
    }
    if (member.readChildren) {
        const QList<Json> children = co_await member.readChildren(rowId);
        const auto sent = body.find(member.childrenKey);
        if (sent != body.end() && sent->is_array() && qsizetype(sent->size()) == children.size()) {
            for (qsizetype lineIndex = 0; lineIndex < children.size(); ++lineIndex) {
                Json& line = (*sent)[std::size_t(lineIndex)];
                if (line.is_object())
                    wire::completeWith(line, children.at(lineIndex));
            }
        }
    }
}

// The record decoded, completed and turned into its request (none when its operation sends nothing).
QCoro::Task<PreparedRecord> prepareRecord(PushPass& pass, qsizetype index)
{
    co_await readRowsAhead(pass, index);
    const PendingSync& record = pass.records.at(index);
    PreparedRecord prepared;
    if (pass.member.readRows)
        prepared.sentRow = rowAhead(pass.rowsAhead, record.entityId);
    decodeRecord(pass.member, record, prepared);
    if (!prepared.unsendable && record.operation == createOperation)
        co_await completeCreate(pass, record, prepared.body);
    if (!prepared.unsendable) {
        try {
            prepared.request = pass.member.requestFor(record, prepared.body);
        } catch (const UnsendableRecord& error) {
            prepared.unsendable = error.what();
        }
    }
    co_return prepared;
}

// Keeps the record as a conflict, out of the queue.
void setAside(PushPass& pass, const PendingSync& record, Json localData, Json serverData)
{
    ++pass.run.refusedCount;
    pass.done.append(Bookkeeping {
        record.id, record.entityId, false, std::make_pair(std::move(localData), std::move(serverData)), std::nullopt});
}

// True when the record waits behind a record of its row (or of a row it needs) that stayed queued in this run.
bool isHeldBack(const PushPass& pass, const PendingSync& record, const Json& body)
{
    if (pass.run.heldBackIds.contains(record.entityId))
        return true;
    if (!pass.member.dependsOn)
        return false;
    const std::optional<QString> needed = pass.member.dependsOn(body);
    return needed && pass.run.heldBackIds.contains(*needed);
}

// What the server made of a record: its answer or its failure, and the operation it answered (a create the
// server already held goes again as an update).
struct SentRecord
{
    PendingSync answered {};
    // Where the answered request went.
    QString path {};
    HttpResponse response {};
    std::optional<HttpException> failure {};
};

// Makes the record at `index` ready ahead of its turn; a failure is kept for that turn.
QCoro::Task<> prepareAhead(PushPass& pass, qsizetype index)
{
    if (index >= pass.records.size())
        co_return;
    RecordAhead ahead {index};
    try {
        ahead.prepared = co_await prepareRecord(pass, index);
    } catch (...) {
        ahead.failure = std::current_exception();
    }
    pass.recordAhead = std::move(ahead);
}

// The record at `index` made ready: the one made while the request before it was on its way, or made now.
QCoro::Task<PreparedRecord> takePrepared(PushPass& pass, qsizetype index)
{
    std::optional<RecordAhead> ahead = std::exchange(pass.recordAhead, std::nullopt);
    if (!ahead || ahead->index != index)
        co_return co_await prepareRecord(pass, index);
    if (ahead->failure)
        std::rethrow_exception(ahead->failure);
    co_return std::move(ahead->prepared);
}

// Sends the record's request, and makes the next record ready while it is on its way (whatever the answer, the
// next record's turn comes after it). A create refused with 409 by a member that allows it goes again as an update
// that names none of the row's values: the row's changes here travel in records of their own (an edit's fields, a
// stock count's change), and the row as it stands would put back what other installations changed since. The
// update only tells whether the server holds the row; a 409 that carries the server's copy already tells.
QCoro::Task<SentRecord> sendRecord(PushPass& pass, qsizetype index, PreparedRecord& prepared)
{
    const PendingSync& record = pass.records.at(index);
    SentRecord sent {record, prepared.request->path};
    try {
        // What was prepared goes as it is, not copied: nothing below reads the request again. The next record is
        // made ready once this one has gone out whole, while the server answers: the thread is not busy while
        // the request is still being handed to the connection.
        const RequestOnWire onWire(pass.turns.get());
        QCoro::Task<HttpResponse> sending
            = sendWithin(pass.http, pass.run, std::move(*prepared.request), onWire.signal());
        co_await onWire;
        QCoro::Task<> preparing = prepareAhead(pass, index + 1);
        co_await std::move(preparing);
        sent.response = co_await std::move(sending);
    } catch (const HttpException& error) {
        sent.failure = error;
    }
    if (!sent.failure || !pass.member.updatesWhenCreateRefused || record.operation != createOperation
        || statusOf(*sent.failure) != 409 || serverHoldsTheRow(*sent.failure, record))
        co_return sent;
    sent.answered.operation = QStringLiteral("update");
    const std::optional<PushRequest> update = pass.member.requestFor(sent.answered, Json::object());
    if (!update)
        co_return sent;
    AppLogger::i(QStringLiteral("Sync: the server already has %1 %2; its values follow as an update")
                     .arg(pass.member.entityType, record.entityId));
    sent.failure.reset();
    sent.path = update->path;
    try {
        sent.response = co_await sendWithin(pass.http, pass.run, *update);
    } catch (const HttpException& error) {
        sent.failure = error;
    }
    co_return sent;
}

// A record the server refused: the member settles it itself (its rows may change, so the rows ahead are read
// again), or it is set aside as a conflict.
QCoro::Task<> settleOrSetAside(PushPass& pass, const PendingSync& record, const HttpException& failure, Json stored)
{
    bool isSettled = false;
    if (pass.member.settleConflict) {
        const PendingSync copy = record;
        Json answer = conflictBody(failure);
        isSettled = co_await pass.member.settleConflict(copy, std::move(answer));
    }
    if (isSettled) {
        pass.done.append(Bookkeeping {record.id, record.entityId, false, std::nullopt, std::nullopt});
        pass.aheadUntil = 0;
        pass.recordAhead.reset();
        co_await dropNextRows(pass);
        co_return;
    }
    AppLogger::w(QStringLiteral("Sync: %1 %2 set aside as a conflict").arg(pass.member.entityType, record.operation),
                 failure);
    if (statusOf(failure) == 404)
        pass.run.refusedAsMissing.append({pass.member.entityType, record.entityId});
    setAside(pass, record, std::move(stored), conflictBody(failure));
}

// A record the server did not take: the member stops on a time-out or a failure of its stop kinds; a create the
// server already held counts as sent; a refusal is settled by the member or set aside as a conflict; anything
// else stays queued, with the later records of its row.
QCoro::Task<Outcome>
handleFailure(PushPass& pass, const PendingSync& record, SentRecord sent, Json stored, std::optional<Json> sentRow)
{
    const PushMember& member = pass.member;
    const QString& entityType = member.entityType;
    const HttpException& failure = *sent.failure;
    if (!member.traceName.isEmpty()) {
        const std::optional<int> status = failure.statusCode();
        AppLogger::d(QStringLiteral("%1: failure kind %2, status %3: %4")
                         .arg(member.traceName)
                         .arg(int(failure.kind()))
                         .arg(status ? QString::number(*status) : QStringLiteral("null"), failure.message()));
    }
    // A server that does not answer in time ends the run: every later request would wait as long.
    if (failure.kind() == HttpFailureKind::ReceiveTimeout) {
        pass.run.timedOut = true;
        pass.run.pushStopped = true;
        AppLogger::w(QStringLiteral("Sync: %1 push timed out; the run ends").arg(entityType), failure);
        co_return Outcome::Stopped;
    }
    if (member.stopKinds.contains(failure.kind())) {
        pass.run.pushStopped = true;
        AppLogger::w(QStringLiteral("Sync: %1 push stopped").arg(entityType), failure);
        co_return Outcome::Stopped;
    }
    if (sent.answered.operation == createOperation && serverHoldsTheRow(failure, sent.answered)) {
        AppLogger::i(QStringLiteral("Sync: the server already had %1 %2").arg(entityType, record.entityId));
        // The earlier send stored the create without what follows it: its copy is in the answer.
        const Json& answer = failure.response()->body;
        const auto existing = answer.find("existing");
        Json held = existing != answer.end() && existing->is_object() ? *existing : answer;
        co_await reassertMissing(pass.syncDao, pass.http, pass.run, member, record, std::move(held));
        if (!member.traceName.isEmpty())
            AppLogger::d(QStringLiteral("%1: Successfully pushed %2").arg(member.traceName, record.entityId));
        pass.done.append(Bookkeeping {record.id, record.entityId, true, std::nullopt, std::move(sentRow)});
        co_return Outcome::Handled;
    }
    const SentRequest request {sent.answered.operation, sent.answered.entityId, sent.path};
    switch (pushRefusalOf(failure, request, member.dropsRecord)) {
    case PushRefusal::SetAside:
        co_await settleOrSetAside(pass, record, failure, std::move(stored));
        co_return Outcome::Handled;
    case PushRefusal::EndsRun:
        // The session or the access refused: every later request would be refused alike. What was sent is written
        // down, the rest waits, and the run ends on this failure.
        pass.run.pushStopped = true;
        AppLogger::w(
            QStringLiteral("Sync: session or access refused at %1 %2; the run ends").arg(entityType, record.operation),
            failure);
        throw HttpException(failure);
    case PushRefusal::StaysQueued:
        break;
    }
    if (isRedirect(failure))
        noteUnconfirmed(pass.run, QStringLiteral("the server answered with a redirect"));
    else if (const std::optional<int> status = statusOf(failure))
        noteWaiting(pass.run, WaitingRecord {entityType, recordLabel(stored), *status});
    pass.run.heldBackIds.insert(record.entityId);
    AppLogger::w(QStringLiteral("Sync: %1 %2 stays queued").arg(entityType, record.operation), failure);
    co_return Outcome::Handled;
}

// Tries one record: sets it aside when it cannot be sent, keeps it queued behind a record it needs, sends it, and
// notes what became of it.
QCoro::Task<Outcome> pushRecord(PushPass& pass, qsizetype index)
{
    const PushMember& member = pass.member;
    const PendingSync& record = pass.records.at(index);
    PreparedRecord prepared = co_await takePrepared(pass, index);
    if (prepared.unsendable) {
        AppLogger::w(QStringLiteral("Sync: setting aside a %1 record that cannot be sent: %2")
                         .arg(member.entityType, QString::fromStdString(*prepared.unsendable)));
        Json localData = prepared.stored.is_object() ? prepared.stored : Json(record.payload.toStdString());
        Json problem = Json::object();
        problem["error"] = *prepared.unsendable;
        setAside(pass, record, std::move(localData), std::move(problem));
        co_return Outcome::Handled;
    }
    if (prepared.request && !member.traceName.isEmpty())
        AppLogger::d(
            QStringLiteral("%1: Processing %2 for %3").arg(member.traceName, record.operation, record.entityId));
    if (prepared.request && isHeldBack(pass, record, prepared.body)) {
        pass.run.heldBackIds.insert(record.entityId);
        co_return Outcome::Handled;
    }
    if (prepared.request) {
        SentRecord sent = co_await sendRecord(pass, index, prepared);
        if (sent.failure)
            co_return co_await handleFailure(
                pass, record, std::move(sent), std::move(prepared.stored), std::move(prepared.sentRow));
        if (!confirmsTheRow(sent.response, sent.answered)) {
            // Kept queued, like a record the server refused: the next run sends it again.
            AppLogger::w(QStringLiteral("Sync: the answer to %1 %2 %3 (status %4) is not the row; it stays queued")
                             .arg(member.entityType, record.operation, record.entityId)
                             .arg(sent.response.statusCode));
            noteUnconfirmed(pass.run, QStringLiteral("the server's answer did not confirm a change"));
            pass.run.heldBackIds.insert(record.entityId);
            co_return Outcome::Handled;
        }
        // The answer is not read again: the created row goes to the comparison as it came.
        if (record.operation == createOperation && !member.reassertedColumns.isEmpty()) {
            Json held = std::move(sent.response.body);
            co_await reassertMissing(pass.syncDao, pass.http, pass.run, member, record, std::move(held));
        }
        if (!member.traceName.isEmpty())
            AppLogger::d(QStringLiteral("%1: Successfully pushed %2").arg(member.traceName, record.entityId));
    }
    pass.done.append(Bookkeeping {record.id, record.entityId, true, std::nullopt, std::move(prepared.sentRow)});
    co_return Outcome::Handled;
}

} // namespace

QCoro::Task<bool> runPushLoop(AppDatabase& database, HttpClient& http, SyncRun& run, const PushMember& member)
{
    PushPass pass {database, http, run, member, SyncDao(database)};
    // Only the signed-in tenant's records travel under its header; the others wait for their own.
    pass.records = co_await pass.syncDao.getPendingSyncsOfTenant(member.entityType, member.tenantSql, run.tenantId);
    if (!member.traceName.isEmpty())
        AppLogger::d(QStringLiteral("%1: Found %2 pending syncs").arg(member.traceName).arg(pass.records.size()));
    pass.sinceWritten.start();
    std::exception_ptr escaped;
    bool finished = true;
    try {
        for (qsizetype index = 0; index < pass.records.size() && finished; ++index) {
            co_await writeWhenDue(pass);
            finished = co_await pushRecord(pass, index) == Outcome::Handled;
        }
    } catch (...) {
        escaped = std::current_exception();
    }
    co_await dropNextRows(pass);
    // What was sent is written down even when the loop ends on a failure of its own (or the batch before failed).
    try {
        co_await finishWriting(pass.writing);
    } catch (...) {
        if (!escaped)
            escaped = std::current_exception();
    }
    QCoro::Task<> writingLast = writeBookkeeping(database, member, run, std::move(pass.done));
    co_await std::move(writingLast);
    // Let go on a worker: a queue of a busy day holds tens of thousands of payloads.
    auto releasing = [released = std::move(pass.records), ahead = std::move(pass.rowsAhead)]() mutable {
        released.clear();
        ahead.clear();
    };
    co_await runInWorker(std::move(releasing));
    if (escaped)
        std::rethrow_exception(escaped);
    co_return finished;
}

} // namespace ledrovo
