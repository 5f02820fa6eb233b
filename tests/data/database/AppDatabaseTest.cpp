/*
 * Exercises AppDatabase on a real SQLite file: creation and seeding, the tenant setting, backups,
 * wiping all data, watched queries and a failing open. The database opens its file at the first
 * statement, not in its constructor, and several tests rely on that. expectOnlySeeds() defines the
 * clean state that a new, reopened or wiped database must show, and insertSomethingEverywhere()
 * moves away from it.
 */
#include "data/database/AppDatabase.h"

#include "data/database/AppDatabaseFixture.h"
#include "platform/sql/TaskTestSupport.h"
#include "support/WaitForTask.h"

#include <QFileInfo>

using namespace ledrovo;
using namespace Qt::StringLiterals;
using ledrovo::testing::AppDatabaseFixture;

namespace
{

const QDateTime moment = QDateTime(QDate(2025, 1, 31), QTime(14, 5));

class AppDatabaseTest : public AppDatabaseFixture
{
protected:
    // Reads the names from SQLite's own catalogue, so tables made outside the declared schema show
    // up too. SQLite's internal tables, whose names begin with "sqlite_", are left out.
    QStringList tableNames()
    {
        QStringList names;
        const QList<sql::SqlRow> rows = wait(_database->customSelect(
            u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"_s));
        for (const sql::SqlRow& row : rows)
            names << row.read<QString>(u"name"_s);
        return names;
    }

    QList<AccountType> accountTypes() { return wait(_database->getAllAccountTypes()); }
    QList<Currency> currencies()
    {
        return wait(_database->get(sql::select(_database->currencies()).orderBy(u"display_order"_s)));
    }

    // Compares account types and currencies with the seeds, ids included. An ASSERT leaves just
    // this helper, not the test that called it, but it does keep first() and last() from running
    // on an empty list.
    void expectOnlySeeds()
    {
        const QList<AccountType> types = accountTypes();
        ASSERT_EQ(types.size(), 5);
        // Ids must run from 1 to 5. Seeds inserted a second time, or after a wipe that let the
        // numbering run on, would not pass.
        for (int index = 0; index < 5; ++index)
            EXPECT_EQ(types.at(index).id, index + 1);
        EXPECT_EQ(types.first().code, u"asset"_s);
        EXPECT_EQ(types.last().nameAr, u"المصروفات"_s);

        const QList<Currency> seeded = currencies();
        ASSERT_EQ(seeded.size(), 5);
        // Collecting the codes checks two things at once: there is exactly one default currency,
        // and it is SDG.
        QStringList defaults;
        for (const Currency& currency : seeded) {
            if (currency.isDefault)
                defaults << currency.code;
        }
        EXPECT_EQ(defaults, QStringList {u"SDG"_s});
        EXPECT_EQ(seeded.first().symbol, u"ج.س"_s);
    }

    // Adds one tenant, account, queued sync and contact, plus the tenant setting. Journals get no
    // row, so a test that needs one adds it itself.
    void insertSomethingEverywhere()
    {
        const auto tenant
            = TenantsCompanion {.id = u"t1"_s, .companyName = u"Co"_s, .createdAt = moment, .updatedAt = moment};
        wait(_database->insert(_database->tenants(), tenant));
        const auto account = accountCompanion(u"a1"_s, u"t1"_s, 1, u"1110"_s, moment);
        wait(_database->insert(_database->accounts(), account));
        const auto queued = PendingSyncsCompanion {.entityType = u"account"_s,
                                                   .entityId = u"a1"_s,
                                                   .operation = u"create"_s,
                                                   .payload = u"{}"_s,
                                                   .createdAt = moment};
        wait(_database->insert(_database->pendingSyncs(), queued));
        const auto contact = ContactsCompanion {.id = u"c1"_s,
                                                .tenantId = u"t1"_s,
                                                .name = u"Ali"_s,
                                                .contactType = u"customer"_s,
                                                .createdAt = moment,
                                                .updatedAt = moment};
        wait(_database->insert(_database->contacts(), contact));
        wait(_database->setSetting(u"t1"_s));
    }
};

TEST_F(AppDatabaseTest, createsANewFileWithAllTablesAndTheSeeds)
{
    // The fixture has already constructed the database, yet there is no file: the queries inside
    // expectOnlySeeds() create it.
    EXPECT_FALSE(QFileInfo::exists(databasePath()));
    expectOnlySeeds();
    EXPECT_TRUE(QFileInfo::exists(databasePath()));

    QStringList expected;
    for (const sql::TableInfo* table : _database->allSchemaEntities())
        expected << table->tableName();
    // Size, first and last are checked in declaration order, so these lines must stay ahead of the
    // sort below.
    EXPECT_EQ(expected.size(), 22);
    EXPECT_EQ(expected.first(), u"account_types"_s);
    EXPECT_EQ(expected.last(), u"bank_transactions"_s);
    // Beside the declared tables, the ledger's day sums and the marks of lines without their entry, and the
    // invoices' sums with the marks of their changed stretches.
    expected << u"ledger_changed_days"_s << u"ledger_day_sums"_s << u"ledger_day_zone"_s << u"ledger_loose_entries"_s
             << u"ledger_month_sums"_s << u"invoice_sums"_s << u"invoice_changed_stretches"_s;
    // The catalogue query returns its names sorted, so the 22 declared and 7 additional names are
    // sorted as well before the lists are compared.
    expected.sort();
    EXPECT_EQ(tableNames(), expected);
    EXPECT_EQ(sql::ColumnType<qint64>::fromSql(scalar(u"PRAGMA user_version"_s)), 7);
    // SQLite's temporary files go to the temporary directory.
    EXPECT_EQ(sql::ColumnType<QString>::fromSql(scalar(u"PRAGMA temp_store_directory"_s)), Paths::temporary());
}

TEST_F(AppDatabaseTest, seedsOnlyOnceAcrossReopening)
{
    expectOnlySeeds();
    // The new object is constructed before the old one is destroyed. As the constructor does not
    // open the file, the second open happens at the next query, when the first database is gone.
    _database = std::make_unique<AppDatabase>();
    expectOnlySeeds();
}

TEST_F(AppDatabaseTest, storesAndReadsTheCurrentTenantSetting)
{
    EXPECT_EQ(wait(_database->getSetting()), std::nullopt);
    wait(_database->setSetting(u"t1"_s));
    wait(_database->setSetting(u"t2"_s));
    EXPECT_EQ(wait(_database->getSetting()), u"t2"_s);
    // Storing "t2" after "t1" must replace the row, not add a second one under the same key.
    EXPECT_EQ(sql::ColumnType<qint64>::fromSql(
                  scalar(u"SELECT COUNT(*) FROM app_settings WHERE key = 'current_tenant_id'"_s)),
              1);
}

TEST_F(AppDatabaseTest, findsTheCurrentTenantOnlyByItsSetting)
{
    EXPECT_EQ(wait(_database->getCurrentTenant()), std::nullopt);
    const auto tenant
        = TenantsCompanion {.id = u"t1"_s, .companyName = u"Co"_s, .createdAt = moment, .updatedAt = moment};
    wait(_database->insert(_database->tenants(), tenant));
    // Without the setting, the first tenant there is.
    EXPECT_EQ(wait(_database->getCurrentTenant())->id, u"t1"_s);
    wait(_database->setSetting(u"t1"_s));
    EXPECT_EQ(wait(_database->getCurrentTenant())->companyName, u"Co"_s);
    // A setting that names no tenant finds none, even though another tenant exists.
    wait(_database->setSetting(u"missing"_s));
    EXPECT_EQ(wait(_database->getCurrentTenant()), std::nullopt);
}

TEST_F(AppDatabaseTest, writesABackupIntoTheBackupsFolder)
{
    expectOnlySeeds();
    const QString path = wait(_database->createBackup());
    // The name comes from the fixture's fixed clock: 2025-07-03 09:05:30 becomes 20250703_090530.
    // As that clock stands still, the later backups in this test fall within the same second.
    EXPECT_EQ(path, QDir(Paths::documents()).filePath(u"backups/ledrovee_backup_20250703_090530.db"_s));
    EXPECT_TRUE(QFileInfo(path).size() > 0);

    // The copy is a whole database.
    AppDatabase copy([path] { return path; });
    EXPECT_EQ(testsupport::waitForTask(copy.getAllAccountTypes()).size(), 5);

    // Copies within the same second get a counter; none replaces another, and nothing else is left in the folder.
    const QString second = wait(_database->createBackup());
    const QString third = wait(_database->createBackup());
    EXPECT_EQ(QFileInfo(second).fileName(), u"ledrovee_backup_20250703_090530_2.db"_s);
    EXPECT_EQ(QFileInfo(third).fileName(), u"ledrovee_backup_20250703_090530_3.db"_s);
    // Listing the whole folder also catches leftover temporary files. The plain name sorts first
    // because "." comes before "_".
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files, QDir::Name),
              (QStringList {u"ledrovee_backup_20250703_090530.db"_s,
                            u"ledrovee_backup_20250703_090530_2.db"_s,
                            u"ledrovee_backup_20250703_090530_3.db"_s}));
}

TEST(BackupName, padsEveryPartAndCountsCopiesOfTheSameSecond)
{
    EXPECT_EQ(AppDatabase::backupFileName(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58))),
              u"ledrovee_backup_20241231_235958.db"_s);
    // Month, day and time parts are padded to two digits, while the year 987 is written as it is,
    // giving 9870102.
    EXPECT_EQ(AppDatabase::backupFileName(QDateTime(QDate(987, 1, 2), QTime(0, 7, 3))),
              u"ledrovee_backup_9870102_000703.db"_s);
    EXPECT_EQ(AppDatabase::backupFileName(QDateTime(QDate(2025, 7, 3), QTime(9, 5, 0)), 12),
              u"ledrovee_backup_20250703_090500_12.db"_s);
}

