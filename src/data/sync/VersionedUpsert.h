#pragma once

// The upsert by version of the change-feed members: a server row is inserted when the id is new
// here and overwrites the local row only when its version is higher. An overwrite writes only the
// columns the server's object names: a value it leaves out (a stock quantity, a paid amount, a link)
// stays as it is here, rather than turning into a default. Rows of another tenant are never written:
// not from an answer that names another tenant, and not over a local row that belongs to one.

#include "data/database/AppDatabase.h"
#include "data/sync/PullRequest.h"
#include "data/sync/ServerJson.h"
#include "data/sync/WireRow.h"
#include "platform/services/Clock.h"

#include <QCoro/QCoroTask>
#include <QHash>

#include <functional>

namespace ledrovo
{

enum class UpsertOutcome
{
    Inserted,
    Updated,
    Kept,
    OtherTenant,
};

// `row` is the whole row the server's object gives (its id included), as a new row is inserted;
// `serverRow` the object itself; `kept` the columns the member reads under keys of other names.
// `localTenant` gives the tenant of a stored row (none: the row has no tenant of its own). The
// arguments are taken by reference: the caller awaits at once.
template <typename R>
QCoro::Task<UpsertOutcome> upsertByVersion(AppDatabase& database,
                                           const sql::Table<R>& table,
                                           const QString& tenantId,
                                           const QString& serverTenantId,
                                           const typename R::Companion& row,
                                           const Json& serverRow,
                                           const QString& id,
                                           qint64 serverVersion,
                                           const std::function<std::optional<QString>(const R&)>& localTenant,
                                           const QStringList& kept = {})
{
    if (serverTenantId != tenantId)
        co_return UpsertOutcome::OtherTenant;
    typename R::Companion overwrite = row;
    wire::leaveOutMissing(overwrite, serverRow, kept);
    auto write = [table, tenantId, row, overwrite, id, serverVersion, localTenant](sql::Executor& executor) {
        const std::optional<R> local = executor.getSingleOrNull(sql::select(table).where(QStringLiteral("id = ?"), id));
        if (!local) {
            executor.insert(table, row);
            return UpsertOutcome::Inserted;
        }
        const std::optional<QString> owner = localTenant ? localTenant(*local) : std::nullopt;
        if (owner && *owner != tenantId)
            return UpsertOutcome::OtherTenant;
        if (local->version >= serverVersion)
            return UpsertOutcome::Kept;
        executor.update(table, overwrite, sql::where(QStringLiteral("id = ?"), id));
        return UpsertOutcome::Updated;
    };
    co_return co_await database.transaction(std::move(write));
}

// The same for a table whose rows carry their tenant in tenant_id: a stored row of another tenant is
// left alone.
template <typename R>
QCoro::Task<UpsertOutcome> upsertByVersion(AppDatabase& database,
                                           const sql::Table<R>& table,
                                           const QString& tenantId,
                                           const QString& serverTenantId,
                                           const typename R::Companion& row,
                                           const Json& serverRow,
                                           const QString& id,
                                           qint64 serverVersion,
                                           const QStringList& kept = {})
{
    const std::function<std::optional<QString>(const R&)> ownTenant
        = [](const R& local) { return std::optional<QString>(local.tenantId); };
    co_return co_await upsertByVersion(
        database, table, tenantId, serverTenantId, row, serverRow, id, serverVersion, ownTenant, kept);
}

// One server row ready to write: the whole row as a new row is inserted, the columns that overwrite a
// stored row (those the server named), its id, tenant and version.
template <typename R>
struct ServerRow
{
    typename R::Companion row {};
    typename R::Companion overwrite {};
    QString id {};
    QString tenantId {};
    qint64 version = 1;
};

template <typename R>
ServerRow<R> serverRowOf(
    const typename R::Companion& row, const Json& serverRow, QString id, QString tenantId, const QStringList& kept = {})
{
    ServerRow<R> result {row, row, std::move(id), std::move(tenantId), serverjson::versionOf(serverRow)};
    wire::leaveOutMissing(result.overwrite, serverRow, kept);
    return result;
}

// Rows written per database transaction by a pull.
inline constexpr qsizetype upsertPageSize = 500;

// The upsert by version of a page of server rows of the signed-in tenant's, in one database
// transaction that reads the stored rows of the page in one query. Rows naming another tenant, or
// whose stored row belongs to another, are left alone.
template <typename R>
QCoro::Task<> upsertPageByVersion(AppDatabase& database,
                                  const sql::Table<R>& table,
                                  const QString& tenantId,
                                  const QList<ServerRow<R>>& page)
{
    if (page.isEmpty())
        co_return;
    auto write = [table, tenantId, page](sql::Executor& executor) {
        QStringList placeholders;
        sql::SqlValues ids;
        for (const ServerRow<R>& server : page) {
            placeholders.append(QStringLiteral("?"));
            ids.append(sql::toSql(server.id));
        }
        QHash<QString, R> stored;
        if (!ids.isEmpty()) {
            const sql::Condition byIds {QStringLiteral("id IN (%1)").arg(placeholders.join(QLatin1Char(','))), ids};
            const QList<R> rows = executor.get(sql::select(table).where(byIds));
            for (const R& local : rows)
                stored.insert(local.id, local);
        }
        for (const ServerRow<R>& server : page) {
            if (server.tenantId != tenantId)
                continue;
            const auto local = stored.constFind(server.id);
            if (local == stored.cend()) {
                executor.insert(table, server.row);
                R inserted;
                inserted.id = server.id;
                inserted.tenantId = server.tenantId;
                inserted.version = server.version;
                stored.insert(server.id, inserted);
                continue;
            }
            if (local->tenantId != tenantId || local->version >= server.version)
                continue;
            executor.update(table, server.overwrite, sql::where(QStringLiteral("id = ?"), server.id));
            stored[server.id].version = server.version;
        }
    };
    co_await database.transaction(std::move(write));
}

// Marks one row synced: is_synced true, nothing else.
template <typename R>
QCoro::Task<> markRowSynced(AppDatabase& database, const sql::Table<R>& table, QString id)
{
    typename R::Companion synced;
    synced.isSynced = true;
    const sql::Condition byId = sql::where(QStringLiteral("id = ?"), id);
    co_await database.update(table, synced, byId);
}

// Sets deleted_at on the row with the id, when the row is the tenant's; nothing else changes.
template <typename R>
QCoro::Task<> markRowDeleted(
    AppDatabase& database, const sql::Table<R>& table, const QString& tenantId, const QString& id, const QDateTime& now)
{
    typename R::Companion deleted;
    deleted.deletedAt = std::optional<QDateTime>(now);
    const sql::Condition byId = sql::where(QStringLiteral("id = ? AND tenant_id = ?"), id, tenantId);
    co_await database.update(table, deleted, byId);
}

// Applies one member's change feed in order: a "delete" marks the tenant's row with that id deleted, any
// other change goes through `upsert` with its payload.
template <typename R>
QCoro::Task<> applyChanges(AppDatabase& database,
                           const sql::Table<R>& table,
                           QString tenantId,
                           QList<Json> changes,
                           std::function<QCoro::Task<>(Json payload)> upsert)
{
    for (const Json& entry : changes) {
        const std::optional<ServerChange> change = readChange(entry);
        if (!change)
            continue;
        if (change->operation == QLatin1String("delete")) {
            const std::optional<QString> id = deletedId(change->payload);
            if (id) {
                const QDateTime now = Clock::now();
                co_await markRowDeleted(database, table, tenantId, *id, now);
            }
            continue;
        }
        co_await upsert(change->payload);
    }
}

// The same for a member whose rows carry their tenant, writing the upserts in pages (upsertPageByVersion): a
// pull of thousands of rows is a few database transactions, not one per row. `read` turns a payload
// into its row and throws what the server got wrong. A "delete" waits for the upserts before it.
template <typename R>
QCoro::Task<> applyChangesInPages(AppDatabase& database,
                                  const sql::Table<R>& table,
                                  QString tenantId,
                                  QList<Json> changes,
                                  std::function<ServerRow<R>(const Json& payload)> read)
{
    QList<ServerRow<R>> page;
    for (const Json& entry : changes) {
        const std::optional<ServerChange> change = readChange(entry);
        if (!change)
            continue;
        if (change->operation == QLatin1String("delete")) {
            const std::optional<QString> id = deletedId(change->payload);
            if (!id)
                continue;
            co_await upsertPageByVersion(database, table, tenantId, page);
            page.clear();
            const QDateTime now = Clock::now();
            co_await markRowDeleted(database, table, tenantId, *id, now);
            continue;
        }
        page.append(read(change->payload));
        if (page.size() >= upsertPageSize) {
            co_await upsertPageByVersion(database, table, tenantId, page);
            page.clear();
        }
    }
    co_await upsertPageByVersion(database, table, tenantId, page);
}

} // namespace ledrovo
