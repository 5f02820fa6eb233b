#include "data/sync/SyncedTables.h"

#include "data/database/IdentifyingForms.h"
#include "data/repositories/AccountAdoption.h"
#include "data/repositories/PageDecimals.h"
#include "data/sync/PulledEntryFigures.h"
#include "data/sync/PulledInvoiceFigures.h"
#include "data/sync/StockCounts.h"

namespace ledrovo::syncedtables
{

namespace
{

// Replaces one word of a text member by another, where the body names it.
void replaceWord(Json& body, const char* key, const char* from, const char* to)
{
    const auto found = body.find(key);
    if (found != body.end() && *found == from)
        *found = to;
}

// The unique key of an identifying column, as IdentifyingForms names it.
UniqueKey identifyingKey(const char* table, const char* column)
{
    const IdentifyingKey* key = IdentifyingForms::keyOf(QString::fromLatin1(table), QString::fromLatin1(column));
    return UniqueKey {key->column, key->what, key->nameColumn};
}

WireReference accountReference(const QString& column, const QString& what)
{
    return WireReference {column, QStringLiteral("accounts"), what};
}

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

// The decimals of the currency a row's money is in: the server's copy's currency when it names one, else the
// currency of the row held here.
template <typename R>
int currencyDecimals(sql::Executor&,
                     pagedecimals::Lookup& decimals,
                     const ServerRow<R>& server,
                     const std::optional<R>& local)
{
    const sql::Value<QString>& named = server.overwrite.currency;
    const bool isNamed = named.isPresent() && !named.isNullMarker();
    const QString code = local && !isNamed ? local->currency : server.row.currency.value();
    return decimals.of(code);
}

// The decimals of the business's own currency (its tenants row), which the money of a row without a currency of
// its own is counted in.
template <typename R>
int bookDecimals(sql::Executor& executor,
                 pagedecimals::Lookup& decimals,
                 const ServerRow<R>& server,
                 const std::optional<R>&)
{
    return decimals.of(CurrencyRepository::bookCurrencyOf(executor, TenantsTable(), server.tenantId));
}

bool namesStockCurrency(const ServerRow<InventoryItem>& server)
{
    const sql::Value<QString>& named = server.overwrite.currency;
    return named.isPresent() && !named.isNullMarker() && !named.value().isEmpty();
}

// A stock item's cost and price are in its own currency: the one the server's copy names, else the one of the item
// held here; an item that names none is in the business's.
QString stockCurrency(sql::Executor& executor,
                      const ServerRow<InventoryItem>& server,
                      const std::optional<InventoryItem>& local)
{
    if (namesStockCurrency(server))
        return server.overwrite.currency.value();
    if (local && !local->currency.isEmpty())
        return local->currency;
    return CurrencyRepository::bookCurrencyOf(executor, TenantsTable(), server.tenantId);
}

int stockDecimals(sql::Executor& executor,
                  pagedecimals::Lookup& decimals,
                  const ServerRow<InventoryItem>& server,
                  const std::optional<InventoryItem>& local)
{
    return decimals.of(stockCurrency(executor, server, local));
}

// An item the server's copy names no currency of is written in the currency its money was held at, rather than in
// the column's default.
PulledCheck<InventoryItem> stockInItsCurrency(sql::Executor& executor,
                                              const ServerRow<InventoryItem>& server,
                                              const std::optional<InventoryItem>& local)
{
    if (namesStockCurrency(server))
        return {};
    PulledCheck<InventoryItem> checked;
    checked.completedRow = server.row;
    checked.completedRow->currency = stockCurrency(executor, server, local);
    return checked;
}

// The server's count of an item plus the changes of it made here that wait to go, and the cost of the stock taken in
// here last.
bool addWaitingStockChange(sql::Executor& executor, ServerRow<InventoryItem>& server)
{
    bool changed = false;
    if (server.overwrite.quantity.isPresent()) {
        const double change = stockChangeNotIn(executor, server.id, server.overwrite.quantity.value());
        if (change != 0.0) {
            server.overwrite.quantity = server.overwrite.quantity.value() + change;
            server.row.quantity = server.row.quantity.value() + change;
            changed = true;
        }
    }
    if (server.overwrite.unitCost.isPresent()) {
        if (const std::optional<double> cost = waitingUnitCost(executor, server.id)) {
            server.overwrite.unitCost = *cost;
            server.row.unitCost = *cost;
            changed = true;
        }
    }
    return changed;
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

const SyncedTable<Contact>& contacts()
{
    static const SyncedTable<Contact> table {
        .entityType = QStringLiteral("contact"),
        .basePath = QStringLiteral("/api/v1/contacts"),
        .conflictStatuses = {409, 400},
        // The server takes the id from the request.
        .notQueued = {QStringLiteral("id")},
        .references = {accountReference(QStringLiteral("receivable_account_id"), QStringLiteral("contact's account")),
                       accountReference(QStringLiteral("payable_account_id"), QStringLiteral("contact's account"))},
        .listed = true,
        .listQuery = {{QStringLiteral("include_inactive"), QStringLiteral("true")}},
        // A credit limit is in the business's own currency.
        .moneyColumns = {QStringLiteral("credit_limit")},
        .moneyDecimals = bookDecimals<Contact>,
    };
    return table;
}

const SyncedTable<Product>& products()
{
    static const SyncedTable<Product> table {
        .entityType = QStringLiteral("product"),
        .basePath = QStringLiteral("/api/v1/products"),
        // Some servers give the code as "sku".
        .wireNames = {{QStringLiteral("code"), "sku", false}},
        // The stock is counted here; a server that starts a product at its own count hears this one.
        .notCompleted = {QStringLiteral("stock_quantity")},
        .reasserted = {QStringLiteral("stock_quantity")},
        // Queued as "goods" by earlier versions; the server knows it as "product".
        .encode = [](Json& body) { replaceWord(body, "product_type", "goods", "product"); },
        // Neither a create nor an edit queues the stock count.
        .notQueued = {QStringLiteral("stock_quantity")},
        .notEdited = {QStringLiteral("stock_quantity")},
        // A server type of "goods", or none, is a "product" here.
        .decode = [](Json& object) { replaceWord(object, "product_type", "goods", "product"); },
        .fallbacks = {{QStringLiteral("product_type"), Json("product")}},
        .references = {accountReference(QStringLiteral("revenue_account_id"), QStringLiteral("product's account")),
                       accountReference(QStringLiteral("expense_account_id"), QStringLiteral("product's account")),
                       accountReference(QStringLiteral("inventory_account_id"), QStringLiteral("product's account"))},
        .uniqueKeys = {identifyingKey("products", "code"), identifyingKey("products", "barcode")},
        .listed = true,
        .moneyColumns = {QStringLiteral("unit_price"), QStringLiteral("cost_price")},
        .moneyDecimals = currencyDecimals<Product>,
    };
    return table;
}

// The lines travel under the ids they have here, like the invoice: a server that named them itself would
// send them back as further lines of the same invoice.
const SyncedTable<Invoice>& invoices()
{
    static const SyncedTable<Invoice> table {
        .entityType = QStringLiteral("invoice"),
        .basePath = QStringLiteral("/api/v1/invoices"),
        .conflictStatuses = {409, 400},
        // Payments are recorded here and never sent: a server that starts an invoice unpaid hears what was paid.
        .notCompleted = {QStringLiteral("paid_amount"), QStringLiteral("status")},
        .reasserted = {QStringLiteral("paid_amount"), QStringLiteral("status")},
        // A stored "sale" is a sales invoice.
        .encode = [](Json& body) { replaceWord(body, "invoice_type", "sale", "sales"); },
        .children = childLinesOf(&invoiceLines, QStringLiteral("invoice_id"), QStringLiteral("line_order")),
        .notQueued = {QStringLiteral("paid_amount"), QStringLiteral("status")},
        // The journal entry and the debt are linked here, after the invoice was sent, and no update carries
        // them; the server knows a paid amount only if it was given one. A copy without them keeps the local
        // ones, and a newer copy brought back by a status change does not wipe out what was paid.
        .keptWhenNull = {QStringLiteral("transaction_id"),
                         QStringLiteral("debt_id"),
                         QStringLiteral("paid_amount"),
                         QStringLiteral("status")},
        .references
        = {{QStringLiteral("contact_id"), QStringLiteral("contacts"), QStringLiteral("invoice's contact")},
           {QStringLiteral("transaction_id"), QStringLiteral("transactions"), QStringLiteral("invoice's entry")},
           {QStringLiteral("debt_id"), QStringLiteral("debts"), QStringLiteral("invoice's debt")}},
        .uniqueKeys = {UniqueKey {
            QStringLiteral("invoice_number"), QStringLiteral("رقم الفاتورة"), QStringLiteral("contact_id"), true}},
        // A copy whose figures disagree with its lines, or that would change the amounts the book holds, stays out.
        .check = checkPulledInvoice,
        .listed = true,
        .moneyColumns = {QStringLiteral("subtotal"),
                         QStringLiteral("tax_amount"),
                         QStringLiteral("discount_amount"),
                         QStringLiteral("total_amount"),
                         QStringLiteral("paid_amount")},
        .moneyDecimals = currencyDecimals<Invoice>,
    };
    return table;
}

// Read under their invoice, whatever invoice the server's line names. A line's item may be a stock item or a
// product.
const SyncedTable<InvoiceLine>& invoiceLines()
{
    static const SyncedTable<InvoiceLine> table {
        .entityType = QStringLiteral("invoice_line"),
        .wireNames = {{QStringLiteral("item_id"), "product_id", false}},
        // A line goes under its invoice and in its place; its id and total join it as it is sent.
        .notQueued = {QStringLiteral("id"),
                      QStringLiteral("invoice_id"),
                      QStringLiteral("line_total"),
                      QStringLiteral("line_order")},
        .references
        = {{QStringLiteral("item_id"), QStringLiteral("inventory_items"), QStringLiteral("invoice line's item")},
           {QStringLiteral("item_id"), QStringLiteral("products"), QStringLiteral("invoice line's item")},
           accountReference(QStringLiteral("account_id"), QStringLiteral("invoice line's account"))},
        .moneyColumns = {QStringLiteral("unit_price"), QStringLiteral("line_total")},
    };
    return table;
}

const SyncedTable<Debt>& debts()
{
    static const SyncedTable<Debt> table {
        .entityType = QStringLiteral("debt"),
        .basePath = QStringLiteral("/api/v1/debts"),
        .conflictStatuses = {409, 400},
        // What remains follows from the payments, which are sent after the debt.
        .notCompleted = {QStringLiteral("remaining_amount"), QStringLiteral("status")},
        // The server takes the id from the request and sets the rest itself.
        .notQueued = {QStringLiteral("id"),
                      QStringLiteral("remaining_amount"),
                      QStringLiteral("status"),
                      QStringLiteral("transaction_id")},
        .references
        = {{QStringLiteral("contact_id"), QStringLiteral("contacts"), QStringLiteral("debt's contact")},
           {QStringLiteral("transaction_id"), QStringLiteral("transactions"), QStringLiteral("debt's entry")}},
        .listed = true,
        .moneyColumns = {QStringLiteral("original_amount"), QStringLiteral("remaining_amount")},
        .moneyDecimals = currencyDecimals<Debt>,
    };
    return table;
}

// Created under their debt's path and never changed there; their tenant is their debt's.
const SyncedTable<DebtPayment>& debtPayments()
{
    static const SyncedTable<DebtPayment> table {
        .entityType = QStringLiteral("debt_payment"),
        .basePath = QStringLiteral("/api/v1/debts"),
        .conflictStatuses = {409, 400},
        .request
        = [](const QString& basePath, const PendingSync& record, const Json& payload) -> std::optional<PushRequest> {
            if (record.operation != QLatin1String("create"))
                return std::nullopt;
            const std::optional<QString> debtId = wire::namedId(payload, "debt_id");
            if (!debtId)
                throw UnsendableRecord("The payment names no debt");
            return PushRequest {"POST", basePath + QLatin1Char('/') + *debtId + QStringLiteral("/payments"), payload};
        },
        .notQueued = {QStringLiteral("id"), QStringLiteral("transaction_id")},
        .references
        = {{QStringLiteral("transaction_id"), QStringLiteral("transactions"), QStringLiteral("payment's entry")}},
        .parent = WireParent {QStringLiteral("debt_id"),
                              QStringLiteral("debts"),
                              QStringLiteral("payment's debt"),
                              QStringLiteral("دفعة دين وصلت من الخادم قبل دَينها؛ تُسجَّل حين يصل الدَّين")},
        .moneyColumns = {QStringLiteral("amount")},
        // In the currency of the debt it pays.
        .moneyDecimals =
            [](sql::Executor& executor,
               pagedecimals::Lookup& decimals,
               const ServerRow<DebtPayment>& server,
               const std::optional<DebtPayment>&) {
                const QList<sql::SqlRow> debt
                    = executor.select(QStringLiteral("SELECT currency FROM debts WHERE id = ?"),
                                      {sql::toSql(server.parentId.value_or(QString()))});
                const QString code
                    = debt.isEmpty() ? QString() : debt.first().read<QString>(QStringLiteral("currency"));
                return decimals.of(code);
            },
    };
    return table;
}

const SyncedTable<ExchangeRate>& exchangeRates()
{
    static const SyncedTable<ExchangeRate> table {
        .entityType = QStringLiteral("exchange_rate"),
        .basePath = QStringLiteral("/api/v1/exchange-rates"),
        .conflictStatuses = {409, 400, 404},
        .required = {QStringLiteral("rate")},
        .fallbacks = {{QStringLiteral("source"), Json("manual")}},
        .listed = true,
    };
    return table;
}

const SyncedTable<Warehouse>& warehouses()
{
    static const SyncedTable<Warehouse> table {
        .entityType = QStringLiteral("warehouse"),
        .basePath = QStringLiteral("/api/v1/inventory/warehouses"),
        .conflictStatuses = {409, 400},
        .requeued = true,
        .uniqueKeys = {identifyingKey("warehouses", "code")},
        .listed = true,
    };
    return table;
}

const SyncedTable<InventoryCategory>& inventoryCategories()
{
    static const SyncedTable<InventoryCategory> table {
        .entityType = QStringLiteral("inventory_category"),
        .basePath = QStringLiteral("/api/v1/inventory/categories"),
        .conflictStatuses = {409, 400},
        .requeued = true,
    };
    return table;
}

const SyncedTable<InventoryItem>& inventoryItems()
{
    static const SyncedTable<InventoryItem> table {
        .entityType = QStringLiteral("inventory_item"),
        .basePath = QStringLiteral("/api/v1/inventory/items"),
        .conflictStatuses = {409, 400},
        .requeued = true,
        // The server calls the reorder level "reorder_point" and keeps no account ids on items.
        .wireNames = {{QStringLiteral("reorder_level"), "reorder_point", true}},
        .notSent = {QStringLiteral("inventory_account_id"),
                    QStringLiteral("cogs_account_id"),
                    QStringLiteral("sales_account_id")},
        // A create carries the count the server last had; the changes made here since follow it after the
        // run's pulls (StockCounts.h).
        .sentRows = countsAsTheServerHasThem,
        .references
        = {{QStringLiteral("warehouse_id"), QStringLiteral("warehouses"), QStringLiteral("item's warehouse")},
           {QStringLiteral("category_id"), QStringLiteral("inventory_categories"), QStringLiteral("item's category")},
           accountReference(QStringLiteral("inventory_account_id"), QStringLiteral("item's account")),
           accountReference(QStringLiteral("cogs_account_id"), QStringLiteral("item's account")),
           accountReference(QStringLiteral("sales_account_id"), QStringLiteral("item's account"))},
        .uniqueKeys = {identifyingKey("inventory_items", "sku")},
        .check = stockInItsCurrency,
        // A pulled count is the server's and the changes made here that it has not taken yet.
        .addLocalShare = addWaitingStockChange,
        .listed = true,
        .moneyColumns = {QStringLiteral("unit_cost"), QStringLiteral("selling_price")},
        .moneyDecimals = stockDecimals,
    };
    return table;
}

// Never sent: an item's count and cost travel in the item's own record. Records an older version queued wait
// only to be taken out of the queue; their tenant is their item's.
const SyncedTable<InventoryMovement>& inventoryMovements()
{
    static const SyncedTable<InventoryMovement> table {
        .entityType = QStringLiteral("inventory_movement"),
        .parent
        = WireParent {QStringLiteral("item_id"), QStringLiteral("inventory_items"), QStringLiteral("movement's item")},
    };
    return table;
}

QList<PushGroup> pushOrder()
{
    return {
        {{syncedMember(accounts())}},
        {{syncedMember(contacts())}},
        {{syncedMember(products())}},
        {{syncedMember(warehouses()), syncedMember(inventoryCategories()), syncedMember(inventoryItems())}},
        {{syncedMember(invoices())}},
        // Payments wait for their debts: a debt the server has not got yet would refuse them.
        {{syncedMember(debts()), syncedMember(debtPayments())}},
        {{syncedMember(exchangeRates())}},
        // The entries go even when the journals stopped: each stops on its own.
        {{syncedMember(journals()), syncedMember(transactions())}, false},
    };
}

QList<PullGroup> feedPulls()
{
    const auto group = [](QList<SyncedMember> members, bool typeRequired) {
        PullGroup pull {{}, typeRequired, std::move(members)};
        for (const SyncedMember& member : pull.members)
            pull.entityTypes.append(member.entityType);
        return pull;
    };
    return {
        group({syncedMember(contacts())}, false),
        group({syncedMember(products())}, false),
        group({syncedMember(invoices())}, false),
        // Payments after their debts, warehouses and categories before the items that name them.
        group({syncedMember(debts()), syncedMember(debtPayments())}, true),
        group({syncedMember(warehouses()), syncedMember(inventoryCategories()), syncedMember(inventoryItems())}, true),
        group({syncedMember(exchangeRates())}, true),
    };
}

PullGroup accountSnapshot()
{
    return PullGroup {{QStringLiteral("account")}, true, {syncedMember(accounts())}, true};
}

PullGroup entrySnapshot()
{
    // Journals first: the entries name them.
    return PullGroup {{QStringLiteral("transaction"), QStringLiteral("journal")},
                      true,
                      {syncedMember(journals()), syncedMember(transactions())},
                      true};
}

QString tenantOfRecordSql(const QString& type, const QString& id)
{
    const QList<SyncedMember> members {syncedMember(accounts()),
                                       syncedMember(journals()),
                                       syncedMember(transactions()),
                                       syncedMember(contacts()),
                                       syncedMember(products()),
                                       syncedMember(invoices()),
                                       syncedMember(debts()),
                                       syncedMember(debtPayments()),
                                       syncedMember(exchangeRates()),
                                       syncedMember(warehouses()),
                                       syncedMember(inventoryCategories()),
                                       syncedMember(inventoryItems()),
                                       syncedMember(inventoryMovements())};
    QString cases;
    for (const SyncedMember& member : members)
        cases += QStringLiteral(" WHEN '%1' THEN (%2)").arg(member.entityType, member.tenantOf(id));
    return QStringLiteral("CASE %1%2 END").arg(type, cases);
}

} // namespace ledrovo::syncedtables
