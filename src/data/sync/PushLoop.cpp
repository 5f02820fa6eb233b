#include "data/sync/PushLoop.h"

#include "core/utils/AppLogger.h"
#include "data/database/AppDatabase.h"
#include "data/database/dao/SyncDao.h"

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
    wrapped["unreadable_body"] = response.rawBody.left(4096).toStdString();
    return wrapped;
}

bool isEmptyBody(const HttpException& failure)
{
    return !failure.response() || failure.response()->rawBody.trimmed().isEmpty();
}

QCoro::Task<std::optional<QString>> tenantOf(AppDatabase& database, QString tenantSql, PendingSync record)
{
    sql::SqlValues arguments {record.entityId};
    const QList<sql::SqlRow> rows = co_await database.customSelect(tenantSql, arguments);
    if (!rows.isEmpty()) {
        const sql::SqlValue& value = rows.first().value(QStringLiteral("tenant_id"));
        if (!sql::isNull(value))
            co_return rows.first().read<QString>(QStringLiteral("tenant_id"));
    }
    // A row that is gone may still name its tenant in the payload.
    const Json payload = Json::parse(record.payload.toStdString(), nullptr, false);
    if (payload.is_object() && payload.contains("tenant_id") && payload["tenant_id"].is_string())
        co_return fromUtf8(payload["tenant_id"].get<std::string>());
    co_return std::nullopt;
}

} // namespace

QString tenantOfRowSql(const QString& table)
{
    return QStringLiteral("SELECT tenant_id FROM %1 WHERE id = ?").arg(table);
}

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

QCoro::Task<bool> runPushLoop(AppDatabase& database, HttpClient& http, SyncRun& run, const PushMember& member)
{
    SyncDao syncDao(database);
    const QString entityType = member.entityType;
    const QList<PendingSync> queued = co_await syncDao.getPendingSyncsForEntity(entityType);

    // Only the signed-in tenant's records travel under its header; the others wait for their own.
    QList<PendingSync> records;
    for (const PendingSync& record : queued) {
        const QString tenantSql = member.tenantSql;
        const std::optional<QString> tenant = co_await tenantOf(database, tenantSql, record);
        if (tenant && *tenant == run.tenantId)
            records.append(record);
    }

    if (!member.traceName.isEmpty())
        AppLogger::d(QStringLiteral("%1: Found %2 pending syncs").arg(member.traceName).arg(records.size()));
    for (qsizetype index = 0; index < records.size(); ++index) {
        const PendingSync& record = records.at(index);
        const QString entityId = record.entityId;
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
        if (!unsendable && member.completePayload) {
            const PendingSync copy = record;
            Json payload = std::move(prepared);
            prepared = co_await member.completePayload(copy, std::move(payload));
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
            co_await syncDao.addSyncConflict(entityId, entityType, std::move(localData), std::move(problem));
            co_await syncDao.removePendingSync(record.id);
            continue;
        }

        if (request && !member.traceName.isEmpty())
            AppLogger::d(QStringLiteral("%1: Processing %2 for %3").arg(member.traceName, record.operation, entityId));
        if (request) {
            std::optional<HttpException> failure;
            try {
                HttpRequest call;
                call.method = request->method;
                call.path = request->path;
                call.body = request->body;
                co_await http.send(std::move(call));
            } catch (const HttpException& error) {
                failure = error;
            }
            if (failure) {
                if (!member.traceName.isEmpty()) {
                    const std::optional<int> status = failure->statusCode();
                    AppLogger::d(
                        QStringLiteral("%1: failure kind %2, status %3: %4")
                            .arg(member.traceName)
                            .arg(int(failure->kind()))
                            .arg(status ? QString::number(*status) : QStringLiteral("null"), failure->message()));
                }
                if (member.stopKinds.contains(failure->kind())) {
                    run.pushStopped = true;
                    run.waitingCount += records.size() - index;
                    AppLogger::w(QStringLiteral("Sync: %1 push stopped").arg(entityType), *failure);
                    co_return false;
                }
                if (member.dropsRecord && member.dropsRecord(*failure)) {
                    bool isSettled = false;
                    if (member.settleConflict) {
                        const PendingSync copy = record;
                        Json answer = conflictBody(*failure);
                        isSettled = co_await member.settleConflict(copy, std::move(answer));
                    }
                    const bool keepsConflict = !isSettled
                        && (member.conflictRecording == ConflictRecording::Always
                            || (member.conflictRecording == ConflictRecording::WhenBodyIsObject
                                && !isEmptyBody(*failure)));
                    if (keepsConflict) {
                        Json serverData = conflictBody(*failure);
                        Json localData = stored;
                        co_await syncDao.addSyncConflict(
                            entityId, entityType, std::move(localData), std::move(serverData));
                    }
                    co_await syncDao.removePendingSync(record.id);
                    continue;
                }
                run.waitingCount += 1;
                AppLogger::w(QStringLiteral("Sync: %1 %2 stays queued").arg(entityType, record.operation), *failure);
                continue;
            }
        }
        if (request && !member.traceName.isEmpty())
            AppLogger::d(QStringLiteral("%1: Successfully pushed %2").arg(member.traceName, entityId));
        co_await syncDao.removePendingSync(record.id);
        if (member.markSynced)
            co_await member.markSynced(entityId);
    }
    co_return true;
}

} // namespace ledrovo
