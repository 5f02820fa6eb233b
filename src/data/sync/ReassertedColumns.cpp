#include "data/sync/ReassertedColumns.h"

#include "data/sync/PushAnswers.h"
#include "data/sync/RunRequest.h"
#include "platform/services/AppLogger.h"

namespace ledrovo::pushloop
{

namespace
{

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

} // namespace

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

} // namespace ledrovo::pushloop