// Wipes a database that holds data and then one that holds just the seeds; both must end in the
// same state.
TEST_F(AppDatabaseTest, deleteAllLeavesExactlyTheSeedsWithTheirFirstIds)
{
    insertSomethingEverywhere();
    wait(_database->deleteAllData());
    expectOnlySeeds();
    for (const sql::TableInfo* table : _database->allSchemaEntities()) {
        // These two hold the seeds again after the wipe, so they cannot be empty;
        // expectOnlySeeds() has covered them.
        if (table->tableName() == u"account_types"_s || table->tableName() == u"currencies"_s)
            continue;
        EXPECT_EQ(
            sql::ColumnType<qint64>::fromSql(scalar(u"SELECT COUNT(*) FROM "_s + sql::quoteName(table->tableName()))),
            0)
            << qPrintable(table->tableName());
    }
    // After this second wipe the account types must again have the ids 1 to 5, not 6 to 10.
    wait(_database->deleteAllData());
    expectOnlySeeds();
}

TEST_F(AppDatabaseTest, deleteAllChangesNothingWhenItFails)
{
    insertSomethingEverywhere();
    // A trigger stands in for any statement of the operation failing half-way.
    wait(_database->customStatement(
        u"CREATE TRIGGER refuse BEFORE DELETE ON journals BEGIN SELECT RAISE(ABORT, 'journals are kept'); END"_s));
    const auto journal = JournalsCompanion {.id = u"j1"_s,
                                            .tenantId = u"t1"_s,
                                            .code = u"GJ"_s,
                                            .nameEn = u"General Journal"_s,
                                            .createdAt = moment,
                                            .updatedAt = moment};
    // SQLite fires a delete trigger once per deleted row, so without this journal the trigger
    // would stay silent and the wipe would succeed.
    wait(_database->insert(_database->journals(), journal));

    EXPECT_EQ(testsupport::failureMessage(_database->deleteAllData()), u"journals are kept"_s);
    // The setting, the account and the contact are all still there, so whatever was deleted before
    // the failure has been rolled back with it.
    EXPECT_EQ(wait(_database->getSetting()), u"t1"_s);
    EXPECT_TRUE(wait(_database->getAccountById(u"a1"_s)).has_value());
    EXPECT_EQ(sql::ColumnType<qint64>::fromSql(scalar(u"SELECT COUNT(*) FROM contacts"_s)), 1);
    EXPECT_EQ(accountTypes().size(), 5);
}

