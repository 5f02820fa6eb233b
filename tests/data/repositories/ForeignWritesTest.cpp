// Rows another SQLite tool wrote into the book (the system's sqlite3 shell here) without the normal forms of their
// codes, or with forms that no longer match: the next open fills them in, a value that folds onto one another row
// holds is named in a conflict and merged with nothing, and the file still passes SQLite's own check.

#include "RepositoryBook.h"
#include "SqliteShell.h"
#include "data/errors/DataError.h"
#include "data/repositories/InventoryRepository.h"
#include "data/repositories/ProductRepository.h"
#include "data/repositories/StockListReader.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

using testing::RepositoryBook;
using testing::runShell;
using testing::ShellRun;
using testing::tenantA;

// Used for every code, barcode, SKU and reference that SetUp stores. It is already in normal form,
// so its stored form equals the text itself, and any other spelling that folds to "AB-12.5"
// clashes with it.
const QString held = QStringLiteral("AB-12.5");

// A copy of the first row of `table` under the id "shell", with `changes` (an assignment list) made to it: a row as a
// tool that knows nothing of the normal forms writes it.
QString copiedRow(const QString& table, const QString& changes)
{
    // The row goes through a temporary table because CREATE TABLE AS copies columns without keys
    // or constraints, which lets the id be changed before the row goes back. Dropping the table at
    // the end allows several of these scripts in one run. Columns that `changes` doesn't mention
    // keep the first row's values, so a caller must change any value that may not repeat.
    return QStringLiteral("CREATE TEMP TABLE copied AS SELECT * FROM %1 LIMIT 1;\n"
                          "UPDATE copied SET id = 'shell', %2;\n"
                          "INSERT INTO %1 SELECT * FROM copied;\n"
                          "DROP TABLE copied;\n")
        .arg(table, changes);
}

// Holds an open book with one known row in each table the tests tamper with. A test closes the
// book, lets the shell write, and then reads; that first read reopens the book and so triggers the
// filling in of forms.
class ForeignWrites : public ::testing::Test
{
protected:
    // Stores a product, a stock item, a warehouse, an account and a bank transaction, all carrying
    // `held`. copiedRow needs a row in its table to copy. The transaction isn't kept in a member,
    // because the tests look at its copy alone.
    void SetUp() override
    {
        product = write(products.createProduct(NewProduct {.tenantId = tenantA,
                                                           .productType = producttype::goods,
                                                           .name = QStringLiteral("Product"),
                                                           .code = held,
                                                           .barcode = held}));
        NewInventoryItem newItem;
        newItem.tenantId = tenantA;
        newItem.sku = held;
        newItem.name = QStringLiteral("Item");
        item = write(inventory.createItem(newItem));
        NewWarehouse newWarehouse;
        newWarehouse.tenantId = tenantA;
        newWarehouse.code = held;
        newWarehouse.name = QStringLiteral("Warehouse");
        warehouse = write(inventory.createWarehouse(newWarehouse));
        account = write(book.accounts().createAccount(NewAccount {.tenantId = tenantA,
                                                                  .accountTypeId = book.typeId(QStringLiteral("asset")),
                                                                  .code = held,
                                                                  .nameEn = QStringLiteral("Account")}));
        write(book.bankTransactions().createTransaction(
            NewBankTransaction {.tenantId = tenantA, .amount = 100.0, .referenceNumber = held}));
    }

    // Runs a task to its end and hands back the result. It serves reads and closing as well as
    // writes, and lets exceptions through to the test.
    template <typename T>
    static T write(QCoro::Task<T>&& task)
    {
        return RepositoryBook::wait(std::move(task));
    }

    // Gives the kind of a DataRefusal, or nothing when the task succeeded. Other exceptions are
    // not caught and fail the test, so nullopt really means that the write was accepted.
    template <typename T>
    static std::optional<DataErrorKind> refusalOf(QCoro::Task<T>&& task)
    {
        try {
            RepositoryBook::wait(std::move(task));
        } catch (const DataRefusal& refusal) {
            return refusal.kind();
        }
        return std::nullopt;
    }

