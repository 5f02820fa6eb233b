#include "data/sync/SyncedMembers.h"

#include "data/sync/RunRequest.h"
#include "platform/http/JsonObjectStream.h"
#include "platform/services/AppLogger.h"

#include <QHash>

#include <atomic>
#include <map>
#include <utility>

namespace ledrovo
{

namespace
{

// The longest text one row of a pull answer may have: a row of the book is a few kilobytes, and what is longer
// comes from no server of ours.
constexpr qsizetype maxPulledRowBytes = 8 * 1024 * 1024;

// A pull answer the stream cannot read, as the failure of the pull it is.
[[noreturn]] void throwUnreadable(const JsonStreamError& error)
{
    if (error.isTooLong)
        throw serverjson::ServerDataError("A row of the pull answer is longer than "
                                          + std::to_string(maxPulledRowBytes / (1024 * 1024)) + " MB");
    throw serverjson::ServerDataError("The pull answer must be a JSON object");
}

// The members' rows of one piece of an answer, picked on a worker.
struct PieceRows
{
    QList<QList<Json>> shares {};
    std::optional<Json> version {};
    std::optional<Json> dataId {};
    qsizetype rows = 0;
    // The answer's text the piece was.
    qsizetype bytes = 0;
    // Values of the answer the piece completed, picked or not: what shows the answer moving on.
    qsizetype values = 0;
};

// One group's pull as its answers arrive: the reading of the current answer, and each member's share on its way to
// the database, in the group's order.
struct StreamedPull
{
    StreamedPull(const PullGroup& pullGroup, SyncRun& syncRun)
        : group(pullGroup)
        , run(syncRun)
    {
        for (qsizetype index = 0; index < group.members.size(); ++index) {
            const SyncedMember& member = group.members.at(index);
            memberOfType.insert(member.entityType, index);
            if (!member.snapshotKey.empty())
                memberOfKey.emplace(member.snapshotKey, index);
        }
    }

    // A new answer, to the pull asked from `sinceVersion`.
    void startAnswer(qint64 sinceVersion)
    {
        since = sinceVersion;
        reader = std::make_unique<JsonObjectStream>(maxPulledRowBytes);
        version.reset();
        rows = 0;
        shares = QList<QList<Json>>(group.members.size());
        waiting = 0;
        waitingBytes = 0;
    }

    // The rows of a piece's values, for each member (worker side: reads nothing that changes while it runs).
    PieceRows pick(std::vector<JsonStreamValue> values) const
    {
        PieceRows picked;
        picked.shares.resize(group.members.size());
        picked.values = qsizetype(values.size());
        for (JsonStreamValue& value : values) {
            if (value.key == "current_version") {
                picked.version = std::move(value.value);
                continue;
            }
            if (value.key == "server_data_id") {
                picked.dataId = std::move(value.value);
                continue;
            }
            const auto snapshot = memberOfKey.find(value.key);
            const bool isRead = group.snapshot ? snapshot != memberOfKey.end() : value.key == "changes";
            if (!isRead)
                continue;
            if (!value.isElement) {
                // Not a list: null counts as empty, anything else fails as a whole answer would.
                Json member = Json::object();
                member[value.key] = std::move(value.value);
                serverjson::listOf(member, value.key.c_str());
                continue;
            }
            if (group.snapshot) {
                Json change = Json::object();
                change["operation"] = "update";
                change["payload"] = std::move(value.value);
                picked.shares[snapshot->second].append(std::move(change));
                ++picked.rows;
                continue;
            }
            serverjson::requireObject(value.value, "A change entry");
            const auto type = value.value.find("entity_type");
            if (type == value.value.end() || !type->is_string()) {
                if (group.typeRequired)
                    throw serverjson::ServerDataError("A change entry has no \"entity_type\"");
                continue;
            }
            const auto member = memberOfType.constFind(fromUtf8(type->get<std::string>()));
            if (member == memberOfType.cend())
                continue;
            picked.shares[*member].append(std::move(value.value));
            ++picked.rows;
        }
        return picked;
    }

