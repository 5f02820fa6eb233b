/*
 * Checks the table declarations of AppDatabase from three sides: the SQL text they generate, the
 * integrity check a companion passes before it is written, and the rows that come back from a real
 * SQLite file. The first two are parameterised: a case carries a function that takes the database
 * and picks a table or runs a check, and the test body compares the outcome with the expected
 * text. The stored-row tests go through the fixture's database, mostly starting from the one
 * companion that account() builds, writing it and reading it back as a row object. The expected
 * messages and statements are compared to the letter, so a change of wording, column order or
 * default in a declaration shows up here.
 */
#include "data/database/AppDatabase.h"
#include "data/database/AppDatabaseFixture.h"
#include "platform/sql/TaskTestSupport.h"

using namespace ledrovo;
using namespace Qt::StringLiterals;
using ledrovo::testing::AppDatabaseFixture;

namespace
{

// It falls on a whole second, so a stored copy equals it exactly. With a fraction it would not,
// because stored times lose their milliseconds.
const QDateTime tablesMoment = QDateTime(QDate(2025, 1, 31), QTime(14, 5));

// One table and the exact statement that should create it. The name becomes the last part of the
// test's name, so it must be unique in the suite and hold only characters GoogleTest accepts
// there.
struct DdlCase
{
    const char* name;
    // A function rather than a reference, because the cases are built before the fixture of a test
    // has a database to take the table from.
    std::function<const sql::TableInfo&(const AppDatabase&)> table;
    // Read as UTF-8 and compared whole, including the quotes around names, the order of the
    // columns and the closing semicolon.
    const char* statement;
};

// Joins the fixture's database with the case parameter. WithParamInterface is used because the
// fixture already brings the test base class, which TestWithParam would add a second time.
class TableDefinition : public AppDatabaseFixture, public ::testing::WithParamInterface<DdlCase>
{
};

TEST_P(TableDefinition, isComposedFromTheColumnDeclarations)
{
    // Only the text is compared; the test does not run the statement. GetParam().table is called
    // here, when _database exists.
    EXPECT_EQ(GetParam().table(*_database).createTableStatement(), QString::fromUtf8(GetParam().statement));
}

// The cases pick tables by the kind of clause they show: an auto-increment key, a composite UNIQUE
// key, text and real defaults, a text key. Neighbouring raw strings join into one with nothing
// between them, so the space after a comma has to stand inside a piece, before its closing
// delimiter. A boolean column is declared as INTEGER with a CHECK for 0 and 1, and that CHECK is
// what a later test runs into.
INSTANTIATE_TEST_SUITE_P(
    Kinds,
    TableDefinition,
    ::testing::Values(
        DdlCase {"autoIncrementKey",
                 [](const AppDatabase& db) -> const sql::TableInfo& { return db.accountTypes(); },
                 R"(CREATE TABLE IF NOT EXISTS "account_types" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, )"
                 R"("code" TEXT NOT NULL, "name_en" TEXT NOT NULL, "name_ar" TEXT NOT NULL, )"
                 R"("normal_balance" TEXT NOT NULL, "display_order" INTEGER NOT NULL DEFAULT 0);)"},
        DdlCase {"uniqueKeyReferencesAndBooleans",
                 [](const AppDatabase& db) -> const sql::TableInfo& { return db.accounts(); },
                 R"(CREATE TABLE IF NOT EXISTS "accounts" ("id" TEXT NOT NULL, "tenant_id" TEXT NOT NULL, )"
                 R"("account_type_id" INTEGER NOT NULL REFERENCES account_types (id), "parent_id" TEXT NULL, )"
                 R"("code" TEXT NOT NULL, "name_en" TEXT NOT NULL, "name_ar" TEXT NULL, "description" TEXT NULL, )"
                 R"("level" INTEGER NOT NULL DEFAULT 0, )"
                 R"("is_active" INTEGER NOT NULL DEFAULT 1 CHECK ("is_active" IN (0, 1)), )"
                 R"("is_system" INTEGER NOT NULL DEFAULT 0 CHECK ("is_system" IN (0, 1)), )"
                 R"("is_header" INTEGER NOT NULL DEFAULT 0 CHECK ("is_header" IN (0, 1)), )"
                 R"("created_at" INTEGER NOT NULL, "updated_at" INTEGER NOT NULL, "deleted_at" INTEGER NULL, )"
                 R"("version" INTEGER NOT NULL DEFAULT 1, "server_version" INTEGER NOT NULL DEFAULT 0, )"
                 R"("is_synced" INTEGER NOT NULL DEFAULT 0 CHECK ("is_synced" IN (0, 1)), "code_form" TEXT NULL, )"
                 R"(PRIMARY KEY ("id"), UNIQUE ("tenant_id", "code"));)"},
        DdlCase {"textDefaults",
                 [](const AppDatabase& db) -> const sql::TableInfo& { return db.journals(); },
                 R"(CREATE TABLE IF NOT EXISTS "journals" ("id" TEXT NOT NULL, "tenant_id" TEXT NOT NULL, )"
                 R"("journal_type" TEXT NOT NULL DEFAULT 'general', "code" TEXT NOT NULL, "name_en" TEXT NOT NULL, )"
                 R"("name_ar" TEXT NULL, "description" TEXT NULL, )"
                 R"("is_active" INTEGER NOT NULL DEFAULT 1 CHECK ("is_active" IN (0, 1)), )"
                 R"("is_system" INTEGER NOT NULL DEFAULT 0 CHECK ("is_system" IN (0, 1)), )"
                 R"("created_at" INTEGER NOT NULL, "updated_at" INTEGER NOT NULL, "deleted_at" INTEGER NULL, )"
                 R"("version" INTEGER NOT NULL DEFAULT 1, "server_version" INTEGER NOT NULL DEFAULT 0, )"
                 R"("is_synced" INTEGER NOT NULL DEFAULT 0 CHECK ("is_synced" IN (0, 1)), PRIMARY KEY ("id"));)"},
        DdlCase {"realDefaults",
                 [](const AppDatabase& db) -> const sql::TableInfo& { return db.transactionLines(); },
                 R"(CREATE TABLE IF NOT EXISTS "transaction_lines" ("id" TEXT NOT NULL, )"
                 R"("transaction_id" TEXT NOT NULL REFERENCES transactions (id), )"
                 R"("account_id" TEXT NOT NULL REFERENCES accounts (id), "debit" REAL NOT NULL DEFAULT 0.0, )"
                 R"("credit" REAL NOT NULL DEFAULT 0.0, "description" TEXT NULL, )"
                 R"("line_order" INTEGER NOT NULL DEFAULT 0, PRIMARY KEY ("id"));)"},
        DdlCase {"keyedByText",
                 [](const AppDatabase& db) -> const sql::TableInfo& { return db.appSettings(); },
                 R"(CREATE TABLE IF NOT EXISTS "app_settings" ("key" TEXT NOT NULL, "value" TEXT NOT NULL, )"
                 R"(PRIMARY KEY ("key"));)"},
        DdlCase {"commerceUniqueKey",
                 [](const AppDatabase& db) -> const sql::TableInfo& { return db.warehouses(); },
                 R"(CREATE TABLE IF NOT EXISTS "warehouses" ("id" TEXT NOT NULL, "tenant_id" TEXT NOT NULL, )"
                 R"("code" TEXT NOT NULL, "name" TEXT NOT NULL, "name_ar" TEXT NULL, "address" TEXT NULL, )"
                 R"("phone" TEXT NULL, "is_default" INTEGER NOT NULL DEFAULT 0 CHECK ("is_default" IN (0, 1)), )"
                 R"("is_active" INTEGER NOT NULL DEFAULT 1 CHECK ("is_active" IN (0, 1)), )"
                 R"("created_at" INTEGER NOT NULL, "updated_at" INTEGER NOT NULL, )"
                 R"("version" INTEGER NOT NULL DEFAULT 1, )"
                 R"("is_synced" INTEGER NOT NULL DEFAULT 0 CHECK ("is_synced" IN (0, 1)), "code_form" TEXT NULL, )"
                 R"(PRIMARY KEY ("id"), UNIQUE ("tenant_id", "code"));)"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The added column must carry its default: SQLite refuses ADD COLUMN with NOT NULL unless a
// non-null default comes with it. Here that is DEFAULT 0.0 for credit_limit.
TEST(AddColumn, usesTheColumnDefinition)
{
    AppDatabase database([] { return QString(); });
    EXPECT_EQ(database.contacts().addColumnStatement(u"credit_limit"_s),
              u"ALTER TABLE \"contacts\" ADD COLUMN \"credit_limit\" REAL NOT NULL DEFAULT 0.0;"_s);
}

// One integrity case: a companion, the field it reports and the reason, or no report.
struct IntegrityCase
{
    const char* name;
    // Runs the check against the given database's tables and returns what it reports. It is called
    // only inside the test, so the case can be built without a database.
    std::function<sql::IntegrityReports(const AppDatabase&)> check;
    // The companion's field name, such as nameAr, not the column name name_ar. Null means that no
    // report is expected, and then the reason is null too.
    const char* field;
    const char* reason;
};

// Expected for a null that is present in a NOT NULL column. It is the reason even for isActive,
// which does have a default: a default fills an absent value, not an explicit null.
const char* const notNullable
    = "This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.";
// Expected when a value is absent on insert and the column has nothing to fill it with. An update
// may leave the same value out.
const char* const missing = "This value was required, but isn't present";

// The valid companion that the cases and the stored-row tests start from. Each call builds a new
// one, so a test can change its copy without touching another's. It has to stay free of reports,
// or the cases that change one field would see more than one.
AccountsCompanion account()
{
    return AppDatabaseFixture::accountCompanion(u"a1"_s, u"t1"_s, 1, u"1110"_s, tablesMoment);
}

// Makes a check from a single change to the valid account, so a report can only come from that
// change. Pass false for inserting to validate as an update, where absent values are allowed.
template <typename Change>
std::function<sql::IntegrityReports(const AppDatabase&)> accountWith(Change change, bool inserting = true)
{
    // Captures by value because the returned function is kept in the case and runs long after
    // accountWith has returned. The lambda is not mutable, so change must be callable as const.
    return [change, inserting](const AppDatabase& db) {
        AccountsCompanion companion = account();
        change(companion);
        return db.accounts().validateIntegrity(companion, inserting);
    };
}

// Needs none of the file fixture: the test calls only validateIntegrity, which works on the
// companion and the table's declarations.
class Integrity : public ::testing::TestWithParam<IntegrityCase>
{
protected:
    AppDatabase _database {[] { return QString(); }};
};

TEST_P(Integrity, reportsTheFieldAndTheReason)
{
    const sql::IntegrityReports reports = GetParam().check(_database);
    // A null field is the case without reports. It has to return here, since the checks below
    // demand exactly one report.
    if (!GetParam().field) {
        EXPECT_TRUE(reports.isEmpty()) << qPrintable(reports.value(0).fieldName + reports.value(0).reason);
        return;
    }
    // ASSERT stops the test if the count is wrong, so first() is not called on an empty list.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first().fieldName, QString::fromUtf8(GetParam().field));
    EXPECT_EQ(reports.first().reason, QString::fromUtf8(GetParam().reason));
}

// Length limits come in pairs, at the maximum and one past it: a code of 20 passes and one of 21
// is reported. The Arabic pair shows that characters are counted and not bytes: 255 times the
// letter ع is 510 bytes in UTF-8 and still passes, while 256 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    Integrity,
    ::testing::Values(
        IntegrityCase {"codeAtMaximum", accountWith([](auto& c) { c.code = QString(20, u'x'); }), nullptr, nullptr},
        IntegrityCase {"codeOnePast",
                       accountWith([](auto& c) { c.code = QString(21, u'x'); }),
                       "code",
                       "Must at most be 20 characters long."},
        IntegrityCase {
            "arabicNameAtMaximum", accountWith([](auto& c) { c.nameAr = QString(255, u'ع'); }), nullptr, nullptr},
        IntegrityCase {"arabicNameOnePast",
                       accountWith([](auto& c) { c.nameAr = QString(256, u'ع'); }),
                       "nameAr",
                       "Must at most be 255 characters long."},
        IntegrityCase {"descriptionOfAnyLength",
                       accountWith([](auto& c) { c.description = QString(5000, u'x'); }),
                       nullptr,
                       nullptr},
        IntegrityCase {"missingRequired",
                       accountWith([](auto& c) { c.accountTypeId = sql::Value<qint64>(); }),
                       "accountTypeId",
                       missing},
        IntegrityCase {"missingIsFineOnUpdate",
                       accountWith([](auto& c) { c.accountTypeId = sql::Value<qint64>(); }, false),
                       nullptr,
                       nullptr},
        IntegrityCase {
            "presentNullWithoutDefault", accountWith([](auto& c) { c.code = sql::null; }), "code", notNullable},
        IntegrityCase {
            "presentNullWithDefault", accountWith([](auto& c) { c.isActive = sql::null; }), "isActive", notNullable},
        IntegrityCase {
            "presentNullInNullable", accountWith([](auto& c) { c.nameAr = std::nullopt; }), nullptr, nullptr},
        IntegrityCase {"currencyCodeOnePast",
                       [](const AppDatabase& db) {
                           // Four characters against a limit of three. The other fields are filled
                           // in so that the code is the only one reported.
                           return db.currencies().validateIntegrity(
                               CurrenciesCompanion {
                                   .code = u"SDGX"_s, .nameEn = u"x"_s, .nameAr = u"x"_s, .symbol = u"ج.س"_s},
                               true);
                       },
                       "code",
                       "Must at most be 3 characters long."},
        IntegrityCase {"conflictWithoutResolution",
                       [](const AppDatabase& db) {
                           // Only resolution is left out, so the single report must name it.
                           return db.syncConflicts().validateIntegrity(
                               SyncConflictsCompanion {.id = u"c"_s,
                                                       .entityType = u"account"_s,
                                                       .entityId = u"a"_s,
                                                       .clientPayload = u"{}"_s,
                                                       .serverPayload = u"{}"_s,
                                                       .localData = u"{}"_s,
                                                       .createdAt = tablesMoment},
                               true);
                       },
                       "resolution",
                       missing},
        IntegrityCase {"queueWithoutIdIsFine",
                       [](const AppDatabase& db) {
                           // The id is absent although this is an insert, and no report is
                           // expected, unlike the absent accountTypeId above.
                           return db.pendingSyncs().validateIntegrity(
                               PendingSyncsCompanion {.entityType = u"account"_s,
                                                      .entityId = QString(36, u'x'),
                                                      .operation = u"create"_s,
                                                      .payload = u"{}"_s,
                                                      .createdAt = tablesMoment},
                               true);
                       },
                       nullptr,
                       nullptr}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Adds nothing to the fixture but gives these tests a suite of their own. GoogleTest builds a new
// fixture object for each of them.
class StoredRows : public AppDatabaseFixture
{
};

TEST_F(StoredRows, refusedWritesRunNoSqlAndCarryTheFullMessage)
{
    // Breaks two rules at once, a name of 256 characters and no updatedAt, to show that one
    // message lists both, in column order.
    const auto tenant = TenantsCompanion {.id = u"t1"_s, .companyName = QString(256, u'x'), .createdAt = tablesMoment};
    const QString message = testsupport::failureMessage(_database->insert(_database->tenants(), tenant));
    // The message opens with the companion printed slot by slot, present ones as Value(...). Start
    // and end are checked apart, which passes over the long name in the middle.
    EXPECT_TRUE(message.startsWith(u"Sorry, TenantsCompanion(id: Value(t1), companyName: Value(xxx"_s))
        << qPrintable(message);
    EXPECT_TRUE(message.endsWith(u"createdAt: Value(2025-01-31 14:05:00.000), updatedAt: Value.absent(), "
                                 u"rowid: Value.absent()) cannot be used for that because: \n"
                                 u"• companyName: Must at most be 255 characters long.\n"
                                 u"• updatedAt: This value was required, but isn't present\n"_s))
        << qPrintable(message);
    // The table is still empty, so the refused insert left no row behind.
    EXPECT_EQ(wait(_database->get(sql::select(_database->tenants()))).size(), 0);
}

// The values come from the DEFAULT clauses of the created table: level 0, is_active 1, is_system
// 0, version 1. parent_id is nullable and has no default, so it reads back as nullopt.
TEST_F(StoredRows, fillTheSqlDefaultsOfAbsentColumns)
{
    wait(_database->insert(_database->accounts(), account()));
    const Account stored = *wait(_database->getAccountById(u"a1"_s));
    EXPECT_EQ(stored.level, 0);
    EXPECT_TRUE(stored.isActive);
    EXPECT_FALSE(stored.isSystem);
    EXPECT_EQ(stored.version, 1);
    EXPECT_EQ(stored.parentId, std::nullopt);

    const auto tenant = TenantsCompanion {
        .id = u"t1"_s, .companyName = u"Co"_s, .createdAt = tablesMoment, .updatedAt = tablesMoment};
    wait(_database->insert(_database->tenants(), tenant));
    const Tenant storedTenant = wait(_database->getSingle(sql::select(_database->tenants())));
    // The companion set neither country nor currency; both come from the table's defaults.
    EXPECT_EQ(storedTenant.country, u"Sudan"_s);
    EXPECT_EQ(storedTenant.currency, u"SDG"_s);
}

TEST_F(StoredRows, keepDateTimesAtTheWholeSecondAsLocalTimes)
{
    AccountsCompanion companion = account();
    // Times are cut to the second, not rounded: 14:05:00.999 must read back as 14:05:00, where
    // rounding would give 14:05:01.
    companion.createdAt = tablesMoment.addMSecs(500);
    companion.updatedAt = tablesMoment.addMSecs(999);
    wait(_database->insert(_database->accounts(), companion));
    const Account stored = *wait(_database->getAccountById(u"a1"_s));
    EXPECT_EQ(stored.createdAt, tablesMoment);
    EXPECT_EQ(stored.updatedAt, tablesMoment);
    EXPECT_EQ(stored.createdAt.timeSpec(), Qt::LocalTime);
    // The number in the JSON must be a multiple of 1000, as the milliseconds of a whole second
    // are.
    EXPECT_EQ(stored.toJson()["createdAt"].get<qint64>() % 1000, 0);
}

TEST_F(StoredRows, readAnyNonZeroBooleanAsTrueAndRefuseItOnWrite)
{
    wait(_database->insert(_database->accounts(), account()));
    // The CHECK keeps 2 out; with it lifted for a tablesMoment, a stored 2 reads as true.
    EXPECT_EQ(testsupport::failureMessage(_database->customStatement(u"UPDATE accounts SET is_system = 2"_s)),
              u"CHECK constraint failed: is_system"_s);
    wait(_database->customStatement(u"PRAGMA ignore_check_constraints = ON; UPDATE accounts SET is_system = 2; "
                                    u"PRAGMA ignore_check_constraints = OFF"_s));
    EXPECT_TRUE(wait(_database->getAccountById(u"a1"_s))->isSystem);
}

TEST_F(StoredRows, passDuplicateKeysOnAsSqliteErrors)
{
    wait(_database->insert(_database->accounts(), account()));
    // Takes another id, so the clash is on the tenant and code and not on the primary key.
    AccountsCompanion sameCode = account();
    sameCode.id = u"a2"_s;
    EXPECT_EQ(testsupport::failureMessage(_database->insert(_database->accounts(), sameCode)),
              u"UNIQUE constraint failed: accounts.tenant_id, accounts.code_form"_s);
    // The same code typed another way is the same code: its normal form is taken.
    sameCode.code = u"\u0661\u0661\u0661\u0660"_s;
    // These are the Arabic-Indic digits for 1110. The code texts now differ, so UNIQUE
    // ("tenant_id", "code") alone would let the row in; only the equal code_form stops it.
    EXPECT_EQ(testsupport::failureMessage(_database->insert(_database->accounts(), sameCode)),
              u"UNIQUE constraint failed: accounts.tenant_id, accounts.code_form"_s);
    // Codes are unique within a tenant, so 1110 is free again under t2. The id a2 is free as well,
    // because the two refused inserts left nothing.
    sameCode.tenantId = u"t2"_s;
    wait(_database->insert(_database->accounts(), sameCode));
    EXPECT_EQ(wait(_database->get(sql::select(_database->accounts()))).size(), 2);
}

// Both forms follow the order of the column declarations. Sorted keys would put code before id in
// the JSON.
TEST_F(StoredRows, printAndSerialiseInColumnOrder)
{
    // The test inserts no account type: this is the first of those a new database file is given
    // when it is created.
    const AccountType asset = wait(_database->getAllAccountTypes()).first();
    EXPECT_EQ(
        asset.toString(),
        u"AccountType(id: 1, code: asset, nameEn: Assets, nameAr: الأصول, normalBalance: debit, displayOrder: 1)"_s);
    EXPECT_EQ(
        asset.toJson().dump(),
        R"({"id":1,"code":"asset","nameEn":"Assets","nameAr":"الأصول","normalBalance":"debit","displayOrder":1})");

    // The transaction t and the account a are never inserted. The test therefore relies on the
    // REFERENCES clauses not being enforced for this insert.
    const auto line
        = TransactionLinesCompanion {.id = u"l"_s, .transactionId = u"t"_s, .accountId = u"a"_s, .debit = 100};
    wait(_database->insert(_database->transactionLines(), line));
    const TransactionLine stored = wait(_database->getTransactionLines(u"t"_s)).first();
    // A real column prints with its decimal, so the debit given as 100 shows as 100.0, and an
    // empty description prints as null.
    EXPECT_EQ(stored.toString(),
              u"TransactionLine(id: l, transactionId: t, accountId: a, debit: 100.0, credit: 0.0, description: null, "
              u"lineOrder: 0)"_s);
    EXPECT_TRUE(stored.toJson()["description"].is_null());
}

TEST_F(StoredRows, areEqualWhenReadTwiceAndDifferByAnyField)
{
    wait(_database->insert(_database->accounts(), account()));
    const Account first = *wait(_database->getAccountById(u"a1"_s));
    const Account second = *wait(_database->getAccountById(u"a1"_s));
    EXPECT_EQ(first, second);
    // Rows that compare equal must hash alike, or they would go astray as keys in a QHash or QSet.
    EXPECT_EQ(qHash(first), qHash(second));

    Account synced = first;
    synced.isSynced = true;
    EXPECT_NE(first, synced);
    Account later = first;
    later.updatedAt = first.updatedAt.addSecs(1);
    EXPECT_NE(first, later);
    // The same instant with another time spec. QDateTime's own == compares instants and would find
    // the two equal, so row equality has to look at the spec as well.
    Account utc = first;
    utc.createdAt = first.createdAt.toUTC();
    EXPECT_NE(first, utc);

    // NaN is unequal to itself, and the row follows its field. A shortcut that called an object
    // equal to itself by address would break this.
    TransactionLine withNan {.id = u"l"_s, .debit = std::numeric_limits<double>::quiet_NaN()};
    EXPECT_NE(withNan, withNan);
}

TEST_F(StoredRows, tableObjectsAreEqualByClassAndAlias)
{
    // A separately built table object is equal, so identity plays no part. An alias makes the same
    // table unequal.
    EXPECT_EQ(_database->accounts(), AccountsTable());
    EXPECT_FALSE(_database->accounts() == _database->accounts().createAlias(u"excluded"_s));
    // The casts compare both as the base type, since the two tables are of different classes.
    EXPECT_FALSE(static_cast<const sql::TableInfo&>(_database->accounts())
                 == static_cast<const sql::TableInfo&>(_database->journals()));
    EXPECT_EQ(_database->accounts().createAlias(u"excluded"_s).aliasedName(), u"excluded"_s);
}

TEST_F(StoredRows, replaceAWholeAccountRecord)
{
    wait(_database->insert(_database->accounts(), account()));
    Account changed = *wait(_database->getAccountById(u"a1"_s));
    changed.nameEn = u"Cash in hand"_s;
    changed.description = u"Till"_s;
    EXPECT_EQ(wait(_database->replace(_database->accounts(), changed)), 1);
    // The row read back equals the edited one in full, so replace writes the fields as given and
    // does not renew updatedAt or version by itself.
    EXPECT_EQ(*wait(_database->getAccountById(u"a1"_s)), changed);

    // replace runs the integrity check too, so a code of 21 characters is refused just as on
    // insert.
    changed.code = QString(21, u'x');
    EXPECT_TRUE(testsupport::failureMessage(_database->replace(_database->accounts(), changed))
                    .contains(u"• code: Must at most be 20 characters long."_s));
}

TEST_F(StoredRows, keepCompanionsApartByTheirPresentSlots)
{
    EXPECT_EQ(account(), account());
    // A null that was set is a present slot, which is not the same as the slot account() leaves.
    // The difference matters on writing: a present null is written, while an absent slot leaves
    // the column to its default.
    AccountsCompanion withNull = account();
    withNull.nameAr = std::nullopt;
    EXPECT_NE(account(), withNull);
    EXPECT_EQ(qHash(account()), qHash(account()));
}

} // namespace
