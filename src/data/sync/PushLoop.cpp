#include "data/sync/PushLoop.h"

#include "data/sync/PushAnswers.h"
#include "data/sync/PushFailures.h"
#include "data/sync/ReassertedColumns.h"
#include "data/sync/VersionedUpsert.h"
#include "platform/services/AppLogger.h"
#include "platform/services/WorkerTask.h"

#include <exception>
#include <utility>

namespace ledrovo::pushloop
{

namespace
{

// Hands the bookkeeping on once a batch is full or has waited long enough.
QCoro::Task<> writeWhenDue(PushPass& pass)
{
    if (pass.done.size() >= pushBookkeepingBatch
        || (!pass.done.isEmpty() && pass.sinceWritten.elapsed() >= pushBookkeepingInterval.count())) {
        co_await passOnBookkeeping(pass.database, pass.member, pass.run, pass.done, pass.writing);
        pass.sinceWritten.restart();
    }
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

} // namespace ledrovo::pushloop

namespace ledrovo
{

std::optional<PushRequest> standardRequest(const QString& basePath, const PendingSync& record, const Json& payload)
{
    const QString itemPath
        = basePath + (basePath.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + record.entityId;
    if (record.operation == pushloop::createOperation)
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

QCoro::Task<bool> runPushLoop(AppDatabase& database, HttpClient& http, SyncRun& run, const PushMember& member)
{
    using namespace pushloop;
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
