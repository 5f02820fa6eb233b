/*
 * Builds a deterministic SQLite book for the benchmarks, or finds one kept by an earlier run, and
 * gives the ids and dates needed to query it. ShopBook::open derives the row counts from the entry
 * count, names the file after bookVersion, the schema and that count, and returns at once when a
 * file of that name passes its checks. Otherwise it fills a partial file through raw SQLite, adds
 * up the day sums and links the file into place. Rows depend only on their index and the counts,
 * so the sample methods and lastEntryDate recompute ids and dates without opening the file.
 * Changing a row formula or an id therefore calls for a new bookVersion.
 */
#include "ShopBook.h"

#include "data/database/AppDatabase.h"
#include "data/database/LedgerDaySums.h"
#include "platform/sql/Executor.h"

#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>

#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>

namespace ledrovo::bench
{

const QString ShopBook::tenantId = QStringLiteral("bench-tenant");
// Built without a time zone, so Qt takes it as local time: 09:00 on the clock of the machine that
// runs the benchmark. Entry dates, the spread of debts and invoices, and lastEntryDate all count
// from here.
const QDateTime ShopBook::firstEntryDate(QDate(2020, 1, 1), QTime(9, 0));

namespace
{

constexpr int accountCount = 200;
// Used in three places that must agree: the rows writeLedger writes, the counts holdsTheRowsOf
// expects and the total in lastEntryDate. Integer division means a book of fewer than 100 entries
// has no draft.
constexpr int postedPerDraft = 100;
constexpr qint64 secondsBetweenEntries = 600;
constexpr int linesPerInvoice = 3;
// Bump when the rows written change, so that a book of an older run is not reused. The schema the program gives a
// file is part of the name as well (schemaMark).
constexpr int bookVersion = 3;

// Ids that look like the program's own (random UUIDs) but are the same in every run.
QString idOf(const char* kind, qint64 index)
{
    // The namespace and the "kind-index" text fully decide the id. Changing either gives the
    // sample methods ids that a kept book does not hold, and holdsTheRowsOf would not notice,
    // since it compares row counts only.
    static const QUuid space = QUuid::fromString(QStringLiteral("{6d1c3b0e-3c1f-4c55-9d1e-6a7b2c9f0a11}"));
    return QUuid::createUuidV5(space, QStringLiteral("%1-%2").arg(QLatin1String(kind)).arg(index))
        .toString(QUuid::WithoutBraces);
}

using Value = std::variant<std::monostate, qint64, double, QString>;

// One prepared INSERT, run once per row.
class Inserter
{
public:
    // The table and column names are spliced into the SQL text as they stand, with one "?" per
    // column: two columns give "(a, b) VALUES (?, ?)". If preparing fails the constructor throws
    // and the destructor does not run, but SQLite has then left the statement null, so there is
    // nothing to finalize.
    Inserter(sqlite3* connection, const char* table, const std::vector<const char*>& columns)
        : _connection(connection)
    {
        std::string names;
        std::string places;
        for (const char* column : columns) {
            names += (names.empty() ? "" : ", ") + std::string(column);
            places += places.empty() ? "?" : ", ?";
        }
        const std::string text = "INSERT INTO " + std::string(table) + " (" + names + ") VALUES (" + places + ")";
        check(sqlite3_prepare_v2(_connection, text.c_str(), -1, &_statement, nullptr));
    }
    // Statements have to be finalized before their connection is closed, or sqlite3_close refuses
    // with SQLITE_BUSY. The inserters are locals of the write functions, so they are gone by the
    // time open commits or closes, also when an exception unwinds.
    ~Inserter() { sqlite3_finalize(_statement); }
    Inserter(const Inserter&) = delete;
    Inserter& operator=(const Inserter&) = delete;

