// The descriptions of the ledger's synced tables: accounts, journals, entries and their lines.

#include "data/database/IdentifyingForms.h"
#include "data/repositories/AccountAdoption.h"
#include "data/sync/PulledEntryFigures.h"
#include "data/sync/SyncedChildLines.h"
#include "data/sync/SyncedTableKeys.h"
#include "data/sync/SyncedTables.h"

namespace ledrovo::syncedtables
{

namespace
{

// A new server row whose code a row of the business holds here under another id, one the server never took
// (AccountAdoption.h): that row gives way to the server's, replaced by it wherever it is named.
template <typename R>
auto givesWayByCode(void (*replace)(sql::Executor&, const QString&, const typename R::Companion&))
{
    return [replace](sql::Executor& executor, const ServerRow<R>& server, const std::optional<R>& local) {
        if (local)
            return false;
        // An account's code in its normal form (IdentifyingForms); a journal's as it stands.
        const QString code = server.row.code.value();
        const IdentifyingKey* identifying = IdentifyingForms::keyOf(R::tableName(), QStringLiteral("code"));
        const std::optional<R> sameCode = executor.getSingleOrNull(
            sql::select(sql::Table<R>())
                .where(QStringLiteral("tenant_id = ? AND id <> ?"), server.tenantId, server.id)
                .where(identifying ? identifying->sameForm(code) : sql::where(QStringLiteral("code = ?"), code)));
        if (!sameCode || !AccountAdoption::canGiveWay(*sameCode) || misfitOf(sql::Table<R>(), server.row, true))
            return false;
        replace(executor, sameCode->id, server.row);
        return true;
    };
}

} // namespace

// Accounts, journals and entries come whole in a snapshot of the business at every pull.
//
// The server's account always wins over the one here, whatever the versions say, unless a change made here
// waits to go; its deletion stands here too. A local account the server never took, under the code the server's
// has, gives way to it (AccountAdoption.h); one that cannot is kept, and the server's is set aside as a conflict.
const SyncedTable<Account>& accounts()
{
    static const SyncedTable<Account> table {
        .entityType = QStringLiteral("account"),
        .basePath = QStringLiteral("/api/v1/accounts/"),
        // The server knows the English name as "name".
        .wireNames = {{QStringLiteral("name_en"), "name", true, true}},
        .required = {QStringLiteral("account_type_id"), QStringLiteral("created_at"), QStringLiteral("updated_at")},
        .references = {accountReference(QStringLiteral("parent_id"), QStringLiteral("account's parent"))},
        .uniqueKeys = {identifyingKey("accounts", "code")},
        .serverCopyWins = true,
        .deletionRead = true,
        .giveWay = givesWayByCode<Account>(&AccountAdoption::replaceLocalAccount),
        .snapshotKey = "accounts",
    };
    return table;
}

// Every journal change goes as a create of the whole journal (the repository's request). A journal made elsewhere
// is added; one known here keeps its form here. A journal made here under the same code that the server never
// took gives way to the server's.
const SyncedTable<Journal>& journals()
{
    static const SyncedTable<Journal> table {
        .entityType = QStringLiteral("journal"),
        .basePath = QStringLiteral("/api/v1/accounts/journals/"),
        .stopKinds = {HttpFailureKind::ConnectionError},
        .request =
            [](const QString& basePath, const PendingSync&, const Json& payload) {
                return std::optional<PushRequest>(PushRequest {"POST", basePath, payload});
            },
        // The server knows the English name as "name".
        .wireNames = {{QStringLiteral("name_en"), "name", true, true}},
        .heldChange = [](const ServerRow<Journal>&, const Journal&) { return std::optional<JournalsCompanion>(); },
        .giveWay = givesWayByCode<Journal>(&AccountAdoption::replaceLocalJournal),
        .snapshotKey = "journals",
    };
    return table;
}

// The entry number and the line ids travel with the entry, so the other installations keep them too. An entry
// made elsewhere is added with its lines, numbered in the server's order; one known here only follows its posting
// there (status and time), so every installation shows the same.
const SyncedTable<Transaction>& transactions()
{
    static const SyncedTable<Transaction> table {
        .entityType = QStringLiteral("transaction"),
        .basePath = QStringLiteral("/api/v1/transactions/"),
        .stopKinds = {HttpFailureKind::ConnectionError},
        // Posting and voiding an entry are requests of their own, without a body.
        .request
        = [](const QString& basePath, const PendingSync& record, const Json& payload) -> std::optional<PushRequest> {
            if (record.operation == QLatin1String("post"))
                return PushRequest {"POST", basePath + record.entityId + QStringLiteral("/post"), std::nullopt};
            if (record.operation == QLatin1String("void"))
                return PushRequest {"DELETE", basePath + record.entityId, std::nullopt};
            return standardRequest(basePath, record, payload);
        },
        .children
        = childLinesOf(&transactionLines, QStringLiteral("transaction_id"), QStringLiteral("line_order"), true),
        // The status travels as the row holds it when the entry is sent.
        .notQueued = {QStringLiteral("status")},
        // Sent again, a posted entry is posted again, and a voided one voided after its posting.
        .resentAfterCreate =
            [](const Transaction& entry) {
                QStringList after;
                if (entry.status == QLatin1String("posted") || entry.status == QLatin1String("void"))
                    after.append(QStringLiteral("post"));
                if (entry.status == QLatin1String("void"))
                    after.append(QStringLiteral("void"));
                return after;
            },
        // The entry's metadata, its author and its reversal links stay this book's own.
        .decode =
            [](Json& object) {
                for (const char* key : {"metadata", "created_by_id", "reversed_by_id", "original_transaction_id"})
                    object.erase(key);
            },
        .required = {QStringLiteral("transaction_date")},
        .references = {{QStringLiteral("journal_id"), QStringLiteral("journals"), QStringLiteral("entry's journal")}},
        .check = checkPulledEntry,
        .heldChange
        = [](const ServerRow<Transaction>& server, const Transaction& local) -> std::optional<TransactionsCompanion> {
            const QString status = server.row.status.value();
            const std::optional<QDateTime> postedAt = server.row.postedAt.value();
            const bool followsPosting = local.status == QLatin1String("draft")
                || (local.status == QLatin1String("posted") && postedAt && local.postedAt != postedAt);
            if (status != QLatin1String("posted") || !followsPosting)
                return std::nullopt;
            return TransactionsCompanion {.status = status, .postedAt = postedAt};
        },
        .snapshotKey = "transactions",
    };
    return table;
}

const SyncedTable<TransactionLine>& transactionLines()
{
    static const SyncedTable<TransactionLine> table {
        .entityType = QStringLiteral("transaction_line"),
        // A line goes under its entry and in its place; its id joins it as it is sent.
        .notQueued = {QStringLiteral("id"), QStringLiteral("transaction_id"), QStringLiteral("line_order")},
        .references = {accountReference(QStringLiteral("account_id"), QStringLiteral("line's account"))},
        .moneyColumns = {QStringLiteral("debit"), QStringLiteral("credit")},
    };
    return table;
}

} // namespace ledrovo::syncedtables
