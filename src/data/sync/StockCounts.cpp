#include "data/sync/StockCounts.h"

#include "data/sync/PullRequest.h"
#include "data/sync/PushRefusal.h"
#include "data/sync/RunRequest.h"
#include "data/sync/ServerJson.h"
#include "data/sync/SyncedTables.h"
#include "platform/services/AppLogger.h"

namespace ledrovo
{

namespace
{

const QString itemsPath = QStringLiteral("/api/v1/inventory/items/");

// A member of a record's payload, none when the payload is not JSON.
QString payloadMember(const char* member)
{
    return QStringLiteral("CASE WHEN json_valid(pending_syncs.payload) THEN json_extract(pending_syncs.payload, "
                          "'$.%1') END")
        .arg(QLatin1String(member));
}

// The records of the changes that wait, with the item they change: fixed text of the program's own.
QString waitingChangesSql(const QString& condition)
{
    return QStringLiteral("SELECT pending_syncs.id AS record_id, %1 AS item_id, %2 AS change, %3 AS unit_cost FROM "
                          "pending_syncs WHERE entity_type = 'inventory_movement' AND operation = '%4' AND %5 ORDER "
                          "BY pending_syncs.id")
        .arg(payloadMember("item_id"),
             payloadMember("change"),
             payloadMember("unit_cost"),
             stockChangeOperation,
             condition);
}

// One item whose count changed here, and the records of its changes.
struct WaitingCount
{
    QString itemId {};
    QList<qint64> recordIds {};
    std::optional<double> unitCost {};
    double quantity = 0.0;
    // The version of the item the book holds: the server's copy it last read or wrote.
    qint64 version = 0;
};

// The items of the business whose changes wait, or the one item `itemId` when one is given (its records and its
// count read together, so that the count holds exactly the changes whose records go with it).
QList<WaitingCount> waitingCounts(sql::Executor& executor, const QString& tenantId, const QString& itemId = {})
{
    // An item whose own record stayed queued waits with it: the pull kept the count here rather than take the
    // server's, so this book does not know the count to add its changes to.
    QString condition = payloadMember("item_id")
        + QStringLiteral(" IN (SELECT id FROM inventory_items WHERE tenant_id = ? AND id NOT IN (SELECT entity_id FROM "
                         "pending_syncs WHERE entity_type = 'inventory_item'))");
    sql::SqlValues values {sql::toSql(tenantId)};
    if (!itemId.isEmpty()) {
        condition += QStringLiteral(" AND %1 = ?").arg(payloadMember("item_id"));
        values.append(sql::toSql(itemId));
    }
    const QList<sql::SqlRow> rows = executor.select(waitingChangesSql(condition), values);
    QList<WaitingCount> counts;
    QHash<QString, qsizetype> at;
    for (const sql::SqlRow& row : rows) {
        const QString changed = row.read<QString>(QStringLiteral("item_id"));
        if (!at.contains(changed)) {
            at.insert(changed, counts.size());
            counts.append(WaitingCount {changed});
        }
        WaitingCount& count = counts[at.value(changed)];
        count.recordIds.append(row.read<qint64>(QStringLiteral("record_id")));
        if (!sql::isNull(row.value(QStringLiteral("unit_cost"))))
            count.unitCost = row.read<double>(QStringLiteral("unit_cost"));
    }
    for (WaitingCount& count : counts) {
        const QList<sql::SqlRow> item = executor.select(
            QStringLiteral("SELECT quantity, version FROM inventory_items WHERE id = ?"), {sql::toSql(count.itemId)});
        if (!item.isEmpty()) {
            count.quantity = item.first().read<double>(QStringLiteral("quantity"));
            count.version = item.first().read<qint64>(QStringLiteral("version"));
        }
    }
    return counts;
}

// The server's copies of the items changed since `from`, written into the book as a pull writes them (the server's
// count with the changes that wait here), asked again from the answer's version while the answers bring rows.
// Answers the version reached. Right before a count goes, this takes in what another installation sent since the
// run's pulls, so the count sent holds its change too.
QCoro::Task<qint64> pullItemsSince(AppDatabase& database, HttpClient& http, SyncRun& run, qint64 from)
{
    const QStringList types {syncedtables::inventoryItems().entityType};
    for (;;) {
        HttpRequest request = pullRequest(run, types, from);
        const HttpResponse response = co_await sendInRun(http, run, std::move(request));
        const Json& answer = serverjson::requireObject(response.body, "The pull answer");
        const auto current = answer.find("current_version");
        const std::optional<qint64> version = current != answer.end() && !current->is_null()
            ? std::optional<qint64>(checkedVersion(*current, from))
            : std::nullopt;
        QList<Json> changes = changesOf(answer, types, true);
        const bool brought = !changes.isEmpty();
        co_await pullChangesOf(database, syncedtables::inventoryItems(), run.tenantId, std::move(changes));
        if (!version || *version <= from || !brought)
            co_return version.value_or(from);
        from = *version;
    }
}

// A failure of the client while an item's count goes: the count waits for the next run. False when the sending ends
// here (a stop kind, a server that stopped answering in time); a refused session or access ends the run (thrown).
bool goesOnAfter(const HttpException& failure, SyncRun& run, const QString& itemId)
{
    AppLogger::w(QStringLiteral("Sync: the count of item %1 waits for the next run").arg(itemId), failure);
    if (endsTheRun(failure)) {
        run.pushStopped = true;
        throw HttpException(failure);
    }
    if (failure.kind() == HttpFailureKind::ConnectionError || failure.kind() == HttpFailureKind::ConnectionTimeout) {
        run.pushStopped = true;
        return false;
    }
    if (failure.kind() == HttpFailureKind::ReceiveTimeout) {
        run.timedOut = true;
        return false;
    }
    return true;
}

// The count about to go is noted with the changes it carries: should its answer be lost, a server copy with that
// count shows that the server took them.
QCoro::Task<> noteSending(AppDatabase& database, WaitingCount count)
{
    auto write = [count = std::move(count)](sql::Executor& executor) {
        for (const qint64 recordId : count.recordIds) {
            executor.execute(
                QStringLiteral("UPDATE pending_syncs SET payload = json_set(payload, '$.sent_count', ?) WHERE id = ? "
                               "AND json_valid(payload)"),
                sql::values(count.quantity, recordId));
        }
    };
    co_await database.transaction(std::move(write));
}

// The server took the count: its changes leave the queue, and the item keeps the server's version.
QCoro::Task<> noteTaken(AppDatabase& database, WaitingCount count, std::optional<qint64> version)
{
    auto write = [count = std::move(count), version, sync = SyncDao(database)](sql::Executor& executor) {
        for (const qint64 recordId : count.recordIds)
            sync.removePendingSync(executor, recordId);
        if (version) {
            executor.execute(QStringLiteral("UPDATE inventory_items SET version = ? WHERE id = ? AND version < ?"),
                             sql::values(*version, count.itemId, *version));
        }
    };
    co_await database.transaction(std::move(write));
}

} // namespace

void queueStockChange(sql::Executor& executor,
                      const SyncDao& sync,
                      const QString& movementId,
                      const QString& itemId,
                      double change,
                      std::optional<double> unitCost,
                      const QDateTime& now)
{
    Json payload = Json::object();
    payload["item_id"] = toUtf8(itemId);
    payload["change"] = change;
    if (unitCost)
        payload["unit_cost"] = *unitCost;
    sync.addPendingSync(executor, movementId, QStringLiteral("inventory_movement"), stockChangeOperation, payload, now);
}

double stockChangeNotIn(sql::Executor& executor, const QString& itemId, double serverCount)
{
    // A change sent with a count whose answer never came: a server copy with that very count took it.
    const QList<sql::SqlRow> rows = executor.select(
        QStringLiteral("SELECT TOTAL(%1) AS change FROM pending_syncs WHERE entity_type = 'inventory_movement' AND "
                       "operation = ? AND %2 = ? AND (%3 IS NULL OR %3 <> ?)")
            .arg(payloadMember("change"), payloadMember("item_id"), payloadMember("sent_count")),
        {sql::toSql(stockChangeOperation), sql::toSql(itemId), sql::toSql(serverCount)});
    return rows.isEmpty() ? 0.0 : rows.first().read<double>(QStringLiteral("change"));
}

std::optional<double> waitingUnitCost(sql::Executor& executor, const QString& itemId)
{
    const QList<sql::SqlRow> rows = executor.select(
        QStringLiteral("SELECT %1 AS unit_cost FROM pending_syncs WHERE entity_type = 'inventory_movement' AND "
                       "operation = ? AND %2 = ? AND %1 IS NOT NULL ORDER BY id DESC LIMIT 1")
            .arg(payloadMember("unit_cost"), payloadMember("item_id")),
        {sql::toSql(stockChangeOperation), sql::toSql(itemId)});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().read<double>(QStringLiteral("unit_cost"));
}

QCoro::Task<QHash<QString, Json>> countsAsTheServerHasThem(AppDatabase& database, QHash<QString, Json> items)
{
    if (items.isEmpty())
        co_return items;
    auto takeOff = [items = std::move(items)](sql::Executor& executor) mutable {
        const QList<sql::SqlRow> changes = executor.select(
            QStringLiteral("SELECT %1 AS item_id, TOTAL(%2) AS change FROM pending_syncs WHERE entity_type = "
                           "'inventory_movement' AND operation = ? GROUP BY 1")
                .arg(payloadMember("item_id"), payloadMember("change")),
            {sql::toSql(stockChangeOperation)});
        for (const sql::SqlRow& row : changes) {
            if (sql::isNull(row.value(QStringLiteral("item_id"))))
                continue;
            const auto item = items.find(row.read<QString>(QStringLiteral("item_id")));
            if (item == items.end())
                continue;
            const auto quantity = item->find("quantity");
            if (quantity != item->end() && quantity->is_number())
                *quantity = quantity->get<double>() - row.read<double>(QStringLiteral("change"));
        }
        return std::move(items);
    };
    QHash<QString, Json> counted = co_await database.run(std::move(takeOff));
    co_return counted;
}

QCoro::Task<> sendStockCounts(AppDatabase& database, HttpClient& http, SyncRun& run)
{
    auto read = [tenantId = run.tenantId](sql::Executor& executor) { return waitingCounts(executor, tenantId); };
    const QList<WaitingCount> waiting = co_await database.run(std::move(read));
    // Every pull of the run saw the server up to this version; each item's copy is read again from there (and then
    // from the last reading) right before its count goes.
    qint64 checked = run.currentVersion.value_or(run.sinceVersion);
    for (const WaitingCount& listed : waiting) {
        try {
            checked = co_await pullItemsSince(database, http, run, checked);
        } catch (const ServerLostData& lost) {
            AppLogger::w(
                QStringLiteral("Sync: the server lost the business's data (%1); the counts wait for the next run")
                    .arg(QString::fromUtf8(lost.what())));
            co_return;
        } catch (const HttpException& failure) {
            if (!goesOnAfter(failure, run, listed.itemId))
                co_return;
            continue;
        }
        auto readOne = [tenantId = run.tenantId, itemId = listed.itemId](sql::Executor& executor) {
            return waitingCounts(executor, tenantId, itemId);
        };
        const QList<WaitingCount> current = co_await database.run(std::move(readOne));
        if (current.isEmpty())
            continue;
        const WaitingCount& count = current.first();
        HttpRequest request;
        request.method = "PATCH";
        request.path = itemsPath + count.itemId;
        Json body = Json::object();
        body["quantity"] = count.quantity;
        if (count.unitCost)
            body["unit_cost"] = *count.unitCost;
        request.body = std::move(body);
        co_await noteSending(database, count);
        try {
            const HttpResponse answer = co_await sendInRun(http, run, std::move(request));
            const Json& row = answer.body;
            if (!row.is_object() || row.value("id", Json()) != toUtf8(count.itemId)) {
                AppLogger::w(QStringLiteral("Sync: the answer to the count of item %1 is not the item; the count "
                                            "waits")
                                 .arg(count.itemId));
                continue;
            }
            const auto version = row.find("version");
            const std::optional<qint64> taken = version != row.end() && version->is_number_integer()
                ? std::optional<qint64>(version->get<qint64>())
                : std::nullopt;
            // The server numbers each write of a row: a number past the next one says another write came between
            // the reading above and this one, and its count was replaced.
            if (taken && *taken > count.version + 1) {
                AppLogger::w(QStringLiteral("Sync: item %1 was written on the server between its reading (version %2) "
                                            "and its count (version %3)")
                                 .arg(count.itemId)
                                 .arg(count.version)
                                 .arg(*taken));
            }
            co_await noteTaken(database, count, taken);
        } catch (const HttpException& failure) {
            if (!goesOnAfter(failure, run, count.itemId))
                co_return;
        }
    }
}

} // namespace ledrovo