    // The book closed, the statements run by the shell, which must take them all.
    void writeWithShell(const QString& statements)
    {
        // Closed first so that the shell works on the file alone and the next read has to go
        // through a full open.
        write(book.database().close());
        const ShellRun run = runShell(book.bookPath(), statements);
        // A fatal assertion needs a function returning void, and it leaves only this helper, not
        // the test that called it.
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    }

    // The stored normal form of one row's column, "null" for none; the book opens again on this read.
    QString formOf(const QString& table, const QString& column, const QString& id)
    {
        // The id is bound as a parameter, but table and column names can't be, so they are put
        // into the text. coalesce turns a NULL form into "null", which keeps a row without a form
        // apart from a row that doesn't exist ("no row").
        const QList<sql::SqlRow> rows = write(book.database().customSelect(
            QStringLiteral("SELECT coalesce(%1_form, 'null') AS form FROM %2 WHERE id = ?").arg(column, table),
            {sql::SqlValue(id)}));
        return rows.isEmpty() ? QStringLiteral("no row") : rows.first().read<QString>(QStringLiteral("form"));
    }

    // The unresolved conflicts: the kind and the id of each row named, with its note.
    QList<std::tuple<QString, QString, QString>> conflicts()
    {
        // Sorted by entity type so that a test can compare the entries by position.
        QList<std::tuple<QString, QString, QString>> named;
        for (const sql::SqlRow& row : write(book.database().customSelect(
                 QStringLiteral("SELECT entity_type, entity_id, local_data FROM sync_conflicts "
                                "WHERE is_resolved = 0 ORDER BY entity_type"))))
            named.append({row.read<QString>(QStringLiteral("entity_type")),
                          row.read<QString>(QStringLiteral("entity_id")),
                          row.read<QString>(QStringLiteral("local_data"))});
        return named;
    }

    // Closes the book and has SQLite examine the file, which prints a single "ok" when it finds no
    // damage, including indexes that disagree with their tables. The book is left closed, so this
    // comes last in a test.
    void expectTheFileChecksOut()
    {
        write(book.database().close());
        const ShellRun run = runShell(book.bookPath(), QStringLiteral("PRAGMA integrity_check;\n"));
        EXPECT_EQ(run.output, QStringLiteral("ok")) << run.errors.toStdString();
    }

    // Must stay the first member: the two repositories below take its database while they are
    // being constructed, and members are destroyed in reverse order.
    RepositoryBook book;
    ProductRepository products {book.database()};
    InventoryRepository inventory {book.database()};
    // The four rows as SetUp got them back. They are not refreshed after the shell writes, so the
    // tests rely on their ids and not on their other fields.
    Product product;
    InventoryItem item;
    Warehouse warehouse;
    Account account;
};

// One write by the shell and the normal form it must lead to. `statements` is either plain SQL or
// "COPY " followed by an assignment list for copiedRow.
struct ForeignWrite
{
    const char* name;
    const char* statements; // "%1" stands for the id of the program's own row of the table
    // Used three ways: as the table to copy from, as the table to read the form from, and to pick
    // the id of the program's own row.
    const char* table;
    // Named without its "_form" suffix, which formOf adds.
    const char* column;
    bool ownRow; // the form checked is that of the program's row; else that of the row "shell"
    // "null" when the column must end up with no form.
    const char* form;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const ForeignWrite& foreign, std::ostream* out)
{
    *out << foreign.name;
}

class ForeignWriteCase : public ForeignWrites, public ::testing::WithParamInterface<ForeignWrite>
{
protected:
    // Maps the case's table to the row SetUp made in it. Whatever isn't named falls through to the
    // account, so a new table whose own row is used needs a branch above the last return.
    QString ownId() const
    {
        const QString table = QString::fromUtf8(GetParam().table);
        if (table == QLatin1String("products"))
            return product.id;
        if (table == QLatin1String("inventory_items"))
            return item.id;
        if (table == QLatin1String("warehouses"))
            return warehouse.id;
        return account.id;
    }
};

