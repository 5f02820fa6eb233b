#include "data/database/AppDatabase.h"
#include "data/database/AppDatabaseFixture.h"
#include "data/database/LedgerSums.h"
#include "platform/sql/TaskTestSupport.h"
#include "support/LogCapture.h"

#include <chrono>
#include <thread>

using namespace ledrovo;
using namespace Qt::StringLiterals;
using ledrovo::testing::AppDatabaseFixture;

namespace
{

// Builds an older file the way that version of the program left it, before AppDatabase opens it.
class MigrationTest : public AppDatabaseFixture
{
protected:
    void writeOldFile(int version, const QList<const sql::TableInfo*>& tables, const QStringList& extraStatements = {})
    {
        std::unique_ptr<sql::Executor> file = sql::Executor::open(databasePath());
        for (const sql::TableInfo* table : tables)
            file->createTable(*table);
        for (const QString& statement : extraStatements)
            file->execute(statement);
        file->setUserVersion(version);
    }

    // Opens the file through AppDatabase and returns the notices the upgrade logged, one a line.
    QString openAndCapturePrinted()
    {
        const testsupport::LogCapture capture;
        wait(_database->getAllAccountTypes());
        QString notices;
        for (const QString& line : capture.allLines())
            notices += line + QLatin1Char('\n');
        return notices;
    }

    QStringList columnsOf(const QString& table)
    {
        QStringList names;
        for (const sql::SqlRow& row :
             wait(_database->customSelect(u"SELECT name FROM pragma_table_info(?)"_s, sql::values(table))))
            names << row.read<QString>(u"name"_s);
        return names;
    }

    qint64 count(const QString& sql) { return sql::ColumnType<qint64>::fromSql(scalar(sql)); }

    const AppDatabase& tables() const { return *_database; }

    // Every table but tenants, which came with version 7.
    QList<const sql::TableInfo*> versionSixTables() const
    {
        QList<const sql::TableInfo*> tables = _database->allSchemaEntities();
        tables.removeOne(&_database->tenants());
        return tables;
    }

