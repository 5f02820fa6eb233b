#pragma once

// The upsert by version of the change-feed members: a server row is inserted when the id is new
// here and overwrites the local row only when its version is higher. An overwrite writes only the
// columns the server's object names: a value it leaves out (a stock quantity, a paid amount, a link)
// stays as it is here, rather than turning into a default. Rows of another tenant are never written:
// not from an answer that names another tenant, and not over a local row that belongs to one (that row
// is kept as a conflict, as is a row whose values do not fit their columns).

#include "data/database/AppDatabase.h"
#include "data/database/IdentifyingForms.h"
#include "data/sync/PullRefusal.h"
#include "data/sync/PullRequest.h"
#include "data/sync/ServerJson.h"
#include "data/sync/UpsertLookups.h"
#include "data/sync/WireRow.h"
#include "platform/services/Clock.h"
#include "platform/services/WorkerTask.h"
#include "platform/sql/CheckedWrites.h"
#include "platform/text/IdentifyingText.h"

#include <QCoro/QCoroTask>
#include <QHash>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ledrovo
{

enum class UpsertOutcome
{
    Inserted,
    Updated,
    Kept,
    // The local row has a change the server has not taken yet: it stays, and goes out with the next push.
    KeptLocalChange,
    // The server's object names another tenant: not ours to write, nothing recorded.
    OtherTenant,
    // Kept as a sync conflict (PullRefusal.h): the id is another business's here, or a value does not fit.
    Refused,
    // A child whose parent is not in the book yet: kept whole until it comes (WaitingRows.h).
    WaitsForParent,
};

// The tenant of a stored row; none: the row has no tenant of its own.
template <typename R>
using LocalTenant = std::function<std::optional<QString>(const R&)>;

// For a table whose rows carry their tenant in tenant_id.
template <typename R>
LocalTenant<R> ownTenant()
{
    return [](const R& local) { return std::optional<QString>(local.tenantId); };
}

// The statements a page writes its rows' lines with, one set for each table of lines: every line of the page is
// written through the same few texts, each prepared once.
class LineStatements
{
public:
    // `table` outlives the page (a table of lines is described once).
    sql::CheckedWrites& of(const sql::TableInfo& table)
    {
        for (const auto& [described, writes] : _writes) {
            if (described == &table)
                return *writes;
        }
        _writes.emplace_back(&table, std::make_unique<sql::CheckedWrites>(table));
        return *_writes.back().second;
    }

private:
    std::vector<std::pair<const sql::TableInfo*, std::unique_ptr<sql::CheckedWrites>>> _writes {};
};

// One line of a pulled row as it is written: its values in column order, checked for an insert; why they do not fit
// their columns; the rows it names. `repeated`: the row's list named its id before.
struct PulledLine
{
    QString id {};
    sql::CheckedValues values {};
    std::optional<QString> misfit {};
    QList<TenantReference> references {};
    bool repeated = false;
};

// The child lines a server row brings (an invoice's), read and ready: why they keep the row out (a line held
// under another parent here, one naming another business's rows, one that does not fit), and their write under
// the row.
struct PulledLines
{
    std::function<std::optional<QString>(sql::Executor& executor, UpsertLookups& lookups, const QString& tenantId)>
        refusal {};
    // Writes the lines once the refusal let them in, their money held at the unit of the row's currency (of
    // `decimals`): a line whose id the book does not hold (as `lookups` knows) is inserted, one it holds takes the
    // line's values.
    std::function<void(sql::Executor& executor, int decimals, UpsertLookups& lookups, LineStatements& statements)>
        write {};
    // The lines' table (an SQL name of the program's own) and the column of their parent, and the lines in the
    // server's order: what the refusal asks of the book, for a page that reads it for all its rows at once.
    QString table {};
    QString parentColumn {};
    std::shared_ptr<const std::vector<PulledLine>> lines {};
};

// What a table's own check of a server row found (SyncedTable::check): why the row is kept out, or the whole row as
// it is inserted once the check completed what the server's object left out; neither when it goes in as read.
template <typename R>
struct PulledCheck
{
    std::optional<QString> refusal {};
    std::optional<typename R::Companion> completedRow {};
};

// One server row ready to write: the whole row as a new row is inserted, the columns that overwrite a
// stored row (those the server named), its id, tenant and version, the server's object it came from and
// the rows it names.
template <typename R>
struct ServerRow
{
    typename R::Companion row {};
    typename R::Companion overwrite {};
    QString id {};
    QString tenantId {};
    qint64 version = 1;
    Json source {};
    QList<TenantReference> references {};
    QList<UniqueValue> uniqueValues {};
    // The id of the row's parent (a payment's debt), for a table that has one.
    std::optional<QString> parentId {};
    std::shared_ptr<const PulledLines> lines {};
};

// `row` is the whole row the server's object gives (its id included); `kept` the columns the member
// reads under keys of other names.
template <typename R>
ServerRow<R> serverRowOf(
    const typename R::Companion& row, const Json& serverRow, QString id, QString tenantId, const QStringList& kept = {})
{
    ServerRow<R> result {row, row, std::move(id), std::move(tenantId), serverjson::versionOf(serverRow), serverRow};
    wire::leaveOutMissing(result.overwrite, serverRow, kept);
    return result;
}

// The upsert by version of one server row inside the caller's transaction, given the stored row with its
// id. A row whose stored copy belongs to another tenant, that names a row of another business, or that does
// not fit its columns, is refused and kept as a conflict in the same transaction. `writes` writes the rows of
// `table` (a page shares one). `serverCopyWins`: the server's copy overwrites the stored row whatever the
// versions say (still not over a change waiting here).
template <typename R>
UpsertOutcome writeServerRow(sql::Executor& executor,
                             const sql::Table<R>& table,
                             sql::CheckedWrites& writes,
                             const QString& entityType,
                             const QString& tenantId,
                             const ServerRow<R>& server,
                             const std::optional<R>& local,
                             const LocalTenant<R>& localTenant,
                             UpsertLookups& lookups,
                             bool serverCopyWins = false)
{
    if (server.tenantId != tenantId)
        return UpsertOutcome::OtherTenant;
    const auto refuse = [&](const QString& reason) {
        recordPullRefusal(executor, PullRefusal {entityType, server.id, reason}, server.source);
        return UpsertOutcome::Refused;
    };
    if (!local) {
        if (const std::optional<QString> foreign = foreignReference(executor, lookups, server.references, tenantId))
            return refuse(*foreign);
        // Checked once: the write that follows takes the check's word.
        const sql::CheckedValues values = sql::checkedValues(table, server.row, true);
        if (const std::optional<QString> misfit = misfitOf(table, values.reports))
            return refuse(*misfit);
        if (const std::optional<QString> clash
            = lookups.uniqueClash(executor, table.tableName(), server.uniqueValues, tenantId, server.id))
            return refuse(*clash);
        writes.insert(executor, values);
        return UpsertOutcome::Inserted;
    }
    const std::optional<QString> owner = localTenant ? localTenant(*local) : std::nullopt;
    if (owner && *owner != tenantId)
        return refuse(QStringLiteral("the id belongs to another business in this book"));
    if (!serverCopyWins && local->version >= server.version)
        return UpsertOutcome::Kept;
    if (lookups.hasLocalChange(executor, entityType, server.id))
        return UpsertOutcome::KeptLocalChange;
    if (const std::optional<QString> foreign = foreignReference(executor, lookups, server.references, tenantId))
        return refuse(*foreign);
    if (const std::optional<QString> clash
        = lookups.uniqueClash(executor, table.tableName(), server.uniqueValues, tenantId, server.id))
        return refuse(*clash);
    const sql::CheckedValues values = sql::checkedValues(table, server.overwrite, false);
    if (const std::optional<QString> misfit = misfitOf(table, values.reports))
        return refuse(*misfit);
    writes.update(executor, values, sql::where(QStringLiteral("id = ?"), server.id));
    return UpsertOutcome::Updated;
}

// The same in a database transaction of its own.
template <typename R>
QCoro::Task<UpsertOutcome> upsertByVersion(AppDatabase& database,
                                           sql::Table<R> table,
                                           QString entityType,
                                           QString tenantId,
                                           ServerRow<R> server,
                                           LocalTenant<R> localTenant)
{
    if (server.tenantId != tenantId)
        co_return UpsertOutcome::OtherTenant;
    auto write = [table, entityType, tenantId, server, localTenant](sql::Executor& executor) {
        const std::optional<R> local
            = executor.getSingleOrNull(sql::select(table).where(QStringLiteral("id = ?"), server.id));
        sql::CheckedWrites writes(table);
        BookLookups lookups;
        return writeServerRow(executor, table, writes, entityType, tenantId, server, local, localTenant, lookups);
    };
    co_return co_await database.transaction(std::move(write));
}

// The same for a table whose rows carry their tenant in tenant_id.
template <typename R>
QCoro::Task<UpsertOutcome>
upsertByVersion(AppDatabase& database, sql::Table<R> table, QString entityType, QString tenantId, ServerRow<R> server)
{
    const LocalTenant<R> localTenant = ownTenant<R>();
    co_return co_await upsertByVersion(database, table, entityType, tenantId, server, localTenant);
}

// Rows of a pulled page: read into rows on a worker together, and what they ask of the book read together (PulledPage).
inline constexpr qsizetype upsertPageSize = 1000;

// Turns a page of server payloads into rows on a worker thread: a page of hundreds takes longer than a frame.
// Each payload is handed to `read` to keep, not copied. `read` must be safe on any thread.
// The page is filled where it lies, behind a pointer, and the worker runs a plain function: one worker call serves
// every table's rows, rather than one compiled for each.
template <typename R>
QCoro::Task<QList<ServerRow<R>>> readPageInWorker(QList<Json> payloads, std::function<ServerRow<R>(Json payload)> read)
{
    const auto page = std::make_shared<QList<ServerRow<R>>>();
    std::function<void()> reading = [page, payloads = std::move(payloads), read = std::move(read)]() mutable {
        page->reserve(payloads.size());
        for (Json& payload : payloads)
            page->append(read(std::move(payload)));
    };
    co_await runInWorker(std::move(reading));
    co_return std::move(*page);
}

// Waits for the page being written, if one is.
inline QCoro::Task<> finishWriting(std::optional<QCoro::Task<>>& writing)
{
    if (!writing)
        co_return;
    QCoro::Task<> running = std::move(*writing);
    writing.reset();
    co_await std::move(running);
}

} // namespace ledrovo