TEST_P(ForeignWriteCase, getsTheNormalFormOfItsValueAtTheNextOpen)
{
    const ForeignWrite& foreign = GetParam();
    // "COPY " is five characters, so mid(5) leaves the bare assignment list: "COPY code = 'X'"
    // becomes "code = 'X'" on the row "shell". Other statements are run as they stand with the own
    // id in place of %1, and they must not contain the text "COPY ".
    const QString statements = QString::fromUtf8(foreign.statements).contains(QLatin1String("COPY "))
        ? copiedRow(QString::fromUtf8(foreign.table), QString::fromUtf8(foreign.statements).mid(5))
        : QString::fromUtf8(foreign.statements).arg(ownId());
    writeWithShell(statements);

    const QString id = foreign.ownRow ? ownId() : QStringLiteral("shell");
    // The first read after the shell, so the book opens here and the form is already filled in
    // when the query runs.
    EXPECT_EQ(formOf(QString::fromUtf8(foreign.table), QString::fromUtf8(foreign.column), id),
              QString::fromUtf8(foreign.form));
    // None of the cases folds onto a value that another row holds, so a conflict here would be a
    // false alarm.
    EXPECT_TRUE(conflicts().isEmpty());
    expectTheFileChecksOut();
}

// Inserted rows start with no form, while changed rows keep the old one, and both must end with
// the form of the present value. Arabic digits become 6281, the hyphen U+2011 becomes "-", and the
// blank in the transfer's reference disappears to give TRF7. A form altered by hand to 'XYZ' is
// worked out again from the unchanged code, and clearing a value clears its form. Copied rows get
// new codes so that they don't clash with their source.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ForeignWriteCase,
    ::testing::Values(
        ForeignWrite {"productInsertedWithoutForms",
                      "COPY code = '\uff30\uff0d\uff11', barcode = '\u0666\u0662\u0668\u0661', code_form = NULL, "
                      "barcode_form = NULL",
                      "products",
                      "barcode",
                      false,
                      "6281"},
        ForeignWrite {"productCodeChangedWithItsFormLeft",
                      "UPDATE products SET code = 'P\u20111' WHERE id = '%1';",
                      "products",
                      "code",
                      true,
                      "P-1"},
        ForeignWrite {"skuChangedWithItsFormLeft",
                      "UPDATE inventory_items SET sku = 'SK-\u0662' WHERE id = '%1';",
                      "inventory_items",
                      "sku",
                      true,
                      "SK-2"},
        ForeignWrite {"warehouseInsertedWithoutForm",
                      "COPY code = 'W\u20119', code_form = NULL",
                      "warehouses",
                      "code",
                      false,
                      "W-9"},
        ForeignWrite {"accountCodeChangedToArabicDigits",
                      "UPDATE accounts SET code = '\u0661\u0669\u0660\u0660' WHERE id = '%1';",
                      "accounts",
                      "code",
                      true,
                      "1900"},
        ForeignWrite {"transferInsertedWithoutForm",
                      "COPY reference_number = 'TRF \u0667', reference_number_form = NULL",
                      "bank_transactions",
                      "reference_number",
                      false,
                      "TRF7"},
        ForeignWrite {"formClearedByHand",
                      "UPDATE warehouses SET code_form = NULL WHERE id = '%1';",
                      "warehouses",
                      "code",
                      true,
                      "AB-12.5"},
        ForeignWrite {"formOfAPlainValueChangedByHand",
                      "UPDATE accounts SET code_form = 'XYZ' WHERE id = '%1';",
                      "accounts",
                      "code",
                      true,
                      "AB-12.5"},
        ForeignWrite {"valueCleared",
                      "UPDATE products SET barcode = NULL WHERE id = '%1';",
                      "products",
                      "barcode",
                      true,
                      "null"}),
    [](const auto& row) { return std::string(row.param.name); });