    // Takes one value per column, in the order given to the constructor. Bindings survive
    // sqlite3_reset, so a column left out would silently repeat the value of the row before. An
    // empty Value is bound as NULL for the same reason: a draft's posted_at must not keep the date
    // of the posted entry written just before it.
    void insert(const std::vector<Value>& values)
    {
        for (std::size_t index = 0; index < values.size(); ++index) {
            // SQLite numbers its parameters from 1, the vector from 0.
            const int place = int(index) + 1;
            const Value& value = values[index];
            if (const auto* number = std::get_if<qint64>(&value))
                sqlite3_bind_int64(_statement, place, *number);
            else if (const auto* real = std::get_if<double>(&value))
                sqlite3_bind_double(_statement, place, *real);
            else if (const auto* text = std::get_if<QString>(&value)) {
                // This buffer dies at the end of the branch, before sqlite3_step reads the
                // parameter, so SQLITE_TRANSIENT is needed to make SQLite take its own copy.
                const QByteArray utf8 = text->toUtf8();
                sqlite3_bind_text(_statement, place, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            } else
                sqlite3_bind_null(_statement, place);
        }
        if (sqlite3_step(_statement) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(_connection));
        // A statement that has been stepped must be reset before it can be bound again for the
        // next row.
        sqlite3_reset(_statement);
    }

private:
    void check(int result) const
    {
        if (result != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(_connection));
    }

    sqlite3* _connection;
    sqlite3_stmt* _statement = nullptr;
};

void execute(sqlite3* connection, const char* text)
{
    char* error = nullptr;
    if (sqlite3_exec(connection, text, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message belongs to SQLite and is copied first, so that it can be freed before the
        // throw leaves the function.
        const std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

qint64 secondsOf(const QDateTime& moment)
{
    return moment.toSecsSinceEpoch();
}

// Writes one journal, the accounts, and then each entry with its two lines. Parents go in before
// the rows that name their ids. It neither begins nor commits a transaction: open wraps it and
// writeCommerce in a single one.
void writeLedger(sqlite3* connection, const ShopBook& book)
{
    const qint64 start = secondsOf(ShopBook::firstEntryDate);
    const QString journalId = idOf("journal", 0);
    Inserter(connection, "journals", {"id", "tenant_id", "journal_type", "code", "name_en", "created_at", "updated_at"})
        .insert({journalId,
                 ShopBook::tenantId,
                 QStringLiteral("general"),
                 QStringLiteral("GJ"),
                 QStringLiteral("General Journal"),
                 start,
                 start});
    Inserter accounts(
        connection,
        "accounts",
        {"id", "tenant_id", "account_type_id", "code", "code_form", "name_en", "created_at", "updated_at"});
    // The five names run in step with account_type_id, as both follow index % 5: account 7 gets
    // type 3, code 1007 and the name "Capital 7".
    static const char* const names[] {"Cash", "Accounts Payable", "Capital", "Sales", "Rent"};
    for (int index = 0; index < accountCount; ++index)
        accounts.insert({idOf("account", index),
                         ShopBook::tenantId,
                         qint64(index % 5 + 1),
                         QString::number(1000 + index),
                         QString::number(1000 + index),
                         QStringLiteral("%1 %2").arg(QLatin1String(names[index % 5])).arg(index),
                         start,
                         start});

    Inserter entries(connection,
                     "transactions",
                     {"id",
                      "tenant_id",
                      "journal_id",
                      "transaction_number",
                      "transaction_date",
                      "description",
                      "status",
                      "posted_at",
                      "created_at",
                      "updated_at"});
    Inserter lines(
        connection, "transaction_lines", {"id", "transaction_id", "account_id", "debit", "credit", "line_order"});
    // Drafts come on top of the posted entries: 100,000 entries give 1,000 drafts and 101,000 rows
    // in transactions, so entryCount stays the exact number of posted ones.
    const qint64 draftCount = book.entryCount / postedPerDraft;
    const qint64 total = book.entryCount + draftCount;
    for (qint64 index = 0; index < total; ++index) {
        // Spreads the drafts evenly: an entry is a draft where the running share index *
        // draftCount / total steps up to the next whole number. With 1,000 drafts in 101,000
        // entries the share is index / 101, so indexes 100, 201, 302 and so on are drafts. The
        // share ends at draftCount, so exactly that many are made, and the last entry is a draft
        // whenever there are drafts at all.
        const bool isDraft = index * draftCount / total != (index + 1) * draftCount / total;
        const QString id = idOf("entry", index);
        const qint64 date = start + index * secondsBetweenEntries;
        // At the cent, as the program stores an amount: 1.00 and 0.37 steps, counted in whole cents.
        const double amount = double(100 + (index % 997) * 37) / 100.0;
        entries.insert({id,
                        ShopBook::tenantId,
                        journalId,
                        QStringLiteral("TXN-%1").arg(index),
                        date,
                        QStringLiteral("Entry %1").arg(index),
                        isDraft ? QStringLiteral("draft") : QStringLiteral("posted"),
                        isDraft ? Value() : Value(date),
                        date,
                        date});
        // Both lines carry the same amount, so each entry balances. Entry 1 debits account 1 and
        // credits account 10 with 1.37. The two accounts never coincide: they differ by 6 * index
        // + 3, which is odd and so no multiple of the 200 accounts.
        lines.insert({idOf("line", 2 * index), id, idOf("account", index % accountCount), amount, 0.0, qint64(1)});
        lines.insert(
            {idOf("line", 2 * index + 1), id, idOf("account", (index * 7 + 3) % accountCount), 0.0, amount, qint64(2)});
    }
}

void writeCommerce(sqlite3* connection, const ShopBook& book)
{
    const qint64 start = secondsOf(ShopBook::firstEntryDate);
    // The time the posted entries take up, in seconds: 60,000,000 for 100,000 entries. Debts and
    // invoices are spread evenly over it. It is 64-bit because it is multiplied by a row index
    // before the division, which soon passes the range of an int.
    const qint64 span = qint64(book.entryCount) * secondsBetweenEntries;
    static const char* const types[] {"customer", "vendor", "both"};
    Inserter contacts(connection,
                      "contacts",
                      {"id",
                       "tenant_id",
                       "name",
                       "name_ar",
                       "contact_type",
                       "code",
                       "phone",
                       "email",
                       "is_active",
                       "created_at",
                       "updated_at"});
    for (int index = 0; index < book.contactCount; ++index)
        contacts.insert({idOf("contact", index),
                         ShopBook::tenantId,
                         QStringLiteral("Contact %1").arg(index, 5, 10, QLatin1Char('0')),
                         QStringLiteral("جهة %1").arg(index),
                         QString::fromLatin1(types[index % 3]),
                         QStringLiteral("C%1").arg(index, 5, 10, QLatin1Char('0')),
                         QStringLiteral("09%1").arg(index, 8, 10, QLatin1Char('0')),
                         QStringLiteral("contact%1@example.com").arg(index),
                         qint64(index % 17 == 0 ? 0 : 1),
                         start,
                         start});

    Inserter debts(connection,
                   "debts",
                   {"id",
                    "tenant_id",
                    "contact_id",
                    "debt_type",
                    "original_amount",
                    "remaining_amount",
                    "currency",
                    "description",
                    "debt_date",
                    "status",
                    "created_at",
                    "updated_at"});
    Inserter payments(
        connection, "debt_payments", {"id", "debt_id", "amount", "payment_method", "payment_date", "created_at"});
    for (int index = 0; index < book.debtCount; ++index) {
        // Steps through the contacts seven at a time. As 7 shares no factor with 20,000, the
        // 60,000 debts of a 100,000-entry book reach each contact exactly three times. The modulo
        // relies on open never giving a count below 3.
        const int contact = (index * 7) % book.contactCount;
        // Follows the types array by the contact's index: vendors (1) owe nothing here, their
        // debts are payable; customers (0) have receivables; contacts of type "both" (2) get
        // either kind, depending on whether the debt's index is odd.
        const bool isPayable = contact % 3 == 1 || (contact % 3 == 2 && index % 2 == 1);
        const double original = 100.0 + double(index % 500) * 3.5;
        const int state = index % 3; // open, partial, paid
        // Keeps paid, remaining amount and status in agreement: debt 1 is partial, with 103.50
        // owed at first, 51.75 paid and 51.75 remaining. A paid debt has exactly 0 remaining,
        // because the same number is subtracted from itself.
        const double paid = state == 0 ? 0.0 : (state == 1 ? original / 2 : original);
        const qint64 date = start + span * index / book.debtCount;
        const QString id = idOf("debt", index);
        debts.insert(
            {id,
             ShopBook::tenantId,
             idOf("contact", contact),
             isPayable ? QStringLiteral("payable") : QStringLiteral("receivable"),
             original,
             original - paid,
             index % 10 == 0 ? QStringLiteral("USD") : QStringLiteral("SDG"),
             QStringLiteral("Debt %1").arg(index),
             date,
             state == 0 ? QStringLiteral("open") : (state == 1 ? QStringLiteral("partial") : QStringLiteral("paid")),
             date,
             date});
        // Open debts get no payment row. The others get a single one for the whole paid sum, dated
        // one day (86,400 seconds) after the debt, so the payment indexes have gaps at every third
        // number.
        if (paid > 0.0)
            payments.insert({idOf("payment", index), id, paid, QStringLiteral("cash"), date + 86400, date + 86400});
    }

    // Codes, barcodes and SKUs are written in plain ASCII, each its own normal form: written twice, as the program
    // keeps them (IdentifyingForms).
    Inserter products(connection,
                      "products",
                      {"id",
                       "tenant_id",
                       "product_type",
                       "code",
                       "name",
                       "name_ar",
                       "category",
                       "unit_price",
                       "cost_price",
                       "track_inventory",
                       "stock_quantity",
                       "reorder_level",
                       "barcode",
                       "code_form",
                       "barcode_form",
                       "is_active",
                       "created_at",
                       "updated_at"});
    // Every tenth product, from index 0 on, is a service that does not track inventory. The
    // category is stored as text and repeats after 20, matching the names written to
    // inventory_categories below. Product barcodes start with 62 and those of stock items with 61,
    // so a barcode search cannot hit both.
    for (int index = 0; index < book.productCount; ++index)
        products.insert({idOf("product", index),
                         ShopBook::tenantId,
                         index % 10 == 0 ? QStringLiteral("service") : QStringLiteral("product"),
                         QStringLiteral("PRD-%1").arg(index, 5, 10, QLatin1Char('0')),
                         QStringLiteral("Product %1").arg(index, 5, 10, QLatin1Char('0')),
                         QStringLiteral("منتج %1").arg(index),
                         QStringLiteral("Category %1").arg(index % 20),
                         10.0 + index % 90,
                         6.0 + index % 50,
                         qint64(index % 10 == 0 ? 0 : 1),
                         double(index % 40),
                         index % 3 == 0 ? Value(5.0) : Value(),
                         QStringLiteral("62%1").arg(index, 10, 10, QLatin1Char('0')),
                         QStringLiteral("PRD-%1").arg(index, 5, 10, QLatin1Char('0')),
                         QStringLiteral("62%1").arg(index, 10, 10, QLatin1Char('0')),
                         qint64(1),
                         start,
                         start});

    Inserter categories(connection, "inventory_categories", {"id", "tenant_id", "name", "created_at", "updated_at"});
    for (int index = 0; index < 20; ++index)
        categories.insert(
            {idOf("category", index), ShopBook::tenantId, QStringLiteral("Category %1").arg(index), start, start});
    Inserter warehouses(connection,
                        "warehouses",
                        {"id", "tenant_id", "code", "code_form", "name", "is_default", "created_at", "updated_at"});
    // Exactly one warehouse, index 0, is the default. The count of 3 has to match the index % 3
    // that assigns the stock items below, or items would name a warehouse that was not written.
    for (int index = 0; index < 3; ++index)
        warehouses.insert({idOf("warehouse", index),
                           ShopBook::tenantId,
                           QStringLiteral("W%1").arg(index),
                           QStringLiteral("W%1").arg(index),
                           QStringLiteral("Warehouse %1").arg(index),
                           qint64(index == 0 ? 1 : 0),
                           start,
                           start});
    Inserter items(connection,
                   "inventory_items",
                   {"id",
                    "tenant_id",
                    "warehouse_id",
                    "category_id",
                    "sku",
                    "sku_form",
                    "name",
                    "name_ar",
                    "quantity",
                    "unit_cost",
                    "selling_price",
                    "reorder_level",
                    "barcode",
                    "barcode_form",
                    "created_at",
                    "updated_at"});
    // Items go round the warehouses and the 20 categories by index. Warehouse 0 comes first in the
    // round, so it gets any remainder: 25,000 items split into 8,334, 8,333 and 8,333, which is
    // what sampleWarehouseId relies on.
    for (int index = 0; index < book.stockItemCount; ++index)
        items.insert({idOf("item", index),
                      ShopBook::tenantId,
                      idOf("warehouse", index % 3),
                      idOf("category", index % 20),
                      QStringLiteral("SKU-%1").arg(index, 6, 10, QLatin1Char('0')),
                      QStringLiteral("SKU-%1").arg(index, 6, 10, QLatin1Char('0')),
                      QStringLiteral("Item %1").arg(index, 6, 10, QLatin1Char('0')),
                      QStringLiteral("صنف %1").arg(index),
                      double(index % 60),
                      4.0 + index % 30,
                      9.0 + index % 45,
                      index % 4 == 0 ? Value(10.0) : Value(),
                      QStringLiteral("61%1").arg(index, 10, 10, QLatin1Char('0')),
                      QStringLiteral("61%1").arg(index, 10, 10, QLatin1Char('0')),
                      start,
                      start});

    Inserter invoices(connection,
                      "invoices",
                      {"id",
                       "tenant_id",
                       "contact_id",
                       "invoice_number",
                       "invoice_type",
                       "invoice_date",
                       "subtotal",
                       "total_amount",
                       "paid_amount",
                       "currency",
                       "status",
                       "created_at",
                       "updated_at"});
    Inserter invoiceLines(
        connection,
        "invoice_lines",
        {"id", "invoice_id", "item_id", "description", "quantity", "unit_price", "line_total", "line_order"});
    static const char* const statuses[] {"draft", "pending", "partial", "paid", "cancelled"};
    for (int index = 0; index < book.invoiceCount; ++index) {
        // Seven invoices in ten are sales. The status below repeats every five, so the two cycles
        // are tied: purchases have an index ending in 7, 8 or 9 and are only ever partial, paid or
        // cancelled, while sales take all five statuses.
        const bool isSales = index % 10 < 7;
        const QString id = idOf("invoice", index);
        const qint64 date = start + span * index / book.invoiceCount;
        double total = 0.0;
        for (int line = 0; line < linesPerInvoice; ++line) {
            const double quantity = 1.0 + (index + line) % 5;
            const double price = 10.0 + (index * 3 + line) % 90;
            // The lines are written first and their sum becomes the invoice's subtotal and total,
            // so header and lines agree. Invoice 2 has 3 x 16, 4 x 17 and 5 x 18, a total of 206.
            total += quantity * price;
            invoiceLines.insert({idOf("invoice-line", qint64(index) * linesPerInvoice + line),
                                 id,
                                 idOf("item", (index + line * 11) % book.stockItemCount),
                                 QStringLiteral("Item %1").arg((index + line * 11) % book.stockItemCount),
                                 quantity,
                                 price,
                                 quantity * price,
                                 qint64(line)});
        }
        const char* status = statuses[index % 5];
        const double paid = qstrcmp(status, "paid") == 0 ? total : (qstrcmp(status, "partial") == 0 ? total / 3 : 0.0);
        invoices.insert({id,
                         ShopBook::tenantId,
                         idOf("contact", (index * 13) % book.contactCount),
                         QStringLiteral("%1-%2")
                             .arg(isSales ? QStringLiteral("INV") : QStringLiteral("BILL"))
                             .arg(index, 6, 10, QLatin1Char('0')),
                         isSales ? QStringLiteral("sales") : QStringLiteral("purchase"),
                         date,
                         total,
                         total,
                         paid,
                         index % 8 == 0 ? QStringLiteral("USD") : QStringLiteral("SDG"),
                         QString::fromLatin1(status),
                         date,
                         date});
    }
}

// Whether the file holds the rows this generator writes for `book`. A book kept from a run of an older
// generator, or one cut short, would make every check of the benchmarks fail (or pass) for the wrong reason.
bool holdsTheRowsOf(const ShopBook& book)
{
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(book.path.toUtf8().constData(), &connection, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, so it is closed on this
        // path too.
        sqlite3_close(connection);
        return false;
    }
    // The same sum as in writeLedger, posted entries plus drafts. The list below must follow any
    // change to the number of rows written, or each run would reject its kept book and write it
    // again.
    const qint64 entries = book.entryCount + book.entryCount / postedPerDraft;
    const std::vector<std::pair<const char*, qint64>> expected {
        {"SELECT count(*) FROM transactions", entries},
        {"SELECT count(*) FROM transaction_lines", 2 * entries},
        {"SELECT count(*) FROM contacts", book.contactCount},
        {"SELECT count(*) FROM debts", book.debtCount},
        {"SELECT count(*) FROM products", book.productCount},
        {"SELECT count(*) FROM inventory_items", book.stockItemCount},
        {"SELECT count(*) FROM invoices", book.invoiceCount},
        {"SELECT count(*) FROM invoice_lines", qint64(book.invoiceCount) * linesPerInvoice},
    };
    bool isComplete = true;
    for (const auto& [text, count] : expected) {
        sqlite3_stmt* statement = nullptr;
        // A missing table makes the prepare fail, which counts as an incomplete book. The column
        // is read below only after isRead has proved that there is a row, and finalizing a null
        // statement does nothing.
        const bool isRead = sqlite3_prepare_v2(connection, text, -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW;
        isComplete = isComplete && isRead && sqlite3_column_int64(statement, 0) == count;
        sqlite3_finalize(statement);
    }
    sqlite3_close(connection);
    return isComplete;
}

void createSchema(const QString& path)
{
    // The setting that is read gets discarded: the call serves to have AppDatabase open the file
    // and give it its schema. The close is awaited because the callers go on to open the same file
    // with a raw SQLite connection.
    AppDatabase database([path] { return path; });
    QCoro::waitFor(database.getSetting());
    QCoro::waitFor(database.close());
}

// The tables, indexes and triggers of a file and its version number, as one text; empty when it cannot be read.
QByteArray schemaOf(const QString& path)
{
    sqlite3* connection = nullptr;
    QByteArray schema;
    if (sqlite3_open_v2(path.toUtf8().constData(), &connection, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // The version comes first, then one line per object in a fixed order, so files with the
        // same schema give the same bytes and can be compared or hashed. Names starting with
        // sqlite_ belong to SQLite itself. coalesce is there because a NULL sql would turn the
        // whole concatenated row into NULL.
        for (const char* text : {"PRAGMA user_version",
                                 "SELECT type || ' ' || name || ' ' || coalesce(sql, '') FROM sqlite_master "
                                 "WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name"}) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(connection, text, -1, &statement, nullptr) == SQLITE_OK) {
                while (sqlite3_step(statement) == SQLITE_ROW)
                    schema.append(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))).append('\n');
            }
            sqlite3_finalize(statement);
        }
    }
    sqlite3_close(connection);
    return schema;
}

// The schema this build of the program gives a new file.
QByteArray newSchema()
{
    // Removed with its content when the function returns; by then the schema has been copied into
    // a byte array and both connections to the file are closed.
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("schema.db"));
    createSchema(path);
    const QByteArray schema = schemaOf(path);
    if (schema.isEmpty())
        throw std::runtime_error("cannot read the schema of a new book");
    return schema;
}

// The program adds up the day sums of the days that the rows written above marked before it reads its first dated
// statement: done here, so that no timed read pays for it once.
void addUpDaySums(const QString& path)
{
    // Runs on the partial file, after the raw connection has committed and closed. The sums are
    // therefore part of the book before it gets its final name, and a reused book already has
    // them.
    AppDatabase database([path] { return path; });
    QElapsedTimer timer;
    timer.start();
    auto addUp = [](sql::Executor& executor) { LedgerDaySums::bringUpToDate(executor); };
    QCoro::waitFor(database.run(addUp));
    std::printf("adding up the day sums of the new book took %lld ms\n", static_cast<long long>(timer.elapsed()));
    QCoro::waitFor(database.close());
}

} // namespace

ShopBook ShopBook::open(int entryCount, const QString& folderPath)
{
    ShopBook book;
    book.entryCount = entryCount;
    // Scales a count given per 100,000 entries: 1,000 entries give 200 contacts and 600 debts. The
    // product is 64-bit since 60,000 * 100,000 does not fit an int. The minimum of 3 keeps tiny
    // books from having a count of zero, by which the write functions would divide.
    const auto scaled = [entryCount](int per100k) { return std::max(3, int(qint64(per100k) * entryCount / 100'000)); };
    book.contactCount = scaled(20'000);
    book.debtCount = scaled(60'000);
    book.productCount = scaled(10'000);
    book.stockItemCount = scaled(25'000);
    book.invoiceCount = scaled(50'000);
    const QString folderName
        = folderPath.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::TempLocation) : folderPath;
    QDir().mkpath(folderName);
    const QDir folder(folderName);
    // A book kept by a build with another schema (an older version, tables or triggers it did not have) has
    // another name: opened by this build it would be brought up to date first, and the benchmarks would time that.
    const QByteArray schema = newSchema();
    // Ten hex digits keep the name short. Two schemas that happened to share them are still told
    // apart, as the full text is compared below before a kept book is reused.
    const QString mark
        = QString::fromLatin1(QCryptographicHash::hash(schema, QCryptographicHash::Sha1).toHex().left(10));
    book.path
        = folder.filePath(QStringLiteral("ledrovo-shop-book-v%1-%2-%3.db").arg(bookVersion).arg(mark).arg(entryCount));
    if (QFile::exists(book.path)) {
        if (holdsTheRowsOf(book) && schemaOf(book.path) == schema)
            return book;
        // Not a book this build wrote whole (books are put in place whole, below): written again.
        QFile::remove(book.path);
    }

    std::printf("writing the shop book of %d entries to %s ...\n", entryCount, qPrintable(book.path));
    std::fflush(stdout);
    // A file of this run's own, put in place whole: runs started at the same time (the tests of several
    // builds on one machine) never write into one another's file, and none reads a half-written book.
    const QString partial
        = book.path + QStringLiteral(".partial-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The schema has to exist before the raw connection opens the file: the inserters prepare
    // against its tables, and SQLITE_OPEN_READWRITE without the create flag fails on a missing
    // file instead of making an empty one.
    createSchema(partial);
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(partial.toUtf8().constData(), &connection, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the shop book");
    try {
        // Skips waiting for the disk, since a run that fails throws this file away. It has to come
        // before BEGIN, because SQLite does not change this setting inside a transaction. One
        // transaction for all rows saves a commit per insert.
        execute(connection, "PRAGMA synchronous = OFF");
        execute(connection, "BEGIN");
        writeLedger(connection, book);
        writeCommerce(connection, book);
        execute(connection, "COMMIT");
    } catch (...) {
        // Closing rolls back the open transaction. The inserters were already finalized while the
        // exception unwound, so the close is not refused and the partial file can be deleted.
        sqlite3_close(connection);
        QFile::remove(partial);
        throw;
    }
    sqlite3_close(connection);
    addUpDaySums(partial);
    // link() puts the book in place only where none is yet, in one step. A book another run put there meanwhile
    // stays: runs may have it open already, and a file replaced under them would meet their journal and
    // shared-memory files, which go by the name, with another book's pages.
    const bool linked = ::link(partial.toUtf8().constData(), book.path.toUtf8().constData()) == 0;
    // errno is read straight after link(), before QFile::remove can overwrite it. EEXIST means
    // that another run has finished the same book first, which is as good: the name stands for the
    // same version, schema and entry count.
    const bool keptByAnother = !linked && errno == EEXIST;
    // After a successful link both names lead to the same file, so this drops only the spare name.
    // In the other cases it deletes this run's own work.
    QFile::remove(partial);
    if (!linked && !keptByAnother)
        throw std::runtime_error("cannot keep the shop book");
    return book;
}

QString ShopBook::copyInto(const QTemporaryDir& folder) const
{
    // The name is fixed and QFile::copy does not overwrite, so a second call with the same folder
    // returns an empty string. Each copy needs a folder of its own.
    const QString copy = folder.filePath(QStringLiteral("book.db"));
    return folder.isValid() && QFile::copy(path, copy) ? copy : QString();
}

QDateTime ShopBook::lastEntryDate() const
{
    // Counts the drafts as well, since they take up ten-minute steps like posted entries. For
    // 100,000 entries the last index is 100,999, which is 60,599,400 seconds, or 701 days, 9 hours
    // and 10 minutes, after the first entry.
    const qint64 total = entryCount + entryCount / postedPerDraft;
    return firstEntryDate.addSecs((total - 1) * secondsBetweenEntries);
}

QString ShopBook::sampleContactId() const
{
    // In a 100,000-entry book this is contact 10,000, a vendor with debts 10,000, 30,000 and
    // 50,000: one partial, one open and one paid.
    return idOf("contact", contactCount / 2);
}

QString ShopBook::sampleInvoiceId() const
{
    // In a 100,000-entry book this is INV-025000, a sales invoice in draft status, with three
    // lines like all the others.
    return idOf("invoice", invoiceCount / 2);
}

QString ShopBook::sampleAccountId() const
{
    // Account 0 is debited by entries 0, 200, 400 and so on, and credited by entries 171, 371 and
    // so on, so it gets two lines in every 200 entries.
    return idOf("account", 0);
}

QString ShopBook::sampleProductId() const
{
    // The middle index decides what kind of product this is: 5,000 in a 100,000-entry book is a
    // multiple of ten and so a service without inventory tracking.
    return idOf("product", productCount / 2);
}

QString ShopBook::sampleEntryId() const
{
    // Half of the posted count is below the total with drafts, so the entry exists in any book
    // with at least one entry. For 100,000 entries it is number 50,000, a posted one of 56.50 that
    // debits the account of sampleAccountId.
    return idOf("entry", entryCount / 2);
}

QString ShopBook::sampleWarehouseId() const
{
    return idOf("warehouse", 0);
}

} // namespace ledrovo::bench
