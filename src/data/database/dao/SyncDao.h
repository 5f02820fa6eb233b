#pragma once

// The local side of synchronisation: the queue of changes the server has not yet received, the
// conflicts it reported, and the sync settings. Holds no state of its own; calls run on the
// database's worker.

#include "data/database/tables/AppSettings.h"
#include "data/database/tables/PendingSyncs.h"
#include "data/database/tables/SyncConflicts.h"
#include "platform/sql/Database.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace ledrovo
{

class AppDatabase;

class SyncDao
{
public:
    explicit SyncDao(AppDatabase& database);

    // Queues one change: the payload as JSON text in the caller's key order, created_at now.
    // Returns the new record's id.
    QCoro::Task<qint64>
    addPendingSync(QString entityId, QString entityType, QString operation, nlohmann::ordered_json payload);
    // The same on the worker, inside the caller's database transaction (so that a local write
    // and the record that queues it commit together).
    qint64 addPendingSync(sql::Executor& executor,
                          const QString& entityId,
                          const QString& entityType,
                          const QString& operation,
                          const nlohmann::ordered_json& payload,
                          const QDateTime& createdAt) const;

    // Every record of the entity type in the order they were queued.
    QCoro::Task<QList<PendingSync>> getPendingSyncsForEntity(QString entityType);
    // The records of the entity type whose row belongs to the tenant, in the order they were queued, in one
    // read. `tenantSql` selects a row's tenant_id for the record's pending_syncs.entity_id (fixed text of the
    // program's own); a record whose row is gone goes by the tenant its payload names.
    QCoro::Task<QList<PendingSync>> getPendingSyncsOfTenant(QString entityType, QString tenantSql, QString tenantId);
    QCoro::Task<> removePendingSync(qint64 id);
    // The same inside the caller's database transaction.
    void removePendingSync(sql::Executor& executor, qint64 id) const;
    QCoro::Task<qint64> getPendingSyncCount();
    // The records of the tenant's rows (a row that is gone names its tenant in the payload), among those
    // queued up to the record id `upToId`.
    QCoro::Task<qint64> getPendingSyncCount(QString tenantId, qint64 upToId);
    // The id of the newest record, 0 when the queue is empty.
    QCoro::Task<qint64> getLastPendingSyncId();
    // The count, delivered at once and again after every write to pending_syncs, until
    // `context` is deleted.
    sql::Subscription* watchPendingSyncCount(QObject* context,
                                             std::function<void(qint64)> onData,
                                             std::function<void(const QString&)> onError = {}) const;
    // The same for the tenant's records (none without a tenant).
    sql::Subscription* watchPendingSyncCount(QObject* context,
                                             const QString& tenantId,
                                             std::function<void(qint64)> onData,
                                             std::function<void(const QString&)> onError = {}) const;

    // Records a change the server refused as conflicting, unresolved.
    QCoro::Task<> addSyncConflict(QString entityId,
                                  QString entityType,
                                  nlohmann::ordered_json localData,
                                  nlohmann::ordered_json serverData);
    // The same inside the caller's database transaction.
    void addSyncConflict(sql::Executor& executor,
                         const QString& entityId,
                         const QString& entityType,
                         const nlohmann::ordered_json& localData,
                         const nlohmann::ordered_json& serverData,
                         const QDateTime& createdAt) const;
    QCoro::Task<qint64> getUnresolvedConflictCount();
    // The unresolved conflicts of the tenant's rows (a row that is gone, or never written here, goes by the
    // tenant the server's or the local copy names): their count, and the newest `limit` of them.
    QCoro::Task<qint64> getUnresolvedConflictCount(QString tenantId);
    QCoro::Task<QList<SyncConflict>> getUnresolvedConflicts(QString tenantId, int limit);

    QCoro::Task<std::optional<QString>> getSetting(QString key);
    // Inserts the key, or replaces its value when it exists.
    QCoro::Task<> setSetting(QString key, QString value);

    // The time of the tenant's last complete sync run on this file ("last_sync_time/<tenant>"; the
    // file-wide "last_sync_time" without a tenant); none when absent or not a date-time.
    QCoro::Task<std::optional<QDateTime>> getLastSyncTime(QString tenantId = {});
    QCoro::Task<> setLastSyncTime(QDateTime time, QString tenantId = {});
    // The server version the tenant's rows on this file were pulled up to ("server_sync_version/<tenant>";
    // the file-wide "server_sync_version" without a tenant); 0 when absent or not a decimal integer. Each
    // business on a file has its own: a business that never synced here starts from 0, whatever the file-wide
    // value of an older version of the program says.
    QCoro::Task<qint64> getServerSyncVersion(QString tenantId = {});
    // Stores the version, and with it the server's name of the business's data when it named one (`dataId`), in one
    // transaction.
    QCoro::Task<> setServerSyncVersion(qint64 version, QString tenantId = {}, QString dataId = {});
    // The same inside the caller's database transaction.
    void setServerSyncVersion(sql::Executor& executor, qint64 version, const QString& tenantId) const;
    // The name the server gave the business's data when this book last pulled from it ("server_data_id/<tenant>"),
    // empty when it gave none: a server that lost the data names it anew.
    QCoro::Task<QString> getServerDataId(QString tenantId);
    void setServerDataId(sql::Executor& executor, const QString& dataId, const QString& tenantId) const;
    // How far one pull (named by `pull`) got in a run that did not reach its end ("pull_progress/<pull>/<tenant>"):
    // every change of its types up to that server version is written here. 0 when absent, as above.
    QCoro::Task<qint64> getPullProgress(QString pull, QString tenantId);
    // In the caller's transaction.
    void setPullProgress(sql::Executor& executor, const QString& pull, qint64 version, const QString& tenantId) const;
    // Forgets the progress of every pull of the tenant, in the caller's transaction.
    void clearPullProgress(sql::Executor& executor, const QString& tenantId) const;
    QCoro::Task<std::optional<QString>> getAuthToken();

private:
    AppDatabase& _database;
    PendingSyncsTable _pendingSyncs;
    SyncConflictsTable _syncConflicts;
    AppSettingsTable _appSettings;
};

} // namespace ledrovo