// Follows a watched account list from its first, empty result through an insert to the wipe,
// waiting for each emission because they arrive asynchronously.
TEST_F(AppDatabaseTest, watchedQueryReemitsAfterAWriteAndAfterDeleteAll)
{
    QObject context;
    QList<QList<Account>> results;
    _database->watch(sql::select(_database->accounts()),
                     &context,
                     std::function<void(const QList<Account>&)>([&](const QList<Account>& rows) { results << rows; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return results.size() == 1; }));
    insertSomethingEverywhere();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !results.isEmpty() && results.last().size() == 1; }));
    // The number of emissions so far is noted instead of assumed, since one write may lead to more
    // than one. The wait below then needs a result that arrived after the wipe.
    const qsizetype before = results.size();
    wait(_database->deleteAllData());
    ASSERT_TRUE(testsupport::waitUntil([&] { return results.size() > before; }));
    EXPECT_TRUE(results.last().isEmpty());
}

// Constructing the database with an impossible path raises nothing. The error reaches whoever
// awaits the first statement, here with SQLite's own message.
TEST_F(AppDatabaseTest, reportsAFailedOpenToTheStatementThatTriggeredIt)
{
    AppDatabase broken([] { return u"/nonexistent-folder/ledrovo.db"_s; });
    EXPECT_EQ(testsupport::failureMessage(broken.getAllAccountTypes()), u"unable to open database file"_s);
}

} // namespace