// The forms filled in are the ones every check of the program reads: the new values are taken, the old ones free.
TEST_F(ForeignWrites, theChecksAndLookUpsReadTheFormsFilledIn)
{
    // The final arg applies to the last literal alone, since the call binds tighter than +. The
    // product is a new row with changed values, whereas the item and the account are the program's
    // own rows given new ones.
    writeWithShell(copiedRow(QStringLiteral("products"),
                             QStringLiteral("code = 'P-1', barcode = '\u0666\u0662\u0668\u0661', code_form = NULL, "
                                            "barcode_form = NULL"))
                   + QStringLiteral("UPDATE inventory_items SET sku = 'SK-\u0662';\n"
                                    "UPDATE accounts SET code = '\u0661\u0669\u0660\u0660' WHERE id = '%1';\n")
                         .arg(account.id));

    // The shell stored this barcode in Arabic digits and it is looked up in ASCII ones, so it can
    // be found only through the filled in form.
    const std::optional<Product> scanned = write(products.getProductByBarcode(tenantA, QStringLiteral("6281")));
    ASSERT_TRUE(scanned.has_value());
    EXPECT_EQ(scanned->id, QStringLiteral("shell"));
    NewProduct twin {.tenantId = tenantA, .productType = producttype::goods, .name = QStringLiteral("Twin")};
    // Written with the minus sign U+2212, which folds to the same P-1 that the shell's product
    // holds.
    twin.code = QStringLiteral("P\u22121");
    EXPECT_EQ(refusalOf(products.createProduct(twin)), DataErrorKind::ProductCodeTaken);

    NewInventoryItem newItem;
    newItem.tenantId = tenantA;
    newItem.name = QStringLiteral("Box");
    // The item's SKU was stored with an Arabic digit two, and its form SK-2 now blocks the plain
    // spelling.
    newItem.sku = QStringLiteral("SK-2");
    EXPECT_EQ(refusalOf(inventory.createItem(newItem)), DataErrorKind::SkuTaken);
    // The same new item is tried again with one field changed. Its acceptance shows that the old
    // form AB-12.5 was replaced and not merely joined by SK-2.
    newItem.sku = held;
    EXPECT_EQ(refusalOf(inventory.createItem(newItem)), std::nullopt) << "the SKU the item had is free again";

    // 1900 is the ASCII spelling of the code the shell gave the account. The check is just that
    // the write fails, whatever the type of the exception.
    EXPECT_ANY_THROW(
        write(book.accounts().createAccount(NewAccount {.tenantId = tenantA,
                                                        .accountTypeId = book.typeId(QStringLiteral("asset")),
                                                        .code = QStringLiteral("1900"),
                                                        .nameEn = QStringLiteral("Other")})));
    expectTheFileChecksOut();
}

