#include "data/sync/PushAnswers.h"

namespace ledrovo::pushloop
{

namespace
{

// The records an answer kept queued that the sync screen names; the rest are counted.
constexpr qsizetype namedWaitingRecords = 5;

} // namespace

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

} // namespace ledrovo::pushloop
