/*
 * Builds the requests of a pull and checks their answers before any row is read from them.
 * requestPull notes the server's data id and version in the run, which the pulls of one run share,
 * and returns the body; changesOf then picks the entries of given types, and readChange splits one
 * into operation and payload. requestList fetches a plain list instead, and checks neither version
 * nor data id.
 */
#include "data/sync/PullRequest.h"

#include "data/sync/RunRequest.h"
#include "data/sync/ServerJson.h"
#include "platform/services/WorkerTask.h"

#include <cstdint>
#include <limits>

namespace ledrovo
{

// The order of the tests matters: a text stops at the type test, before it is read as a number,
// and -1 passes that test but not the next. With sinceVersion 40, an answer of 40 is accepted and
// 39 throws ServerLostData.
qint64 checkedVersion(const Json& value, qint64 sinceVersion)
{
    // A number above what a signed 64-bit integer holds would be stored wrapped (2^64 - 1 as -1), and a
    // fraction or a text is no version at all.
    const bool fits = value.is_number_unsigned()
        ? value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max())
        : value.is_number_integer();
    if (!fits || value.get<qint64>() < 0)
        throw serverjson::ServerDataError("The server's \"current_version\" is not a whole number of 0 or more");
    const qint64 version = value.get<qint64>();
    // The server's counter only grows: an answer below the version asked for comes from a server that lost what
    // it held (or from another server), and cannot hold the changes after it.
    if (version < sinceVersion)
        throw ServerLostData(sinceVersion, version);
    return version;
}

// An id that is no text, is empty or exceeds 128 bytes is ignored, neither kept nor compared. The
// first usable one becomes the known id when the run has none, and later answers must repeat it.
// answeredDataId is set before the comparison, so it holds the new id even when this throws.
void checkDataId(const Json& value, SyncRun& run)
{
    constexpr std::size_t longestDataId = 128;
    if (!value.is_string() || value.get_ref<const std::string&>().empty()
        || value.get_ref<const std::string&>().size() > longestDataId)
        return;
    const QString dataId = fromUtf8(value.get<std::string>());
    run.answeredDataId = dataId;
    if (run.knownDataId.isEmpty())
        run.knownDataId = dataId;
    else if (dataId != run.knownDataId)
        throw ServerLostData(ServerLostData::DataIdChanged {});
}

HttpRequest pullRequest(const SyncRun& run, const QStringList& entityTypes, qint64 sinceVersion)
{
    Json body = Json::object();
    body["device_id"] = toUtf8(run.deviceId);
    Json types = Json::array();
    for (const QString& type : entityTypes)
        types.push_back(toUtf8(type));
    body["entity_types"] = std::move(types);
    body["since_version"] = sinceVersion;

    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/api/v1/sync/pull");
    request.body = std::move(body);
    return request;
}

// The data id is checked before the version, so a server that changed both is reported by its id.
// A missing or null version leaves run.currentVersion as it was; answers of 120 and then 115 leave
// 115.
QCoro::Task<Json> requestPull(HttpClient& http, SyncRun& run, QStringList entityTypes)
{
    HttpRequest request = pullRequest(run, entityTypes, run.sinceVersion);
    HttpResponse response = co_await sendInRun(http, run, std::move(request));
    const Json& answer = serverjson::requireObject(response.body, "The pull answer");
    const auto dataId = answer.find("server_data_id");
    if (dataId != answer.end())
        checkDataId(*dataId, run);
    const auto current = answer.find("current_version");
    if (current != answer.end() && !current->is_null()) {
        const qint64 version = checkedVersion(*current, run.sinceVersion);
        // Each pull saw everything up to its own answer's version; only the lowest of them was seen
        // by every member, so that is the version the run may store.
        run.currentVersion = run.currentVersion ? std::min(*run.currentVersion, version) : version;
    }
    co_return std::move(response.body);
}

namespace
{

// Whether changesOf picks the entry.
bool isPicked(const Json& change, const QStringList& entityTypes, bool typeRequired)
{
    // typeRequired decides only about an entry without a text type: it throws, or the entry is
    // passed over. A type not asked for is passed over either way.
    serverjson::requireObject(change, "A change entry");
    const auto type = change.find("entity_type");
    if (type == change.end() || !type->is_string()) {
        if (typeRequired)
            throw serverjson::ServerDataError("A change entry has no \"entity_type\"");
        return false;
    }
    return entityTypes.contains(fromUtf8(type->get<std::string>()));
}

} // namespace

// Picked entries are copied in the answer's order and the answer stays whole, so it can be
// searched again for other types.
QList<Json> changesOf(const Json& answer, const QStringList& entityTypes, bool typeRequired)
{
    QList<Json> picked;
    for (const Json& change : serverjson::listOf(answer, "changes")) {
        if (isPicked(change, entityTypes, typeRequired))
            picked.append(change);
    }
    return picked;
}

// The operation is checked first: an entry without one throws even when its payload is null, while
// a missing payload alone gives none.
std::optional<ServerChange> readChange(Json change)
{
    const auto operation = change.find("operation");
    if (operation == change.end() || !operation->is_string())
        throw serverjson::ServerDataError("A change entry has no \"operation\"");
    const auto payload = change.find("payload");
    if (payload == change.end() || payload->is_null())
        return std::nullopt;
    serverjson::requireObject(*payload, "A change payload");
    return ServerChange {fromUtf8(operation->get<std::string>()), std::move(*payload)};
}

// An id that is a number counts as none; it is not converted.
std::optional<QString> deletedId(const Json& payload)
{
    const auto id = payload.find("id");
    if (id == payload.end() || !id->is_string())
        return std::nullopt;
    return fromUtf8(id->get<std::string>());
}

QCoro::Task<QList<Json>> requestList(HttpClient& http, SyncRun& run, QString path, QUrlQuery query)
{
    query.addQueryItem(QStringLiteral("page_size"), QStringLiteral("100"));
    HttpRequest request;
    request.path = std::move(path);
    request.query = std::move(query);
    HttpResponse response = co_await sendInRun(http, run, std::move(request));
    serverjson::requireObject(response.body, "The list answer");
    // Called for its check alone. The list is looked up again below in the body itself, which can
    // be changed, so that each item is moved out rather than copied.
    serverjson::listOf(response.body, "items");
    QList<Json> items;
    const auto found = response.body.find("items");
    if (found == response.body.end() || found->is_null())
        co_return items;
    items.reserve(qsizetype(found->size()));
    for (Json& item : *found)
        items.append(std::move(item));
    co_return items;
}

} // namespace ledrovo
