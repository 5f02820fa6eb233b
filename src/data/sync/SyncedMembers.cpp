#include "data/sync/SyncedMembers.h"

#include "data/sync/RunRequest.h"
#include "data/sync/StreamedPull.h"
#include "platform/http/JsonObjectStream.h"
#include "platform/services/AppLogger.h"

#include <atomic>

namespace ledrovo
{

namespace
{

// A pull answer the stream cannot read, as the failure of the pull it is.
[[noreturn]] void throwUnreadable(const JsonStreamError& error)
{
    if (error.isTooLong)
        throw serverjson::ServerDataError("A row of the pull answer is longer than "
                                          + std::to_string(maxPulledRowBytes / (1024 * 1024)) + " MB");
    throw serverjson::ServerDataError("The pull answer must be a JSON object");
}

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
    pull->batch = batch;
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
        // The next answer is asked for as soon as the last one is read, while its rows may still be handed on and
        // written: the server builds it and it arrives meanwhile. The rows are written in the answers' order, each
        // answer's progress after its rows, and none after a batch that failed.
        for (;;) {
            co_await readAnswer(http, pull, since);
            const bool moved = pull->version && *pull->version > since;
            if (pull->version) {
                since = *pull->version;
                reached = since;
            }
            std::optional<PageNote> progress;
            if (moved)
                progress = progressNote(database, failedWrites, name, since, tenantId);
            QCoro::Task<> handing = pull->startPassingOn(std::move(progress));
            co_await std::move(handing);
            // A server that sends everything at once answers the next pull with nothing.
            if (!moved || pull->rows == 0)
                break;
        }
        co_await pull->passed();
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