    // Hands the members what has gathered, in the group's order (parents first), each share with its part of the
    // text it came as. What gathers meanwhile waits for the next hand-on.
    QCoro::Task<> passOn()
    {
        QList<QList<Json>> handed = std::exchange(shares, QList<QList<Json>>(group.members.size()));
        const qsizetype rowsHanded = std::exchange(waiting, 0);
        const qsizetype bytesHanded = std::exchange(waitingBytes, 0);
        for (qsizetype index = 0; index < handed.size(); ++index) {
            if (handed[index].isEmpty())
                continue;
            QList<Json> share = std::move(handed[index]);
            handed[index] = QList<Json>();
            const qsizetype bytes = rowsHanded > 0 ? qsizetype(double(bytesHanded) * share.size() / rowsHanded) : 0;
            QCoro::Task<> taking = sinks[size_t(index)]->take(std::move(share), bytes);
            co_await std::move(taking);
        }
    }

    // Starts handing on what has gathered once the hand-on before is done: its rows are read and written while the
    // answer's next pieces are read. One hand-on at a time keeps the members' order and the memory bounded.
    QCoro::Task<> startPassingOn()
    {
        QCoro::Task<> before = finishWriting(passing);
        co_await std::move(before);
        passing.emplace(passOn());
    }

    // Hands on what has gathered once the hand-on under way is done, and waits for both.
    QCoro::Task<> passOnAll()
    {
        QCoro::Task<> before = finishWriting(passing);
        co_await std::move(before);
        QCoro::Task<> last = passOn();
        co_await std::move(last);
    }

    // The pull failed: waits for the hand-on under way whatever becomes of it, so that nothing reads the pull after.
    QCoro::Task<> settlePassing()
    {
        try {
            QCoro::Task<> before = finishWriting(passing);
            co_await std::move(before);
        } catch (const std::exception& error) {
            AppLogger::w(QStringLiteral("Sync: rows of a failed pull were not handed on"), error);
        } catch (...) {
            AppLogger::w(QStringLiteral("Sync: rows of a failed pull were not handed on"));
        }
    }

    const PullGroup& group;
    SyncRun& run;
    QHash<QString, qsizetype> memberOfType {};
    std::map<std::string, qsizetype> memberOfKey {};
    std::vector<std::unique_ptr<PulledChanges>> sinks {};

