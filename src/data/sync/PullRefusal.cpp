/*
 * Turns a row the pull did not write into an unresolved row of sync_conflicts. misfitOf joins what
 * a column check reported into one reason; recordPullRefusal cuts the id, the reason and the
 * server's row to length, looks for the same refusal still unresolved, and inserts when it finds
 * none. The lookup and the insert run on the executor passed in, so both belong to the caller's
 * transaction.
 */
#include "data/sync/PullRefusal.h"

#include "platform/services/AppLogger.h"
#include "platform/services/Clock.h"

#include <QUuid>

namespace ledrovo
{

namespace
{

// The widths of the conflict record's own columns.
constexpr qsizetype entityTypeLimit = 50;
constexpr qsizetype entityIdLimit = 36;

// UTF-8 takes at least one byte for each UTF-16 unit, so a text within the limit in bytes is
// within it in units too, and needs no conversion. 150 two-byte letters are 300 bytes and go on to
// the cut, which counts 150.
std::string boundedUtf8(const std::string& text)
{
    // A cut by bytes could split a letter; the cut goes through QString, which counts UTF-16 units.
    if (text.size() <= std::size_t(refusedValueLimit))
        return text;
    return toUtf8(ErrorMessages::bounded(fromUtf8(text), refusedValueLimit));
}

} // namespace

std::optional<QString> misfitOf(const sql::TableInfo& table, const sql::IntegrityReports& reports)
{
    if (reports.isEmpty())
        return std::nullopt;
    QStringList parts;
    for (const sql::IntegrityReport& report : reports)
        parts << report.fieldName + QStringLiteral(": ") + report.reason;
    return ErrorMessages::bounded(table.tableName() + QStringLiteral(": ") + parts.join(QStringLiteral("; ")),
                                  refusalReasonLimit);
}

Json boundedJson(const Json& value)
{
    if (value.is_string())
        return boundedUtf8(value.get<std::string>());
    if (value.is_array()) {
        Json bounded = Json::array();
        for (const Json& element : value)
            bounded.push_back(boundedJson(element));
        return bounded;
    }
    if (value.is_object()) {
        Json bounded = Json::object();
        for (const auto& [key, member] : value.items())
            bounded[boundedUtf8(key)] = boundedJson(member);
        return bounded;
    }
    // Numbers, booleans and null hold no text and pass unchanged.
    return value;
}

void recordPullRefusal(sql::Executor& executor, const PullRefusal& refusal, const Json& serverRow)
{
    // Cut before the lookup, not just before the insert: the lookup compares with the id and
    // reason as they were stored.
    const QString entityId = ErrorMessages::bounded(refusal.entityId, entityIdLimit);
    const QString reason = ErrorMessages::bounded(refusal.reason, refusalReasonLimit);
    Json local = Json::object();
    local["id"] = toUtf8(entityId);
    local["reason"] = toUtf8(reason);
    const QString localText = fromUtf8(local.dump());
    const SyncConflictsTable conflicts;
    // A row refused for the same reason on every run (the direct lists come again each time) is kept once.
    const QList<sql::SqlRow> held = executor.select(
        QStringLiteral(
            "SELECT 1 AS held FROM sync_conflicts WHERE is_resolved = 0 AND entity_type = ? AND entity_id = ? "
            "AND local_data = ? LIMIT 1"),
        {sql::toSql(refusal.entityType), sql::toSql(entityId), sql::toSql(localText)});
    if (!held.isEmpty())
        return;
    // The server's row is dumped with invalid UTF-8 replaced, since a strict dump would throw on
    // it.
    SyncConflictsCompanion conflict {
        .id = QUuid::createUuid().toString(QUuid::WithoutBraces),
        .entityType = ErrorMessages::bounded(refusal.entityType, entityTypeLimit),
        .entityId = entityId,
        .clientPayload = localText,
        .serverPayload = fromUtf8(boundedJson(serverRow).dump(-1, ' ', false, Json::error_handler_t::replace)),
        .localData = localText,
        .resolution = QString(),
        .createdAt = Clock::now(),
    };
    executor.insert(conflicts, conflict);
    AppLogger::w(QStringLiteral("Sync: a pulled %1 was set aside: %2").arg(conflict.entityType.value(), reason));
}

} // namespace ledrovo
