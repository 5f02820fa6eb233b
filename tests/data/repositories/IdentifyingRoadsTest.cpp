// One identifying text however it is typed, on every road that checks or finds one: the forms of products, stock
// items, warehouses, accounts and transfers, the point-of-sale scan and the searches. The book holds "AB-12.5" in
// each; every look-alike spelling of it is refused or finds what holds it, and another value is taken.

#include "RepositoryBook.h"
#include "SqliteShell.h"
#include "data/errors/DataError.h"
#include "data/repositories/InventoryRepository.h"
#include "data/repositories/ProductFieldTaken.h"
#include "data/repositories/ProductListReader.h"
#include "data/repositories/ProductRepository.h"
#include "data/repositories/StockListReader.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace ledrovo
{
namespace
{

using testing::RepositoryBook;
using testing::runShell;
using testing::ShellRun;
using testing::tenantA;

// The one spelling SetUp writes into the book. It mixes letters, a dash, digits and a decimal
// point, so that each row of the table below has a character to replace or to slip something
// beside.
const QString held = QStringLiteral("AB-12.5");

struct Spelling
{
    const char* name;
    const char* typed; // "AB-12.5" typed another way
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Spelling. Without it a failing case would be printed as the raw bytes of two pointers.
void PrintTo(const Spelling& spelling, std::ostream* out)
{
    *out << spelling.name;
}

const Spelling spellings[] = {
    {"cyrillicLetters", "\u0410\u0412-12.5"},
    {"greekLetters", "\u0391\u0392-12.5"},
    {"hyphen", "AB\u201012.5"},
    {"nonBreakingHyphen", "AB\u201112.5"},
    {"figureDash", "AB\u201212.5"},
    {"enDash", "AB\u201312.5"},
    {"minusSign", "AB\u221212.5"},
    {"arabicDigitsAndDecimalSeparator", "AB-\u0661\u0662\u066b\u0665"},
    {"persianDigits", "AB-\u06f1\u06f2.\u06f5"},
    {"fullwidthForms", "\uff21\uff22\uff0d\uff11\uff12\uff0e\uff15"},
    {"tatweel", "AB-1\u06402.5"},
    {"combiningMark", "A\u0301B-12.5"},
    {"blanksAndInvisibles", "AB -\u200b12.5\u200f"},
};

class IdentifyingRoads : public ::testing::Test
{
protected:
    // Runs before each test and each spelling. The product holds the value both as code and as
    // barcode, and the product and item are kept so that later lookups can be compared by id.
    void SetUp() override
    {
        product = write(products.createProduct(newProduct(held, held)));
        item = write(inventory.createItem(newItem(held)));
        write(inventory.createWarehouse(newWarehouse(held)));
        write(book.accounts().createAccount(newAccount(held)));
        write(book.bankTransactions().createTransaction(newTransfer(held)));
    }

    // Takes the task as an rvalue because waiting for it uses it up. A refused write leaves here
    // as an exception, which the throw and no-throw expectations below depend on.
    template <typename T>
    static T write(QCoro::Task<T>&& task)
    {
        return RepositoryBook::wait(std::move(task));
    }

    // Code and barcode are optional so that a test can send one without the other. With both
    // clashing at once, the kind of refusal could not show that each is checked by itself.
    static NewProduct newProduct(const std::optional<QString>& code, const std::optional<QString>& barcode)
    {
        return NewProduct {.tenantId = tenantA,
                           .productType = producttype::goods,
                           .name = QStringLiteral("Product"),
                           .code = code,
                           .barcode = barcode};
    }
    static NewInventoryItem newItem(const QString& sku)
    {
        NewInventoryItem item;
        item.tenantId = tenantA;
        item.sku = sku;
        item.name = QStringLiteral("Item");
        return item;
    }
    static NewWarehouse newWarehouse(const QString& code)
    {
        NewWarehouse warehouse;
        warehouse.tenantId = tenantA;
        warehouse.code = code;
        warehouse.name = QStringLiteral("Warehouse");
        return warehouse;
    }
    // Not static like its neighbours: the id of the account type has to be looked up in this
    // test's book.
    NewAccount newAccount(const QString& code)
    {
        return NewAccount {.tenantId = tenantA,
                           .accountTypeId = book.typeId(QStringLiteral("asset")),
                           .code = code,
                           .nameEn = QStringLiteral("Account")};
    }
    // The amount is the same for each transfer, so the reference is the one thing in which two of
    // them differ.
    static NewBankTransaction newTransfer(const QString& reference)
    {
        return NewBankTransaction {.tenantId = tenantA, .amount = 100.0, .referenceNumber = reference};
    }

    // The kind of refusal a write met, or none when it was taken.
    template <typename T>
    static std::optional<DataErrorKind> refusalOf(QCoro::Task<T>&& task)
    {
        // Catches DataRefusal and nothing else: another kind of exception goes on to fail the test
        // instead of passing for a write that was taken. An empty result never equals a
        // DataErrorKind, so a look-alike that is accepted fails the comparison too.
        try {
            RepositoryBook::wait(std::move(task));
        } catch (const DataRefusal& refusal) {
            return refusal.kind();
        }
        return std::nullopt;
    }

    // Declared before the repositories and readers because members are built in this order and
    // each of them is given this book's database. Destruction runs the other way, so the book
    // outlives them.
    RepositoryBook book;
    ProductRepository products {book.database()};
    InventoryRepository inventory {book.database()};
    ProductListReader productList {book.database()};
    StockListReader stockList {book.database()};
    Product product;
    InventoryItem item;
};

class LookAlikeSpelling : public IdentifyingRoads, public ::testing::WithParamInterface<Spelling>
{
};

// Sends one spelling first down the writing roads, where it must be refused, and then down the
// finding roads, where it must lead to the rows SetUp made. The order matters: had a write been
// taken, the searches at the end would have more than one row to find.
TEST_P(LookAlikeSpelling, isRefusedWhereItWouldBeSecondAndFindsWhatHoldsIt)
{
    // The table holds UTF-8 bytes. Read as Latin-1, each byte would become a character of its own
    // and no spelling would resemble the held one.
    const QString typed = QString::fromUtf8(GetParam().typed);
    const QStringList tables {QStringLiteral("products"),
                              QStringLiteral("inventory_items"),
                              QStringLiteral("warehouses"),
                              QStringLiteral("accounts"),
                              QStringLiteral("bank_transactions")};
    // Counted beforehand and compared afterwards, so the test needs no fixed number of rows and
    // still notices a refusal that left a row behind.
    QList<qint64> rowsBefore;
    for (const QString& table : tables)
        rowsBefore << book.countRows(table);

    EXPECT_EQ(refusalOf(products.createProduct(newProduct(typed, std::nullopt))), DataErrorKind::ProductCodeTaken);
    EXPECT_EQ(refusalOf(products.createProduct(newProduct(std::nullopt, typed))), DataErrorKind::BarcodeTaken);
    EXPECT_EQ(refusalOf(inventory.createItem(newItem(typed))), DataErrorKind::SkuTaken);
    EXPECT_EQ(refusalOf(inventory.createWarehouse(newWarehouse(typed))), DataErrorKind::WarehouseCodeTaken);
    // For accounts the kind of refusal is left open here; the row counts below show that nothing
    // was stored.
    EXPECT_ANY_THROW(write(book.accounts().createAccount(newAccount(typed))));
    // Asked both as a question and as a write, since the two must agree: a reference reported as
    // free must not be refused on saving, nor the other way round.
    EXPECT_TRUE(write(book.bankTransactions().isReferenceUsed(tenantA, typed)));
    EXPECT_EQ(refusalOf(book.bankTransactions().createTransaction(newTransfer(typed))),
              DataErrorKind::TransferReferenceUsed);
    for (qsizetype index = 0; index < tables.size(); ++index)
        EXPECT_EQ(book.countRows(tables.at(index)), rowsBefore.at(index)) << tables.at(index).toStdString();

    // The value is asserted before it is dereferenced; going on with an empty result would be
    // undefined behaviour.
    const std::optional<Product> scanned = write(products.getProductByBarcode(tenantA, typed));
    ASSERT_TRUE(scanned.has_value()) << "the scan finds the product";
    EXPECT_EQ(scanned->id, product.id);
    // Asks for up to ten rows from the start, so a size of one means a single match and not a page
    // that was cut short.
    const QList<Product> listed
        = write(productList.page(ProductListQuery {.tenantId = tenantA, .search = typed}, 0, 10));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().id, product.id);
    const QList<InventoryItemWithCategory> stock
        = write(stockList.page(StockListQuery {.tenantId = tenantA, .search = typed}, 0, 10));
    ASSERT_EQ(stock.size(), 1);
    EXPECT_EQ(stock.first().item.id, item.id);
}

// GoogleTest accepts letters, digits and underscores in a case name, which is why the table has
// names such as "enDash" and not the spellings themselves.
INSTANTIATE_TEST_SUITE_P(Cases, LookAlikeSpelling, ::testing::ValuesIn(spellings), [](const auto& row) {
    return std::string(row.param.name);
});

// Letter case and leading zeros are the user's: each is another value on every road.
TEST_F(IdentifyingRoads, anotherValueIsTakenOnEveryRoad)
{
    // All three go into the same book, so they must differ from one another as well as from the
    // held value: after the last round there are four products. The product takes each value as
    // code and barcode together.
    for (const QString& other : {QStringLiteral("ab-12.5"), QStringLiteral("AB-012.5"), QStringLiteral("AB-12.6")}) {
        SCOPED_TRACE(other.toStdString());
        EXPECT_NO_THROW(write(products.createProduct(newProduct(other, other))));
        EXPECT_NO_THROW(write(inventory.createItem(newItem(other))));
        EXPECT_NO_THROW(write(inventory.createWarehouse(newWarehouse(other))));
        EXPECT_NO_THROW(write(book.accounts().createAccount(newAccount(other))));
        EXPECT_NO_THROW(write(book.bankTransactions().createTransaction(newTransfer(other))));
    }
}

// ---- The book in any SQLite tool --------------------------------------------------------------

TEST_F(IdentifyingRoads, theSqliteShellChecksTheBookAndWritesEveryTable)
{
    // Closed first, so that the shell works on the file without the program holding it open.
    write(book.database().close());
    // A plain shell has none of the program's own SQL functions, so an index or trigger calling
    // one would make these statements fail. They insert into or update each table SetUp wrote to.
    // The update of inventory_items has no WHERE and gives one sku to all rows, which works
    // because there is a single item.
    const ShellRun run = runShell(
        book.bookPath(),
        QStringLiteral("PRAGMA integrity_check;\n"
                       "INSERT INTO products (id, tenant_id, product_type, code, name, created_at, updated_at) "
                       "VALUES ('shell', 'tenant-a', 'product', 'SH-1', 'From the shell', 0, 0);\n"
                       "UPDATE products SET name = 'Renamed', code = 'AB-13' WHERE id = '%1';\n"
                       "INSERT INTO warehouses (id, tenant_id, code, name, created_at, updated_at) "
                       "VALUES ('shell', 'tenant-a', 'W-9', 'Shed', 0, 0);\n"
                       "UPDATE warehouses SET name = 'Store';\n"
                       "UPDATE inventory_items SET sku = 'SK-2', name = 'Box';\n"
                       "UPDATE accounts SET code = '1900' WHERE code = 'AB-12.5';\n"
                       "UPDATE bank_transactions SET notes = 'checked';\n"
                       "SELECT count(*) FROM products;\n")
            .arg(product.id));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // "ok" comes from the integrity check and 2 from the final count: the product made by SetUp
    // and the one the shell added.
    EXPECT_EQ(run.output, QStringLiteral("ok\n2"));

    // The normal forms are plain data: a row that claims one another row holds is refused by any tool.
    const ShellRun clash
        = runShell(book.bookPath(),
                   QStringLiteral("INSERT INTO inventory_items (id, tenant_id, sku, sku_form, name, "
                                  "created_at, updated_at) VALUES ('twin', 'tenant-a', 'AB\u201112.5', "
                                  "'AB-12.5', 'Twin', 0, 0);\n"));
    // The first run changed the item's sku to "SK-2", so the twin's sku clashes with nothing. What
    // is refused is its "AB-12.5" in sku_form.
    EXPECT_NE(clash.exitCode, 0);
    EXPECT_TRUE(clash.errors.contains(QStringLiteral("UNIQUE constraint failed"))) << clash.errors.toStdString();
}

// What the books of earlier versions compared through: a function only the program registered.
void typedAsItStands(sqlite3_context* context, int, sqlite3_value** arguments)
{
    // Reading the first argument is sound because the function is registered below with exactly
    // one. SQLite copies the value into the result, so nothing here has to be kept alive.
    sqlite3_result_value(context, arguments[0]);
}

// A book written before the normal forms were stored: no form column, an index on the program's own function, and
// two live products whose barcodes fold onto one another.
void makeOlder(const QString& path, const QString& twinBarcode)
{
    // Uses the C interface directly because the index created below needs a function registered on
    // the very connection that creates it.
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &connection), SQLITE_OK);
    // Must come before the CREATE INDEX, which names this function. SQLITE_DETERMINISTIC is
    // required: SQLite refuses to index an expression whose function lacks it.
    ASSERT_EQ(sqlite3_create_function_v2(connection,
                                         "identifying_form",
                                         1,
                                         SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                         nullptr,
                                         &typedAsItStands,
                                         nullptr,
                                         nullptr,
                                         nullptr),
              SQLITE_OK);
    // The indexes go before the columns, as SQLite does not drop a column an index still uses. The
    // unique index must also be gone before the twin is inserted.
    const QString statements
        = QStringLiteral(
              "DROP INDEX products_barcode_key; DROP INDEX products_code_key;"
              "ALTER TABLE products DROP COLUMN barcode_form; ALTER TABLE products DROP COLUMN code_form;"
              "DELETE FROM app_settings WHERE key = 'identifying_form_version';"
              "INSERT INTO products (id, tenant_id, product_type, code, name, barcode, created_at, updated_at) "
              "VALUES ('twin', 'tenant-a', 'product', 'P-2', 'Twin', '%1', 0, 0);"
              "CREATE INDEX products_tenant_barcode_form ON products (tenant_id, identifying_form(barcode));")
              .arg(twinBarcode);
    char* error = nullptr;
    // The message is null on success and otherwise belongs to SQLite, so it is copied before being
    // freed. The connection is closed before the result is asserted, because a failed ASSERT
    // returns at once and would leave the file open.
    const int result = sqlite3_exec(connection, statements.toUtf8().constData(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(connection);
    ASSERT_EQ(result, SQLITE_OK) << message;
}

// The twin's barcode has a non-breaking hyphen where the first product's has a plain one: two
// different texts with one normal form, which a book comparing them as typed could hold side by
// side.
TEST_F(IdentifyingRoads, anOlderBookIsBroughtOverOnceAndItsClashIsNamedNotMerged)
{
    write(book.database().close());
    makeOlder(book.bookPath(), QStringLiteral("AB\u201112.5"));

    // Opened again: the forms are filled in, the first product keeps the barcode, the later one is named.
    const std::optional<Product> scanned = write(products.getProductByBarcode(tenantA, held));
    ASSERT_TRUE(scanned.has_value());
    EXPECT_EQ(scanned->id, product.id);
    // Reads the conflicts still open. One row is expected, for the later product, since the first
    // one keeps what it had.
    const QList<sql::SqlRow> conflicts = write(book.database().customSelect(
        QStringLiteral("SELECT entity_type, entity_id, local_data FROM sync_conflicts WHERE is_resolved = 0")));
    ASSERT_EQ(conflicts.size(), 1);
    EXPECT_EQ(conflicts.first().read<QString>(QStringLiteral("entity_type")), QStringLiteral("product"));
    EXPECT_EQ(conflicts.first().read<QString>(QStringLiteral("entity_id")), QStringLiteral("twin"));
    const QString note = conflicts.first().read<QString>(QStringLiteral("local_data"));
    // The note has to be of use to the person who resolves the clash, so it must contain the
    // Arabic word for the barcode field and the names of both products.
    EXPECT_TRUE(note.contains(QStringLiteral("الباركود")) && note.contains(QStringLiteral("Twin"))
                && note.contains(QStringLiteral("Product")))
        << note.toStdString();
    EXPECT_EQ(book.countRows(QStringLiteral("products")), 2) << "nothing is merged";
    // The later product keeps its own code, in its normal form too.
    EXPECT_EQ(refusalOf(products.createProduct(newProduct(QStringLiteral("P\u22122"), std::nullopt))),
              DataErrorKind::ProductCodeTaken);

    write(book.database().close());
    const ShellRun run = runShell(book.bookPath(), QStringLiteral("PRAGMA integrity_check;\n"));
    // The shell does not know identifying_form, so a lone "ok" also shows that the old index
    // calling it is no longer in the book.
    EXPECT_EQ(run.output, QStringLiteral("ok")) << run.errors.toStdString();
}

} // namespace
} // namespace ledrovo