    // The current answer.
    qint64 since = 0;
    std::unique_ptr<JsonObjectStream> reader {};
    std::optional<qint64> version {};
    qint64 rows = 0;
    QList<QList<Json>> shares {};
    qsizetype waiting = 0;
    qsizetype waitingBytes = 0;
    // The rows gathered before, on their way to the members (startPassingOn).
    std::optional<QCoro::Task<>> passing {};
};

// One piece of the answer: read and picked on a worker, then handed to the members once a page has gathered, while
// the next pieces are read. A piece that completes nothing while the run's wait has run out ends the pull: a server
// that trickles, or sends what is no row, is not waited for for ever.
QCoro::Task<> takePiece(std::shared_ptr<StreamedPull> pull, QByteArray piece)
{
    auto picking = [pull, piece = std::move(piece)]() {
        std::vector<JsonStreamValue> values;
        try {
            pull->reader->read(piece, values);
        } catch (const JsonStreamError& error) {
            throwUnreadable(error);
        }
        PieceRows picked = pull->pick(std::move(values));
        picked.bytes = piece.size();
        return picked;
    };
    PieceRows picked = co_await runInWorker(std::move(picking));
    if (picked.dataId)
        checkDataId(*picked.dataId, pull->run);
    if (picked.version)
        pull->version = checkedVersion(*picked.version, pull->since);
    if (picked.values > 0)
        pull->run.noteAnswer();
    else if (pull->run.isOverdue())
        throw std::runtime_error("the server did not answer in time");
    // What gathered is handed on once rows follow it: the answer's last rows are handed on when it ends, with its
    // progress after them (pullGroup).
    if (picked.rows > 0 && pull->waiting >= upsertPageSize)
        co_await pull->startPassingOn();
    for (qsizetype index = 0; index < picked.shares.size(); ++index) {
        for (Json& row : picked.shares[index])
            pull->shares[index].append(std::move(row));
    }
    pull->rows += picked.rows;
    pull->waiting += picked.rows;
    pull->waitingBytes += picked.bytes;
}

// One pull request of the group, its answer applied as it arrives: when this ends, its rows are on their way to the
// database but for those gathered since the last page (StreamedPull::passOn).
QCoro::Task<> readAnswer(HttpClient& http, std::shared_ptr<StreamedPull> pull, qint64 sinceVersion)
{
    pull->startAnswer(sinceVersion);
    HttpRequest request = pullRequest(pull->run, pull->group.entityTypes, sinceVersion);
    request.readBody = [pull](QByteArray piece) { return takePiece(pull, std::move(piece)); };
    co_await sendInRun(http, pull->run, std::move(request));
    try {
        pull->reader->finish();
    } catch (const JsonStreamError& error) {
        throwUnreadable(error);
    }
}

// The group's progress up to `version`, written in the batch of the answer's last page, after it. No batch is written
// after one that failed, and the flag keeps a failure of any page before it from going unseen besides.
PageNote progressNote(AppDatabase& database,
                      std::shared_ptr<std::atomic<bool>> failedWrites,
                      QString name,
                      qint64 version,
                      QString tenantId)
{
    return [sync = SyncDao(database), failedWrites, name, version, tenantId](sql::Executor& executor) {
        if (!failedWrites->load())
            sync.setPullProgress(executor, name, version, tenantId);
    };
}

} // namespace

QCoro::Task<> pullGroup(AppDatabase& database, HttpClient& http, SyncRun& run, const PullGroup& group)
{
    auto pull = std::make_shared<StreamedPull>(group, run);
    const auto failedWrites = std::make_shared<std::atomic<bool>>(false);
    const auto batch
        = std::make_shared<PageBatch>(database, run.pullBatchRows, run.pullBatchBytes, run.pullBatchesPerTransaction);
    batch->reportFailedWritesTo(failedWrites);
    for (const SyncedMember& member : group.members)
        pull->sinks.push_back(member.openChanges(database, run.tenantId, batch));
    SyncDao sync(database);
    const QString name = group.entityTypes.join(QLatin1Char(','));
    const QString tenantId = run.tenantId;
    const qint64 stored = co_await sync.getPullProgress(name, tenantId);
    qint64 since = std::max(run.sinceVersion, stored);
    std::optional<qint64> reached;
    std::exception_ptr failure;
    try {
        // The next answer is asked for as soon as the last one is read, while its batch may still be written: the
        // server builds it and it arrives meanwhile. The batches are written one after the other, in the answers'
        // order, and none after one that failed.
        for (;;) {
            co_await readAnswer(http, pull, since);
            const bool moved = pull->version && *pull->version > since;
            if (pull->version) {
                since = *pull->version;
                reached = since;
            }
            co_await pull->passOnAll();
            if (moved) {
                PageNote progress = progressNote(database, failedWrites, name, since, tenantId);
                QCoro::Task<> adding = batch->add(std::move(progress));
                co_await std::move(adding);
            }
            // A server that sends everything at once answers the next pull with nothing.
            if (!moved || pull->rows == 0)
                break;
        }
        co_await batch->written();
        for (qsizetype index = 0; index < group.members.size(); ++index) {
            co_await pull->sinks[size_t(index)]->finish();
            const SyncedMember& member = group.members.at(index);
            if (member.pullList)
                co_await member.pullList(database, http, run);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // What was read before the failure counts: the rows gathered are written, and the progress of the answers
        // read whole with them, unless a batch failed; the next run goes on from there.
        co_await pull->settlePassing();
        co_await batch->settle();
        std::rethrow_exception(failure);
    }
    // Each pull saw everything up to its own answer's version; only the lowest of them was seen by every member,
    // so that is the version the run may store.
    if (reached)
        run.currentVersion = run.currentVersion ? std::min(*run.currentVersion, *reached) : *reached;
}

} // namespace ledrovo