// Values written by the shell that fold onto ones the program's rows hold: each foreign row is named, keeps what was
// typed and no form; the program's rows keep theirs; opening again names nothing twice.
TEST_F(ForeignWrites, aValueThatFoldsOntoAHeldOneIsNamedNotMerged)
{
    // Three copies in one run, each with a different spelling of "AB-12.5": the hyphen U+2011,
    // fullwidth letters and the minus sign U+2212. The product also gets its own code T-1, so that
    // only its barcode clashes.
    writeWithShell(copiedRow(QStringLiteral("products"),
                             QStringLiteral("name = 'Twin', code = 'T-1', barcode = 'AB\u201112.5', code_form = NULL, "
                                            "barcode_form = NULL"))
                   + copiedRow(QStringLiteral("inventory_items"),
                               QStringLiteral("name = 'Twin', sku = '\uff21\uff22-12.5', sku_form = NULL"))
                   + copiedRow(QStringLiteral("bank_transactions"),
                               QStringLiteral("reference_number = 'AB\u221212.5', reference_number_form = NULL")));

    // The first pass reads the book after its first open since the shell wrote, the second after
    // another open. Still finding three conflicts the second time shows that they weren't recorded
    // again.
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open);
        const QList<std::tuple<QString, QString, QString>> named = conflicts();
        // Fatal, because the loop below indexes the lists of expected values by the position of
        // each conflict.
        ASSERT_EQ(named.size(), 3);
        // In the alphabetical order that conflicts() returns.
        const QStringList kinds {
            QStringLiteral("bank_transaction"), QStringLiteral("inventory_item"), QStringLiteral("product")};
        // The Arabic names of the clashing fields, in the same order: operation number, item code
        // and barcode. The note must say which field clashed, not just which row.
        const QStringList whats {
            QStringLiteral("رقم العملية"), QStringLiteral("رمز الصنف"), QStringLiteral("الباركود")};
        for (qsizetype index = 0; index < named.size(); ++index) {
            const auto& [kind, id, note] = named.at(index);
            EXPECT_EQ(kind, kinds.at(index));
            EXPECT_EQ(id, QStringLiteral("shell"));
            EXPECT_TRUE(note.contains(whats.at(index))) << note.toStdString();
        }
        // Forms are settled column by column: the clashing barcode gets none, while the code T-1
        // of the same row is filled in below.
        EXPECT_EQ(formOf(QStringLiteral("products"), QStringLiteral("barcode"), QStringLiteral("shell")),
                  QStringLiteral("null"));
        EXPECT_EQ(formOf(QStringLiteral("products"), QStringLiteral("code"), QStringLiteral("shell")),
                  QStringLiteral("T-1"));
        EXPECT_EQ(formOf(QStringLiteral("inventory_items"), QStringLiteral("sku"), item.id), held);
        EXPECT_EQ(book.countRows(QStringLiteral("products")), 2) << "nothing is merged";
        // A scan of the disputed barcode still leads to the program's product, because the foreign
        // row has no form to be found by.
        const std::optional<Product> scanned = write(products.getProductByBarcode(tenantA, held));
        ASSERT_TRUE(scanned.has_value());
        EXPECT_EQ(scanned->id, product.id);
        // Makes the next pass open the book anew; without it the second round would only repeat
        // the reads on the same open book.
        write(book.database().close());
    }
    expectTheFileChecksOut();
}

// A stock item's barcode, however it was written and however it is typed in the stock screen's search.
struct StockBarcode
{
    const char* name;
    // Written into the item's row by the shell, so it reaches the table without passing through
    // the program.
    const char* stored;
    // Only the beginning of the barcode, as a search while typing would send it.
    const char* typed;
};
void PrintTo(const StockBarcode& barcode, std::ostream* out)
{
    *out << barcode.name;
}

class StockBarcodeSearch : public ForeignWrites, public ::testing::WithParamInterface<StockBarcode>
{
};

TEST_P(StockBarcodeSearch, findsTheItemInAnySpelling)
{
    // SetUp gave the item no barcode, so the one written here is the only text the typed digits
    // can match; its SKU AB-12.5 and the name "Item" contain none of them.
    writeWithShell(QStringLiteral("UPDATE inventory_items SET barcode = '%1' WHERE id = '%2';\n")
                       .arg(QString::fromUtf8(GetParam().stored), item.id));
    StockListReader stockList {book.database()};
    const QList<InventoryItemWithCategory> found = write(
        stockList.page(StockListQuery {.tenantId = tenantA, .search = QString::fromUtf8(GetParam().typed)}, 0, 10));
    // Fatal, since first() below needs at least one entry.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().item.id, item.id);
    // The counterpart: 629 occurs in none of the stored barcodes, so an empty page shows that the
    // search really filters and doesn't just return the one item there is.
    const QList<InventoryItemWithCategory> other
        = write(stockList.page(StockListQuery {.tenantId = tenantA, .search = QStringLiteral("629")}, 0, 10));
    EXPECT_TRUE(other.isEmpty());
}

// The typed and the stored side are each varied in turn, so both must be folded. In the last case
// "628 1000 000012" has to match 6281000, which runs across the first blank and is found only if
// blanks are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    StockBarcodeSearch,
    ::testing::Values(StockBarcode {"arabicDigitsTyped", "6281000000012", "\u0666\u0662\u0668"},
                      StockBarcode {"arabicDigitsStored",
                                    "\u0666\u0662\u0668\u0661\u0660\u0660\u0660\u0660\u0660\u0660\u0660\u0661"
                                    "\u0662",
                                    "628"},
                      StockBarcode {"fullwidthTyped", "6281000000012", "\uff16\uff12\uff18"},
                      StockBarcode {"blanksStored", "628 1000 000012", "6281000"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
