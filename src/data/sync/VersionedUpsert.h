#pragma once

// The upsert by version of the change-feed members: a server row is inserted when the id is new
// here and overwrites the local row only when its version is higher. Rows of another tenant are
// never written: not from an answer that names another tenant, and not over a local row that
// belongs to one.

#include "data/database/AppDatabase.h"
#include "data/sync/PullRequest.h"
#include "platform/services/Clock.h"

#include <QCoro/QCoroTask>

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

// `localTenant` gives the tenant of a stored row (none: the row has no tenant of its own). The
// companion must hold every column the member writes, its id included. The arguments are taken
// by reference: the caller awaits at once.
template <typename R>
QCoro::Task<UpsertOutcome> upsertByVersion(AppDatabase& database,
                                           const sql::Table<R>& table,
                                           const QString& tenantId,
                                           const QString& serverTenantId,
                                           const typename R::Companion& row,
                                           const QString& id,
                                           qint64 serverVersion,
                                           const std::function<std::optional<QString>(const R&)>& localTenant)
{
    if (serverTenantId != tenantId)
        co_return UpsertOutcome::OtherTenant;
    auto write = [table, tenantId, row, id, serverVersion, localTenant](sql::Executor& executor) {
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
        executor.update(table, row, sql::where(QStringLiteral("id = ?"), id));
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
                                           const QString& id,
                                           qint64 serverVersion)
{
    const std::function<std::optional<QString>(const R&)> ownTenant
        = [](const R& local) { return std::optional<QString>(local.tenantId); };
    co_return co_await upsertByVersion(database, table, tenantId, serverTenantId, row, id, serverVersion, ownTenant);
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

} // namespace ledrovo
