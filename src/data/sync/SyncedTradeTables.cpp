// The descriptions of the trade's synced tables: contacts, products, invoices and their lines, debts and their
// payments, exchange rates.

#include "data/repositories/PageDecimals.h"
#include "data/sync/PulledInvoiceFigures.h"
#include "data/sync/QueuedPayloads.h"
#include "data/sync/SyncedChildLines.h"
#include "data/sync/SyncedTableKeys.h"
#include "data/sync/SyncedTables.h"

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

} // namespace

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

} // namespace ledrovo::syncedtables
