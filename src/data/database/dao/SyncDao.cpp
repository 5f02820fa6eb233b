/*
 * Keeps the queue of changes waiting to be sent, the conflicts found while syncing, and the sync
 * settings, which are stored as text in app_settings. A change is queued with its JSON payload,
 * read back in id order and removed by its id. Reads for one tenant work out the tenant in SQL,
 * from the record's own row first and from the stored JSON when that gives none. Several writes
 * also have a form that takes an Executor, so that they can join a job the caller already runs.
 * Settings for one tenant share the table with those of the whole file and differ by key alone.
 */
#include "data/database/dao/SyncDao.h"

#include "data/database/AppDatabase.h"
#include "data/sync/SyncedTables.h"
#include "platform/services/Clock.h"

#include <QUuid>

#include <limits>

namespace ledrovo
{

namespace
{

// These texts are stored as keys in app_settings, so after a change to one of them the values
// saved under the old text are no longer found.
const QString lastSyncTimeKey = QStringLiteral("last_sync_time");
const QString serverSyncVersionKey = QStringLiteral("server_sync_version");
const QString serverDataIdKey = QStringLiteral("server_data_id");
const QString authTokenKey = QStringLiteral("auth_token");
const QString pendingCountSql = QStringLiteral("SELECT COUNT(*) AS count FROM pending_syncs");
// The tenant a JSON text names, none when it is not an object naming one.
QString tenantOfJsonSql(const QString& column)
{
    // json_extract raises an error on malformed JSON, which would fail the whole query, so
    // json_valid is tested first. A CASE without ELSE gives NULL, which lets the COALESCE around
    // it go on to its next source.
    return QStringLiteral("CASE WHEN json_valid(%1) THEN json_extract(%1, '$.tenant_id') END").arg(column);
}

// The tenant of each queued record: its row's, or the payload's when the row is gone. Built on first use: it walks
// every synced table, which would otherwise run while the program loads, before its first frame.
const QString& tenantPendingCountSql()
{
    // ?1 is the tenant and ?2 the highest id to count, so the arguments are bound in that order
    // although ?2 stands first in the text. A record whose tenant is found neither in its row nor
    // in its payload compares as NULL and counts for no tenant, though pendingCountSql includes
    // it; the tenants' counts can therefore add up to less than the total.
    static const QString sql
        = QStringLiteral("SELECT COUNT(*) AS count FROM pending_syncs AS p WHERE p.id <= ?2 AND COALESCE(%1, %2) = ?1")
              .arg(syncedtables::tenantOfRecordSql(QStringLiteral("p.entity_type"), QStringLiteral("p.entity_id")),
                   tenantOfJsonSql(QStringLiteral("p.payload")));
    return sql;
}

// The tenant of each conflict: its row's, or the one the server's or the local copy names.
const QString& tenantConflictsCondition()
{
    // The columns are qualified with the table's name, so a query using this condition must read
    // sync_conflicts without an alias. The first source that names a tenant decides: with the row
    // gone, a server payload naming "t1" puts the conflict under t1 even if the local copy names
    // "t2". The count and the list share this text, so both select the same conflicts.
    static const QString condition
        = QStringLiteral("is_resolved = 0 AND COALESCE(%1, %2, %3) = ?")
              .arg(syncedtables::tenantOfRecordSql(QStringLiteral("sync_conflicts.entity_type"),
                                                   QStringLiteral("sync_conflicts.entity_id")),
                   tenantOfJsonSql(QStringLiteral("sync_conflicts.server_payload")),
                   tenantOfJsonSql(QStringLiteral("sync_conflicts.local_data")));
    return condition;
}

const QString unresolvedConflictCountSql
    = QStringLiteral("SELECT COUNT(*) AS count FROM sync_conflicts WHERE is_resolved = 0");

// The value is read by column name, so a statement whose result comes here must call its number
// "count".
qint64 countOf(const QList<sql::SqlRow>& rows)
{
    return rows.isEmpty() ? 0 : rows.first().read<qint64>(QStringLiteral("count"));
}

QCoro::Task<qint64> readCount(AppDatabase& database, QString countSql)
{
    sql::SqlValues noArguments;
    const QList<sql::SqlRow> rows = co_await database.customSelect(std::move(countSql), std::move(noArguments));
    co_return countOf(rows);
}

// The setting under its own name for the whole file, or under "<name>/<tenant id>" for one business.
QString tenantKey(const QString& key, const QString& tenantId)
{
    return tenantId.isEmpty() ? key : key + QLatin1Char('/') + tenantId;
}

// A stored version: 0 when absent or not a decimal integer.
qint64 versionIn(const std::optional<QString>& text)
{
    // Spaces around the number are dropped, so " 42 " gives 42. Text such as "12.5", an empty text
    // or a number too large for 64 bits fails to convert and gives 0, while a negative number is
    // returned as it stands.
    bool isNumber = false;
    const qint64 version = text.value_or(QStringLiteral("0")).trimmed().toLongLong(&isNumber);
    return isNumber ? version : 0;
}

// The prefix is followed by the pull's name and then, through tenantKey, by the tenant: pull
// "accounts" of tenant "t1" is stored under "pull_progress/accounts/t1". clearPullProgress relies
// on this layout.
const QString pullProgressKey = QStringLiteral("pull_progress/");

QString orderedJsonText(const nlohmann::ordered_json& json)
{
    // ordered_json writes its keys in the order they were inserted. dump() throws when a string in
    // it is not valid UTF-8, so in that case nothing is stored.
    return QString::fromStdString(json.dump());
}

// Local time as 2025-01-31T14:05:00.000; a UTC time ends in "Z".
// An unresolved conflict. What this client tried to send is its local payload, so client_payload repeats it.
SyncConflictsCompanion newConflict(const QString& entityId,
                                   const QString& entityType,
                                   const nlohmann::ordered_json& localData,
                                   const nlohmann::ordered_json& serverData,
                                   const QDateTime& createdAt)
{
    const QString localText = orderedJsonText(localData);
    // Each call makes a new random id, so reporting the same record twice gives two conflicts.
    // is_resolved is not set here, and the counts and the list below see only rows where it is 0.
    return SyncConflictsCompanion {.id = QUuid::createUuid().toString(QUuid::WithoutBraces),
                                   .entityType = entityType,
                                   .entityId = entityId,
                                   .clientPayload = localText,
                                   .serverPayload = orderedJsonText(serverData),
                                   .localData = localText,
                                   .resolution = QString(),
                                   .createdAt = createdAt};
}

QString isoText(const QDateTime& time)
{
    // Only a UTC time gets a marker; text without one is read back as local time, so the time
    // passed in should be local or UTC. An invalid time leaves no readable date, and
    // getLastSyncTime then returns none.
    QString text = time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    if (time.timeSpec() == Qt::UTC)
        text += QLatin1Char('Z');
    return text;
}

} // namespace

SyncDao::SyncDao(AppDatabase& database)
    : _database(database)
    , _pendingSyncs(database.pendingSyncs())
    , _syncConflicts(database.syncConflicts())
    , _appSettings(database.appSettings())
{
}

QCoro::Task<qint64>
SyncDao::addPendingSync(QString entityId, QString entityType, QString operation, nlohmann::ordered_json payload)
{
    // The job holds its own copy of the DAO and of the values, so it does not depend on this
    // object or the caller's arguments while it waits for the worker. createdAt is taken here, and
    // so tells when the change was queued rather than when the worker reached it. The lambda's
    // captures are const, so the form it calls must stay a const method.
    auto queue = [dao = *this,
                  id = std::move(entityId),
                  type = std::move(entityType),
                  change = std::move(operation),
                  body = std::move(payload),
                  createdAt = Clock::now()](sql::Executor& executor) {
        return dao.addPendingSync(executor, id, type, change, body, createdAt);
    };
    co_return co_await _database.run(std::move(queue));
}

qint64 SyncDao::addPendingSync(sql::Executor& executor,
                               const QString& entityId,
                               const QString& entityType,
                               const QString& operation,
                               const nlohmann::ordered_json& payload,
                               const QDateTime& createdAt) const
{
    // Runs on the caller's executor, so the record can be queued in the same job as the change it
    // reports.
    return executor.insert(_pendingSyncs,
                           PendingSyncsCompanion {.entityType = entityType,
                                                  .entityId = entityId,
                                                  .operation = operation,
                                                  .payload = orderedJsonText(payload),
                                                  .createdAt = createdAt});
}

QCoro::Task<QList<PendingSync>> SyncDao::getPendingSyncsForEntity(QString entityType)
{
    // In the order the records were written (the id only grows), whatever the computer's clock did in between:
    // an update never goes before its create, nor an entry's "post" before the entry.
    auto select = sql::select(_pendingSyncs)
                      .where(QStringLiteral("entity_type = ?"), entityType)
                      .orderBy(QStringLiteral("id ASC"));
    co_return co_await _database.get(std::move(select));
}

QCoro::Task<QList<PendingSync>>
SyncDao::getPendingSyncsOfTenant(QString entityType, QString tenantSql, QString tenantId)
{
    // tenantSql becomes part of the statement, so it must be an SQL expression built by the
    // program, while the tenant id is bound as a value. It must hold no "?" of its own, which
    // would shift the two values bound after it. Both texts go in through one arg() call, so a
    // "%1" inside the first is not replaced by the second. A record without a tenant in either
    // source is left out.
    const QString condition = QStringLiteral("entity_type = ? AND COALESCE((%1), %2) = ?")
                                  .arg(tenantSql, tenantOfJsonSql(QStringLiteral("pending_syncs.payload")));
    auto select = sql::select(_pendingSyncs).where(condition, entityType, tenantId).orderBy(QStringLiteral("id ASC"));
    co_return co_await _database.get(std::move(select));
}

void SyncDao::removePendingSync(sql::Executor& executor, qint64 id) const
{
    executor.deleteWhere(_pendingSyncs, sql::where(QStringLiteral("id = ?"), id));
}

QCoro::Task<> SyncDao::removePendingSync(qint64 id)
{
    sql::Condition byId = sql::where(QStringLiteral("id = ?"), id);
    co_await _database.deleteWhere(_pendingSyncs, std::move(byId));
}

QCoro::Task<qint64> SyncDao::getPendingSyncCount()
{
    co_return co_await readCount(_database, pendingCountSql);
}

QCoro::Task<qint64> SyncDao::getPendingSyncCount(QString tenantId, qint64 upToId)
{
    // The upper bound keeps out records queued after it was read: with getLastPendingSyncId()
    // giving 40, a record added later as 41 is not counted.
    sql::SqlValues arguments = sql::values(tenantId, upToId);
    const QList<sql::SqlRow> rows = co_await _database.customSelect(tenantPendingCountSql(), std::move(arguments));
    co_return countOf(rows);
}

QCoro::Task<qint64> SyncDao::getLastPendingSyncId()
{
    // MAX over an empty queue gives one row holding NULL, which COALESCE turns into 0. The id is
    // named "count" because readCount reads that column.
    co_return co_await readCount(_database, QStringLiteral("SELECT COALESCE(MAX(id), 0) AS count FROM pending_syncs"));
}

sql::Subscription* SyncDao::watchPendingSyncCount(QObject* context,
                                                  std::function<void(qint64)> onData,
                                                  std::function<void(const QString&)> onError) const
{
    return _database.watchCustom(
        pendingCountSql,
        {},
        context,
        [onData = std::move(onData)](const QList<sql::SqlRow>& rows) { onData(countOf(rows)); },
        std::move(onError));
}

sql::Subscription* SyncDao::watchPendingSyncCount(QObject* context,
                                                  const QString& tenantId,
                                                  std::function<void(qint64)> onData,
                                                  std::function<void(const QString&)> onError) const
{
    // The largest 64-bit id makes the upper bound hold for every record, so the watch can use the
    // same statement as the bounded count.
    return _database.watchCustom(
        tenantPendingCountSql(),
        sql::values(tenantId, std::numeric_limits<qint64>::max()),
        context,
        [onData = std::move(onData)](const QList<sql::SqlRow>& rows) { onData(countOf(rows)); },
        std::move(onError));
}

QCoro::Task<> SyncDao::addSyncConflict(QString entityId,
                                       QString entityType,
                                       nlohmann::ordered_json localData,
                                       nlohmann::ordered_json serverData)
{
    SyncConflictsCompanion conflict = newConflict(entityId, entityType, localData, serverData, Clock::now());
    co_await _database.insert(_syncConflicts, std::move(conflict));
}

void SyncDao::addSyncConflict(sql::Executor& executor,
                              const QString& entityId,
                              const QString& entityType,
                              const nlohmann::ordered_json& localData,
                              const nlohmann::ordered_json& serverData,
                              const QDateTime& createdAt) const
{
    executor.insert(_syncConflicts, newConflict(entityId, entityType, localData, serverData, createdAt));
}

QCoro::Task<qint64> SyncDao::getUnresolvedConflictCount()
{
    co_return co_await readCount(_database, unresolvedConflictCountSql);
}

QCoro::Task<qint64> SyncDao::getUnresolvedConflictCount(QString tenantId)
{
    sql::SqlValues arguments = sql::values(tenantId);
    const QList<sql::SqlRow> rows = co_await _database.customSelect(
        QStringLiteral("SELECT COUNT(*) AS count FROM sync_conflicts WHERE ") + tenantConflictsCondition(),
        std::move(arguments));
    co_return countOf(rows);
}

QCoro::Task<QList<SyncConflict>> SyncDao::getUnresolvedConflicts(QString tenantId, int limit)
{
    // Newest first. Conflicts stored with the same created_at fall back to rowid, since their
    // random ids say nothing about order.
    auto select = sql::select(_syncConflicts)
                      .where(tenantConflictsCondition(), tenantId)
                      .orderBy(QStringLiteral("created_at DESC, rowid DESC"))
                      .limit(limit);
    co_return co_await _database.get(std::move(select));
}

QCoro::Task<std::optional<QString>> SyncDao::getSetting(QString key)
{
    auto select = sql::select(_appSettings).where(QStringLiteral("key = ?"), key);
    const std::optional<AppSetting> setting = co_await _database.getSingleOrNull(std::move(select));
    // None means that the key was never stored; a stored empty text comes back as an empty string.
    co_return setting ? std::optional<QString>(setting->value) : std::nullopt;
}

QCoro::Task<> SyncDao::setSetting(QString key, QString value)
{
    AppSettingsCompanion setting {.key = std::move(key), .value = std::move(value)};
    co_await _database.insertOnConflictUpdate(_appSettings, std::move(setting));
}

QCoro::Task<std::optional<QDateTime>> SyncDao::getLastSyncTime(QString tenantId)
{
    QString key = tenantKey(lastSyncTimeKey, tenantId);
    const std::optional<QString> text = co_await getSetting(std::move(key));
    if (!text)
        co_return std::nullopt;
    // A "Z" at the end gives a UTC time. Text that is not a date counts as no sync time instead of
    // failing the caller.
    const QDateTime time = QDateTime::fromString(*text, Qt::ISODateWithMs);
    co_return time.isValid() ? std::optional<QDateTime>(time) : std::nullopt;
}

QCoro::Task<> SyncDao::setLastSyncTime(QDateTime time, QString tenantId)
{
    QString text = isoText(time);
    QString key = tenantKey(lastSyncTimeKey, tenantId);
    co_await setSetting(std::move(key), std::move(text));
}

QCoro::Task<qint64> SyncDao::getServerSyncVersion(QString tenantId)
{
    QString key = tenantKey(serverSyncVersionKey, tenantId);
    const std::optional<QString> text = co_await getSetting(std::move(key));
    co_return versionIn(text);
}

QCoro::Task<> SyncDao::setServerSyncVersion(qint64 version, QString tenantId, QString dataId)
{
    // The version and the data id are written in one job, so no other job on the worker runs
    // between them. An empty dataId leaves the stored one as it is, whereas calling
    // setServerDataId directly with an empty text would overwrite it.
    auto store
        = [dao = *this, version, tenantId = std::move(tenantId), dataId = std::move(dataId)](sql::Executor& executor) {
              dao.setServerSyncVersion(executor, version, tenantId);
              if (!dataId.isEmpty())
                  dao.setServerDataId(executor, dataId, tenantId);
          };
    co_await _database.run(std::move(store));
}

void SyncDao::setServerSyncVersion(sql::Executor& executor, qint64 version, const QString& tenantId) const
{
    executor.insertOnConflictUpdate(
        _appSettings,
        AppSettingsCompanion {.key = tenantKey(serverSyncVersionKey, tenantId), .value = QString::number(version)});
}

QCoro::Task<QString> SyncDao::getServerDataId(QString tenantId)
{
    QString key = tenantKey(serverDataIdKey, tenantId);
    const std::optional<QString> text = co_await getSetting(std::move(key));
    // An id that was never stored and one stored as empty text both come back empty.
    co_return text.value_or(QString());
}

void SyncDao::setServerDataId(sql::Executor& executor, const QString& dataId, const QString& tenantId) const
{
    executor.insertOnConflictUpdate(
        _appSettings, AppSettingsCompanion {.key = tenantKey(serverDataIdKey, tenantId), .value = dataId});
}

QCoro::Task<qint64> SyncDao::getPullProgress(QString pull, QString tenantId)
{
    QString key = tenantKey(pullProgressKey + pull, tenantId);
    const std::optional<QString> text = co_await getSetting(std::move(key));
    co_return versionIn(text);
}

void SyncDao::setPullProgress(sql::Executor& executor,
                              const QString& pull,
                              qint64 version,
                              const QString& tenantId) const
{
    executor.insertOnConflictUpdate(
        _appSettings,
        AppSettingsCompanion {.key = tenantKey(pullProgressKey + pull, tenantId), .value = QString::number(version)});
}

void SyncDao::clearPullProgress(sql::Executor& executor, const QString& tenantId) const
{
    // Start and end are compared literally rather than with LIKE, where the "_" in the prefix, or
    // one in a tenant id, would match any character. substr with a negative start takes the last
    // characters, and the slash keeps the match to a whole id: for "t1",
    // "pull_progress/accounts/t1" is deleted, while the same key ending in "/t2" or "/at1" stays.
    // Each text is bound twice, once for its length and once for the comparison.
    const QString ending = QLatin1Char('/') + tenantId;
    executor.execute(
        QStringLiteral("DELETE FROM app_settings WHERE substr(key, 1, length(?)) = ? AND "
                       "substr(key, -length(?)) = ?"),
        {sql::toSql(pullProgressKey), sql::toSql(pullProgressKey), sql::toSql(ending), sql::toSql(ending)});
}

QCoro::Task<std::optional<QString>> SyncDao::getAuthToken()
{
    // The key is used without a tenant, so one token serves the whole file.
    co_return co_await getSetting(authTokenKey);
}

} // namespace ledrovo
