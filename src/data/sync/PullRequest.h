#pragma once

// The start of every member's pull, and the two ways its answer is read: the change feed, and
// the direct list of the member's rows.

#include "data/sync/SyncRun.h"
#include "platform/http/HttpClient.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace ledrovo
{

// A pull answered with a "current_version" below the version this book already reached on the server for the
// business, or under another name of the business's data than the one this book pulled under: the server no longer
// holds everything it handed out (it was restored or emptied, or it is another server). Its counter only grows
// otherwise, but other installations that sent their books to it again may have taken it past this book's
// version: the name tells the loss then. The run sends the book's rows again and pulls from the beginning.
class ServerLostData : public std::runtime_error
{
public:
    ServerLostData(qint64 stored, qint64 answered)
        : std::runtime_error("The server's \"current_version\" " + std::to_string(answered) + " is below the version "
                             + std::to_string(stored) + " this book reached there")
        , storedVersion(stored)
        , serverVersion(answered)
    {
    }

    struct DataIdChanged
    {
    };

    explicit ServerLostData(DataIdChanged)
        : std::runtime_error("The server names the business's data otherwise than when this book last pulled")
        , dataIdChanged(true)
    {
    }

    qint64 storedVersion = 0;
    qint64 serverVersion = 0;
    bool dataIdChanged = false;
};

// A server's "current_version" as a version: a whole number of 0 or more that fits (ServerDataError otherwise),
// and not below the version asked for (ServerLostData otherwise).
qint64 checkedVersion(const Json& value, qint64 sinceVersion);

// A server's "server_data_id", noted in the run: the first one the book hears is kept, and another one afterwards
// throws ServerLostData. What is not a short text names nothing and is passed over: the field is the server's own
// addition, which the sync does not need.
void checkDataId(const Json& value, SyncRun& run);

// The pull request: POST "/api/v1/sync/pull" with the run's device id, the entity types and the version asked from.
HttpRequest pullRequest(const SyncRun& run, const QStringList& entityTypes, qint64 sinceVersion);

// POST "/api/v1/sync/pull" with the run's device id and since_version, and notes the answer's
// "current_version" in the run; a version checkedVersion refuses fails the pull with its error. Every failure throws, a
// lost connection too: a pull that did not arrive fails the run, so the version is not moved past changes this
// installation never saw.
QCoro::Task<Json> requestPull(HttpClient& http, SyncRun& run, QStringList entityTypes);

// The entries of "changes" whose "entity_type" is one of `entityTypes`, in order. An entry without
// a text "entity_type" is skipped, or a failure when `typeRequired`.
QList<Json> changesOf(const Json& answer, const QStringList& entityTypes, bool typeRequired);

struct ServerChange
{
    QString operation {};
    Json payload {};
};

// The operation (which must be a text) and the payload of a change entry, moved out of it; none when it carries
// no payload.
std::optional<ServerChange> readChange(Json change);
// The "id" of a deleted row's payload, none without one.
std::optional<QString> deletedId(const Json& payload);

// GET `path` with "page_size" = 100 (and `query`): the answer's "items", moved out of it. A failure throws and
// fails the run. The request waits no longer than what is left of the run's wait.
QCoro::Task<QList<Json>> requestList(HttpClient& http, SyncRun& run, QString path, QUrlQuery query);

} // namespace ledrovo
