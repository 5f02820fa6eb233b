#include "data/sync/StockCounts.h"

#include "data/sync/RunRequest.h"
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
};

QList<WaitingCount> waitingCounts(sql::Executor& executor, const QString& tenantId)
{
    // An item whose own record stayed queued waits with it: the pull kept the count here rather than take the
    // server's, so this book does not know the count to add its changes to.
    const QList<sql::SqlRow> rows
        = executor.select(waitingChangesSql(payloadMember("item_id")
                                            + QStringLiteral(" IN (SELECT id FROM inventory_items WHERE tenant_id = ? "
                                                             "AND id NOT IN (SELECT entity_id FROM pending_syncs "
                                                             "WHERE entity_type = 'inventory_item'))")),
                          {sql::toSql(tenantId)});
    QList<WaitingCount> counts;
    QHash<QString, qsizetype> at;
    for (const sql::SqlRow& row : rows) {
        const QString itemId = row.read<QString>(QStringLiteral("item_id"));
        if (!at.contains(itemId)) {
            at.insert(itemId, counts.size());
            counts.append(WaitingCount {itemId});
        }
        WaitingCount& count = counts[at.value(itemId)];
        count.recordIds.append(row.read<qint64>(QStringLiteral("record_id")));
        if (!sql::isNull(row.value(QStringLiteral("unit_cost"))))
            count.unitCost = row.read<double>(QStringLiteral("unit_cost"));
    }
    for (WaitingCount& count : counts) {
        const QList<sql::SqlRow> item = executor.select(
            QStringLiteral("SELECT quantity FROM inventory_items WHERE id = ?"), {sql::toSql(count.itemId)});
        if (!item.isEmpty())
            count.quantity = item.first().read<double>(QStringLiteral("quantity"));
    }
    return counts;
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
    const QList<WaitingCount> counts = co_await database.run(std::move(read));
    for (const WaitingCount& count : counts) {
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
            co_await noteTaken(database, count, taken);
        } catch (const HttpException& failure) {
            AppLogger::w(QStringLiteral("Sync: the count of item %1 waits for the next run").arg(count.itemId),
                         failure);
            if (failure.kind() == HttpFailureKind::ConnectionError
                || failure.kind() == HttpFailureKind::ConnectionTimeout) {
                run.pushStopped = true;
                co_return;
            }
            if (failure.kind() == HttpFailureKind::ReceiveTimeout) {
                run.timedOut = true;
                co_return;
            }
        }
    }
}

} // namespace ledrovo