    // The tables of the first schema version.
    QList<const sql::TableInfo*> versionOneTables() const
    {
        return {&tables().accountTypes(),
                &tables().accounts(),
                &tables().journals(),
                &tables().transactions(),
                &tables().transactionLines(),
                &tables().pendingSyncs(),
                &tables().syncConflicts(),
                &tables().appSettings()};
    }
};

TEST_F(MigrationTest, upgradesAVersionOneFileThroughEveryStep)
{
    writeOldFile(
        1,
        {&tables().accountTypes(),
         &tables().accounts(),
         &tables().journals(),
         &tables().transactions(),
         &tables().transactionLines(),
         &tables().pendingSyncs(),
         &tables().syncConflicts(),
         &tables().appSettings()},
        {u"INSERT INTO account_types (code, name_en, name_ar, normal_balance) VALUES ('asset', 'A', 'A', 'debit')"_s});

    const QString printed = openAndCapturePrinted();

    EXPECT_EQ(printed,
              u"info warehouse_id column already exists, skipping\n"
              u"info Contact columns already exist, skipping: duplicate column name: name_ar\n"_s);
    EXPECT_EQ(count(u"PRAGMA user_version"_s), 7);
    // The 22 declared tables, the 3 of the ledger's day sums, its month sums, the marks of lines without their
    // entry, and the invoices' sums with the marks of their changed stretches.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"_s), 29);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM currencies"_s), 5);
    // The upgrade does not seed account types: the file keeps its own.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM account_types"_s), 1);
}

TEST_F(MigrationTest, aCurrentFileWrittenWithoutIndexesGetsThemWhenItOpens)
{
    writeOldFile(7, _database->allSchemaEntities());
    QStringList tableTexts;
    {
        std::unique_ptr<sql::Executor> file = sql::Executor::open(databasePath());
        for (const sql::SqlRow& row :
             file->select(u"SELECT sql FROM sqlite_master WHERE type = 'table' ORDER BY name"_s))
            tableTexts << row.read<QString>(u"sql"_s);
    }

    EXPECT_EQ(openAndCapturePrinted(), QString());

    QStringList indexes;
    for (const sql::SqlRow& row : wait(_database->customSelect(
             u"SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"_s)))
        indexes << row.read<QString>(u"name"_s);
    EXPECT_EQ(indexes,
              (QStringList {u"accounts_code_key"_s,
                            u"bank_transactions_reference_number_key"_s,
                            u"contacts_tenant_name"_s,
                            u"debt_payments_date"_s,
                            u"debt_payments_debt"_s,
                            u"debts_contact_status"_s,
                            u"debts_tenant_totals"_s,
                            u"debts_tenant_type_date"_s,
                            u"inventory_items_sku_key"_s,
                            u"inventory_items_tenant_name"_s,
                            u"invoice_lines_invoice"_s,
                            u"invoice_sums_groups"_s,
                            u"invoice_sums_stretch"_s,
                            u"invoices_contact"_s,
                            u"invoices_debt"_s,
                            u"invoices_tenant_date"_s,
                            u"invoices_tenant_number"_s,
                            u"invoices_tenant_shown_status"_s,
                            u"invoices_tenant_status_date"_s,
                            u"invoices_tenant_totals"_s,
                            u"ledger_day_sums_day"_s,
                            u"ledger_month_sums_month"_s,
                            u"pending_syncs_entity"_s,
                            u"products_barcode_key"_s,
                            u"products_code_key"_s,
                            u"products_tenant_name"_s,
                            u"transaction_lines_account_totals"_s,
                            u"transaction_lines_entry"_s,
                            u"transactions_date"_s,
                            u"transactions_not_posted"_s,
                            u"transactions_tenant_date"_s,
                            u"transactions_tenant_number"_s,
                            u"transactions_tenant_status_date"_s,
                            u"warehouses_code_key"_s}));
    // The tables it had keep their texts; the day sums' and the invoice sums' tables come beside them.
    QStringList tableTextsAfter;
    for (const sql::SqlRow& row : wait(
             _database->customSelect(u"SELECT sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'ledger_%' "
                                     u"AND name NOT IN ('invoice_sums', 'invoice_changed_stretches') ORDER BY name"_s)))
        tableTextsAfter << row.read<QString>(u"sql"_s);
    EXPECT_EQ(tableTextsAfter, tableTexts);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'ledger_%'"_s), 5);
    EXPECT_EQ(count(u"PRAGMA user_version"_s), 7);
    // Nothing of the creation ran on the existing file.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM account_types"_s), 0);
}

// A file of an earlier program has entries but no day sums: they are added up from its posted entries as it opens,
// its lines without their entry are marked, and the sums read from them are those of the entries joined to their
// lines.
TEST_F(MigrationTest, aFileWithoutDaySumsGetsThemAddedUpFromItsEntriesWhenItOpens)
{
    const qint64 day = 86400;
    const qint64 first = QDateTime(QDate(2025, 3, 1), QTime(10, 0)).toSecsSinceEpoch();
    QStringList rows;
    // Posted entries over four days, a draft, and a line whose entry is missing.
    for (int index = 0; index < 8; ++index) {
        const qint64 date = first + index * day / 2;
        const QString status = index == 5 ? u"draft"_s : u"posted"_s;
        rows << u"INSERT INTO transactions (id, tenant_id, journal_id, transaction_date, status, created_at, "
                u"updated_at) "
                "VALUES ('e%1', 't', 'j', %2, '%3', %2, %2)"_s.arg(index)
                    .arg(date)
                    .arg(status)
             << u"INSERT INTO transaction_lines (id, transaction_id, account_id, debit, credit) "
                "VALUES ('d%1', 'e%1', 'cash', %2, 0), ('c%1', 'e%1', 'sales', 0, %2)"_s.arg(index)
                    .arg(1 << index);
    }
    rows << u"INSERT INTO transaction_lines (id, transaction_id, account_id, debit, credit) "
            "VALUES ('o1', 'missing', 'cash', 1024, 0)"_s;
    writeOldFile(7, _database->allSchemaEntities(), rows);

    EXPECT_EQ(openAndCapturePrinted(), QString());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ledger_changed_days"_s), 0);
    EXPECT_GE(count(u"SELECT COUNT(*) FROM ledger_day_sums"_s), 8);

    // Every day; from 22:00 on the first day to 10:00 on the fourth (whole days and parts of days); one local day.
    const QList<std::pair<DateRange, double>> ranges {
        {{QDate(1, 1, 1).startOfDay(), QDate(2025, 12, 31).startOfDay()}, 255 - 32},
        {{QDateTime::fromSecsSinceEpoch(first + day / 2), QDateTime::fromSecsSinceEpoch(first + 3 * day)},
         2 + 4 + 8 + 16 + 64},
        {{QDate(2025, 3, 2).startOfDay(), QDate(2025, 3, 3).startOfDay().addSecs(-1)}, 4 + 8},
    };
    for (const auto& [range, cashDebit] : ranges) {
        auto read = [range](sql::Executor& executor) {
            return LedgerSums::postedTotalsWithin(executor, {u"cash"_s, u"sales"_s}, range);
        };
        const SumsByAccount sums = wait(_database->run(read));
        EXPECT_EQ(sums.value(u"cash"_s).debit, cashDebit) << range.start.toString().toStdString();
        EXPECT_EQ(sums.value(u"sales"_s).credit, cashDebit) << range.start.toString().toStdString();
    }
    // Over all dates the line whose entry is missing counts too, though no day holds it.
    auto all = [](sql::Executor& executor) { return LedgerSums::postedTotals(executor, {u"cash"_s, u"sales"_s}); };
    const SumsByAccount sums = wait(_database->run(all));
    EXPECT_EQ(sums.value(u"cash"_s).debit, 255 - 32 + 1024);
    EXPECT_EQ(sums.value(u"sales"_s).credit, 255 - 32);
}

TEST_F(MigrationTest, aNewFileHasTheIndexesFromTheStart)
{
    EXPECT_EQ(openAndCapturePrinted(), QString());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"_s), 34);
}

TEST_F(MigrationTest, upgradesAVersionSixFileByCreatingTenantsOnly)
{
    writeOldFile(6,
                 versionSixTables(),
                 {u"INSERT INTO currencies (code, name_en, name_ar, symbol) VALUES ('EUR', 'Euro', 'يورو', '€')"_s});

    EXPECT_EQ(openAndCapturePrinted(), QString());
    EXPECT_EQ(count(u"PRAGMA user_version"_s), 7);
    EXPECT_TRUE(columnsOf(u"tenants"_s).contains(u"company_name"_s));
    // Nothing else ran: no seed currencies were added.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM currencies"_s), 1);
}

TEST_F(MigrationTest, addsTheNewContactAndItemColumnsToAVersionTwoFile)
{
    // Version 2 had contacts and stock items without the columns that later versions added.
    writeOldFile(2,
                 versionOneTables()
                     + QList<const sql::TableInfo*> {&tables().debts(),
                                                     &tables().debtPayments(),
                                                     &tables().currencies(),
                                                     &tables().exchangeRates(),
                                                     &tables().inventoryCategories(),
                                                     &tables().inventoryMovements(),
                                                     &tables().invoices(),
                                                     &tables().invoiceLines()},
                 {u"CREATE TABLE contacts (id TEXT NOT NULL, tenant_id TEXT NOT NULL, name TEXT NOT NULL, "
                  u"contact_type TEXT NOT NULL, phone TEXT NULL, email TEXT NULL, address TEXT NULL, notes TEXT NULL, "
                  u"is_active INTEGER NOT NULL DEFAULT 1, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, "
                  u"deleted_at INTEGER NULL, version INTEGER NOT NULL DEFAULT 1, is_synced INTEGER NOT NULL DEFAULT 0, "
                  u"PRIMARY KEY (id))"_s,
                  u"CREATE TABLE inventory_items (id TEXT NOT NULL PRIMARY KEY, tenant_id TEXT NOT NULL, "
                  u"category_id TEXT NULL, sku TEXT NOT NULL, name TEXT NOT NULL)"_s});

    EXPECT_EQ(openAndCapturePrinted(), QString());
    const QStringList contactColumns = columnsOf(u"contacts"_s);
    for (const QString& column : {u"name_ar"_s, u"code"_s, u"receivable_account_id"_s, u"payment_term_days"_s})
        EXPECT_TRUE(contactColumns.contains(column)) << qPrintable(column);
    EXPECT_TRUE(columnsOf(u"inventory_items"_s).contains(u"warehouse_id"_s));
    EXPECT_EQ(count(u"PRAGMA user_version"_s), 7);
}

TEST_F(MigrationTest, aFailingStepLeavesTheFileAsItWas)
{
    // An index named like a table the upgrade creates makes that creation fail.
    writeOldFile(6, versionSixTables(), {u"CREATE INDEX tenants ON currencies (code)"_s});

    ::testing::internal::CaptureStdout();
    const QString message = testsupport::failureMessage(_database->getAllAccountTypes());
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(message, u"there is already an index named tenants"_s);

    std::unique_ptr<sql::Executor> file = sql::Executor::open(databasePath());
    EXPECT_EQ(file->userVersion(), 6);
}

} // namespace

// A second connection to the file (another window of the program) waits for the first one's write to end
// instead of failing at once with "database is locked".
TEST_F(MigrationTest, aSecondConnectionWaitsForTheFirstOnesWrite)
{
    std::unique_ptr<sql::Executor> first = sql::Executor::open(databasePath());
    first->execute(u"CREATE TABLE IF NOT EXISTS waits (value INTEGER)"_s);
    std::unique_ptr<sql::Executor> second = sql::Executor::open(databasePath());
    first->execute(u"BEGIN IMMEDIATE"_s);
    first->execute(u"INSERT INTO waits VALUES (1)"_s);
    std::thread committer([&first] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        first->execute(u"COMMIT"_s);
    });
    EXPECT_NO_THROW(second->execute(u"INSERT INTO waits VALUES (2)"_s));
    committer.join();
    EXPECT_EQ(second->select(u"SELECT COUNT(*) AS rows FROM waits"_s).first().read<qint64>(u"rows"_s), 2);
}
