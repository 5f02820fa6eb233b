/*
 * Swaps an account or journal made here for the server's row with another id, without leaving a
 * reference to the old id behind. Both replace functions take one path inside a transaction: the
 * columns that hold the id are repointed, the pending sync records are rewritten, the local row is
 * deleted and the server's row is inserted. The helpers at the top do the first two steps on the
 * executor they are handed. The replace functions do not test whether the local row may go, so
 * canGiveWay has to be asked first.
 */
#include "data/repositories/AccountAdoption.h"

#include "data/database/AppDatabase.h"
#include "platform/http/Json.h"

namespace ledrovo
{

namespace
{

// These must equal the entity_type under which changes of the two tables are queued. With another
// spelling the delete and the first update in repointQueue would match no record, and nothing
// would report it.
const QString adoptedAccountEntity = QStringLiteral("account");
const QString adoptedJournalEntity = QStringLiteral("journal");

// Replaces every string equal to `from`, at any depth.
bool replaceText(Json& value, const std::string& from, const std::string& to)
{
    // Only a string value that equals the id as a whole is replaced: object keys stay, and so does
    // a longer text that merely contains the id. The result tells the caller whether the payload
    // needs to be written back.
    bool changed = false;
    if (value.is_string()) {
        if (value.get<std::string>() == from) {
            value = to;
            changed = true;
        }
    } else if (value.is_structured()) {
        // The recursive call stands left of the || so that it runs for each item. The other way
        // round, the first hit would stop the search, and in an entry with two lines on the same
        // account the second would keep the local id.
        for (Json& item : value)
            changed = replaceText(item, from, to) || changed;
    }
    return changed;
}

// The companion and the column name must speak of the same column, as nothing ties them together.
// The name is joined into the SQL text, so it has to be a fixed column name; the id is bound as a
// parameter.
template <typename Table, typename Companion>
void repoint(
    sql::Executor& executor, const Table& table, const Companion& change, const QString& column, const QString& from)
{
    executor.update(table, change, sql::where(column + QStringLiteral(" = ?"), from));
}

// The queued changes of a row that gave way: its own create goes, the rest name the server's id, and so
// does every payload that carries the local id.
void repointQueue(sql::Executor& executor, const QString& entityType, const QString& localId, const QString& serverId)
{
    // The create has to go before the ids are changed. After the update below it would carry the
    // server's id, this delete would miss it, and a create for a row the server already has would
    // still go out.
    executor.deleteWhere(
        sql::Table<PendingSync>(),
        sql::where(QStringLiteral("entity_type = ? AND entity_id = ? AND operation = 'create'"), entityType, localId));
    executor.update(sql::Table<PendingSync>(),
                    PendingSyncsCompanion {.entityId = serverId},
                    sql::where(QStringLiteral("entity_type = ? AND entity_id = ?"), entityType, localId));
    // Records of every entity type are searched, since a queued entry or contact can name the
    // account too. The instr test only narrows the list; replaceText decides on whole strings.
    const QList<PendingSync> naming
        = executor.get(sql::select(sql::Table<PendingSync>()).where(QStringLiteral("instr(payload, ?) > 0"), localId));
    for (const PendingSync& record : naming) {
        // Parsing without exceptions gives a discarded value for text that is not JSON. Such a
        // record is left as it stands, and the rest are still rewritten.
        Json payload = Json::parse(record.payload.toStdString(), nullptr, false);
        if (payload.is_discarded() || !replaceText(payload, toUtf8(localId), toUtf8(serverId)))
            continue;
        executor.update(sql::Table<PendingSync>(),
                        PendingSyncsCompanion {.payload = fromUtf8(payload.dump())},
                        sql::where(QStringLiteral("id = ?"), record.id));
    }
}

} // namespace

namespace AccountAdoption
{

bool canGiveWay(const Account& local)
{
    // A new account is stored with server version 0, so any other value means the server has
    // numbered it.
    return local.serverVersion == 0;
}

void replaceLocalAccount(sql::Executor& executor, const QString& localId, const AccountsCompanion& serverRow)
{
    const QString serverId = serverRow.id.value();
    // The columns that may be empty take an optional in their companions, while entry lines take
    // the plain id.
    const std::optional<QString> target = serverId;
    executor.transaction([&](sql::Executor& inner) {
        repoint(inner,
                sql::Table<TransactionLine>(),
                TransactionLinesCompanion {.accountId = serverId},
                QStringLiteral("account_id"),
                localId);
        repoint(
            inner, sql::Table<Account>(), AccountsCompanion {.parentId = target}, QStringLiteral("parent_id"), localId);
        repoint(inner,
                sql::Table<InvoiceLine>(),
                InvoiceLinesCompanion {.accountId = target},
                QStringLiteral("account_id"),
                localId);
        repoint(inner,
                sql::Table<Contact>(),
                ContactsCompanion {.receivableAccountId = target},
                QStringLiteral("receivable_account_id"),
                localId);
        repoint(inner,
                sql::Table<Contact>(),
                ContactsCompanion {.payableAccountId = target},
                QStringLiteral("payable_account_id"),
                localId);
        repoint(inner,
                sql::Table<Product>(),
                ProductsCompanion {.revenueAccountId = target},
                QStringLiteral("revenue_account_id"),
                localId);
        repoint(inner,
                sql::Table<Product>(),
                ProductsCompanion {.expenseAccountId = target},
                QStringLiteral("expense_account_id"),
                localId);
        repoint(inner,
                sql::Table<Product>(),
                ProductsCompanion {.inventoryAccountId = target},
                QStringLiteral("inventory_account_id"),
                localId);
        repoint(inner,
                sql::Table<InventoryItem>(),
                InventoryItemsCompanion {.inventoryAccountId = target},
                QStringLiteral("inventory_account_id"),
                localId);
        repoint(inner,
                sql::Table<InventoryItem>(),
                InventoryItemsCompanion {.cogsAccountId = target},
                QStringLiteral("cogs_account_id"),
                localId);
        repoint(inner,
                sql::Table<InventoryItem>(),
                InventoryItemsCompanion {.salesAccountId = target},
                QStringLiteral("sales_account_id"),
                localId);

        repointQueue(inner, adoptedAccountEntity, localId, serverId);

        // The local row goes first because both rows have the same tenant and code, and the
        // database refuses a code the tenant already uses. Until the insert, the repointed rows
        // name an id with no account, which is why all steps share one transaction.
        inner.deleteWhere(sql::Table<Account>(), sql::where(QStringLiteral("id = ?"), localId));
        inner.insert(sql::Table<Account>(), serverRow);
    });
}

bool canGiveWay(const Journal& local)
{
    return local.serverVersion == 0;
}

void replaceLocalJournal(sql::Executor& executor, const QString& localId, const JournalsCompanion& serverRow)
{
    const QString serverId = serverRow.id.value();
    executor.transaction([&](sql::Executor& inner) {
        // Entries are the one table repointed for a journal; queued payloads that name it are
        // handled by repointQueue, as for accounts.
        repoint(inner,
                sql::Table<Transaction>(),
                TransactionsCompanion {.journalId = serverId},
                QStringLiteral("journal_id"),
                localId);
        repointQueue(inner, adoptedJournalEntity, localId, serverId);
        // Same order as for accounts: the local journal makes room before the server's row comes
        // in.
        inner.deleteWhere(sql::Table<Journal>(), sql::where(QStringLiteral("id = ?"), localId));
        inner.insert(sql::Table<Journal>(), serverRow);
    });
}

} // namespace AccountAdoption

} // namespace ledrovo
