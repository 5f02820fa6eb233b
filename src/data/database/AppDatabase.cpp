/*
 * Creates, upgrades and seeds the ledger's SQLite file, and runs the whole-file jobs and ledger
 * queries on it. The schema hooks work from the table objects held as members, and leave indexes
 * and prepared sums to one closing step that serves new and older files alike. The other
 * operations build a query or a lambda and hand it to the sql::Database base, whose worker carries
 * it out while the caller awaits a task. Lambdas therefore hold copies of their inputs, and the
 * table objects have to outlive the last job.
 */
#include "data/database/AppDatabase.h"

#include "data/database/CommerceIndexes.h"
#include "data/database/IdentifyingForms.h"
#include "data/database/InvoiceSums.h"
#include "data/database/LedgerDaySums.h"
#include "data/database/LedgerSums.h"
#include "data/errors/ErrorMessages.h"
#include "platform/services/AppLogger.h"
#include "platform/services/Clock.h"
#include "platform/services/FileException.h"
#include "platform/services/Paths.h"
#include "platform/services/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <unistd.h>

namespace ledrovo
{

// Shared by getSetting and setSetting, so reading and writing cannot drift apart on the key.
const QString AppDatabase::currentTenantSettingKey = QStringLiteral("current_tenant_id");

AppDatabase::AppDatabase(PathProvider path, QObject* parent)
    : sql::Database(std::move(path), parent)
{
}

// C++ destroys the table members before the base class destructor runs, so stopping the worker
// there would come too late.
AppDatabase::~AppDatabase()
{
    // The schema hooks read the table objects: no job may run once they start to go.
    stopWorker();
}

// The pointers lead to members of this object and are valid only as long as it lives. A table
// added here also needs a step in upgradeSchema for existing files and a place in the separate
// list of deleteAllData.
QList<const sql::TableInfo*> AppDatabase::allSchemaEntities() const
{
    return {&_accountTypes,
            &_accounts,
            &_journals,
            &_transactions,
            &_transactionLines,
            &_pendingSyncs,
            &_syncConflicts,
            &_appSettings,
            &_tenants,
            &_contacts,
            &_debts,
            &_debtPayments,
            &_currencies,
            &_exchangeRates,
            &_products,
            &_warehouses,
            &_inventoryCategories,
            &_inventoryItems,
            &_inventoryMovements,
            &_invoices,
            &_invoiceLines,
            &_bankTransactions};
}

namespace
{

// SQLite's auto_vacuum mode that keeps free pages until asked to give them back.
constexpr qint64 incrementalVacuum = 2;
// Free pages an older book holds before it is rewritten to give them back: the rewrite copies the whole file once.
constexpr qint64 olderBookRewriteBytes = 1024 * 1024;

qint64 pragmaValue(sql::Executor& executor, const QString& name)
{
    const QList<sql::SqlRow> rows = executor.select(QStringLiteral("PRAGMA ") + name);
    return rows.isEmpty() ? 0 : sql::ColumnType<qint64>::fromSql(rows.first().value(0));
}

} // namespace

// Tables come first because the seed rows go into two of them. Indexes are left to completeSchema.
void AppDatabase::createSchema(sql::Executor& executor) const
{
    for (const sql::TableInfo* table : allSchemaEntities())
        executor.createTable(*table);
    insertSeedAccountTypes(executor);
    insertSeedCurrencies(executor);
}

// The steps are separate ifs in rising order, so a file passes through each one it has not had
// yet: from version 4 it gets the contact columns, products and tenants, and from version 1 it
// runs them all. A new step belongs at the end, together with a higher currentSchemaVersion.
void AppDatabase::upgradeSchema(sql::Executor& executor, int fromVersion) const
{
    if (fromVersion < 2) {
        for (const sql::TableInfo* table : std::initializer_list<const sql::TableInfo*> {&_contacts,
                                                                                         &_debts,
                                                                                         &_debtPayments,
                                                                                         &_currencies,
                                                                                         &_exchangeRates,
                                                                                         &_inventoryCategories,
                                                                                         &_inventoryItems,
                                                                                         &_inventoryMovements,
                                                                                         &_invoices,
                                                                                         &_invoiceLines})
            executor.createTable(*table);
        // The currencies table is new to such a file and still empty. Account types are not seeded
        // here, as this step does not create their table.
        insertSeedCurrencies(executor);
    }
    if (fromVersion < 3) {
        executor.createTable(_warehouses);
        // A file below version 2 has just received inventory_items from the step above, built from
        // the present definition with warehouse_id in it. Adding the column again then throws, and
        // the catch lets the upgrade go on to the next step.
        try {
            executor.addColumn(_inventoryItems, QStringLiteral("warehouse_id"));
        } catch (const sql::SqlException&) {
            AppLogger::i(QStringLiteral("warehouse_id column already exists, skipping"));
        }
    }
    if (fromVersion < 4)
        executor.createTable(_bankTransactions);
    if (fromVersion < 5) {
        // One guarded block: the first failure ends it, the columns after it are not tried.
        try {
            for (const char* column : {"name_ar",
                                       "code",
                                       "mobile",
                                       "city",
                                       "country",
                                       "tax_number",
                                       "receivable_account_id",
                                       "payable_account_id",
                                       "credit_limit",
                                       "payment_term_days"})
                executor.addColumn(_contacts, QString::fromLatin1(column));
        } catch (const sql::SqlException& error) {
            AppLogger::i(QStringLiteral("Contact columns already exist, skipping: ") + error.message());
        }
    }
    if (fromVersion < 6)
        executor.createTable(_products);
    if (fromVersion < 7)
        executor.createTable(_tenants);
}

void AppDatabase::completeSchema(sql::Executor& executor) const
{
    // Indexes are no part of the tables' own definitions: a file of any version gets them here.
    for (const QString& statement : LedgerSums::indexStatements() + CommerceIndexes::indexStatements())
        executor.execute(statement);
    IdentifyingForms::prepare(executor);
    // Days are cut at the local zone's offset of the moment the file first gets its day sums.
    LedgerDaySums::prepare(executor, QDateTime::fromSecsSinceEpoch(Clock::now().toSecsSinceEpoch()).offsetFromUtc());
    InvoiceSums::prepare(executor);
}

// Has two ways to shrink the file, chosen by its auto_vacuum mode: a book in incremental mode
// hands back its free pages directly, while any other book is switched to that mode by a full
// rewrite, once enough space is at stake. After the rewrite, later calls take the direct way.
QCoro::Task<> AppDatabase::giveBackFreePages()
{
    auto giveBack = [](sql::Executor& executor) {
        const qint64 freePages = pragmaValue(executor, QStringLiteral("freelist_count"));
        if (freePages == 0)
            return;
        if (pragmaValue(executor, QStringLiteral("auto_vacuum")) == incrementalVacuum) {
            executor.execute(QStringLiteral("PRAGMA incremental_vacuum"));
            return;
        }
        // Pages times page size gives bytes. With pages of 4096 bytes, 255 free pages are 1044480
        // bytes and the book is left alone; 256 pages are exactly 1048576, which is no longer
        // below the limit, so it is rewritten.
        if (freePages * pragmaValue(executor, QStringLiteral("page_size")) < olderBookRewriteBytes)
            return;
        // The mode of an older book changes only by rewriting it, which also gives its free pages back.
        executor.execute(QStringLiteral("PRAGMA auto_vacuum = INCREMENTAL"));
        executor.execute(QStringLiteral("VACUUM"));
    };
    // SQLite refuses VACUUM inside a transaction, so this job goes through run and not through
    // transaction, as deleteAllData does.
    co_await run(std::move(giveBack));
}

QCoro::Task<std::optional<QString>> AppDatabase::readOnlyNotice()
{
    auto inspect = [](sql::Executor& executor) -> std::optional<QString> {
        // The read-only test comes first, so a writable book gets its answer without needFilling
        // being asked.
        if (!executor.readOnlyReason() || !IdentifyingForms::needFilling(executor))
            return std::nullopt;
        return ErrorMessages::forUnpreparedCodes(executor.path());
    };
    co_return co_await run(std::move(inspect));
}

// The rows carry no id, so the table numbers them in list order: in an empty table with a fresh
// counter, Asset gets 1 and Expense 5. Accounts refer to these ids, so the order of the list must
// not change.
void AppDatabase::insertSeedAccountTypes(sql::Executor& executor) const
{
    const QList<AccountTypesCompanion> seeds {
        {.code = accountTypeCodeText(AccountTypeCode::Asset),
         .nameEn = QStringLiteral("Assets"),
         .nameAr = QStringLiteral("الأصول"),
         .normalBalance = balanceSideText(BalanceSide::Debit),
         .displayOrder = 1},
        {.code = accountTypeCodeText(AccountTypeCode::Liability),
         .nameEn = QStringLiteral("Liabilities"),
         .nameAr = QStringLiteral("الخصوم"),
         .normalBalance = balanceSideText(BalanceSide::Credit),
         .displayOrder = 2},
        {.code = accountTypeCodeText(AccountTypeCode::Equity),
         .nameEn = QStringLiteral("Equity"),
         .nameAr = QStringLiteral("حقوق الملكية"),
         .normalBalance = balanceSideText(BalanceSide::Credit),
         .displayOrder = 3},
        {.code = accountTypeCodeText(AccountTypeCode::Revenue),
         .nameEn = QStringLiteral("Revenue"),
         .nameAr = QStringLiteral("الإيرادات"),
         .normalBalance = balanceSideText(BalanceSide::Credit),
         .displayOrder = 4},
        {.code = accountTypeCodeText(AccountTypeCode::Expense),
         .nameEn = QStringLiteral("Expenses"),
         .nameAr = QStringLiteral("المصروفات"),
         .normalBalance = balanceSideText(BalanceSide::Debit),
         .displayOrder = 5},
    };
    // A seed that collides with a row already there under a uniqueness rule is skipped and the
    // existing row kept, instead of the whole insert failing.
    executor.insertAll(_accountTypes, seeds, sql::InsertMode::InsertOrIgnore);
}

void AppDatabase::insertSeedCurrencies(sql::Executor& executor) const
{
    auto currency = [](const char* code,
                       const QString& nameEn,
                       const QString& nameAr,
                       const QString& symbol,
                       int displayOrder,
                       bool isDefault) {
        // Designated initializers have to follow the order in which the struct declares its
        // fields. That is why isDefault stands before displayOrder here, although the lambda takes
        // them the other way round.
        return CurrenciesCompanion {.code = QString::fromLatin1(code),
                                    .nameEn = nameEn,
                                    .nameAr = nameAr,
                                    .symbol = symbol,
                                    .isDefault = isDefault,
                                    .displayOrder = displayOrder};
    };
    // Only the first entry is marked as default. The display orders run from 1 to 5 in list order.
    const QList<CurrenciesCompanion> seeds {
        currency(
            "SDG", QStringLiteral("Sudanese Pound"), QStringLiteral("الجنيه السوداني"), QStringLiteral("ج.س"), 1, true),
        currency("USD", QStringLiteral("US Dollar"), QStringLiteral("الدولار الأمريكي"), QStringLiteral("$"), 2, false),
        currency(
            "SAR", QStringLiteral("Saudi Riyal"), QStringLiteral("الريال السعودي"), QStringLiteral("ر.س"), 3, false),
        currency(
            "AED", QStringLiteral("UAE Dirham"), QStringLiteral("الدرهم الإماراتي"), QStringLiteral("د.إ"), 4, false),
        currency(
            "EGP", QStringLiteral("Egyptian Pound"), QStringLiteral("الجنيه المصري"), QStringLiteral("ج.م"), 5, false),
    };
    executor.insertAll(_currencies, seeds, sql::InsertMode::InsertOrIgnore);
}

// None means that no row has the key, which getCurrentTenant takes as its cue to fall back to any
// tenant.
QCoro::Task<std::optional<QString>> AppDatabase::getSetting()
{
    const std::optional<AppSetting> setting
        = co_await getSingleOrNull(sql::select(_appSettings).where(QStringLiteral("key = ?"), currentTenantSettingKey));
    co_return setting ? std::optional<QString>(setting->value) : std::nullopt;
}

// The value is taken by copy because a coroutine can be suspended after the caller's own string is
// gone. An existing row is updated, so repeated calls do not pile up rows for the key.
QCoro::Task<> AppDatabase::setSetting(QString value)
{
    const auto setting = AppSettingsCompanion {.key = currentTenantSettingKey, .value = std::move(value)};
    co_await insertOnConflictUpdate(_appSettings, setting);
}

// The fallback applies only when the setting is absent: an id that matches no row gives none, not
// some other tenant. The fallback query sets no order, so with several tenants SQLite decides
// which row comes first.
QCoro::Task<std::optional<Tenant>> AppDatabase::getCurrentTenant()
{
    const std::optional<QString> tenantId = co_await getSetting();
    if (!tenantId)
        co_return co_await getSingleOrNull(sql::select(_tenants).limit(1));
    co_return co_await getSingleOrNull(sql::select(_tenants).where(QStringLiteral("id = ?"), *tenantId));
}

// Padding to two digits keeps the names equally long and sortable by time: month 3, day 7 at
// 09:05:02 gives 0307_090502 after the year. Counter 1 adds nothing, counter 2 adds _2. The prefix
// and ending have to match the pattern in latestBackup.
QString AppDatabase::backupFileName(const QDateTime& localTime, int counter)
{
    const QDate date = localTime.date();
    const QTime time = localTime.time();
    const QString suffix = counter > 1 ? QStringLiteral("_%1").arg(counter) : QString();
    return QStringLiteral("ledrovee_backup_%1%2%3_%4%5%6%7.db")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .arg(suffix);
}

QString AppDatabase::backupFolder()
{
    return QDir(Paths::documents()).filePath(QStringLiteral("backups"));
}

// QDir::Time sorts by modification time with the newest first, so the first entry is the answer,
// whatever time its name carries. The pattern leaves out the incomplete-*.tmp files of
// createBackup. A missing folder lists nothing and gives a null string.
QString AppDatabase::latestBackup() const
{
    const QFileInfoList copies
        = QDir(backupFolder())
              .entryInfoList({QStringLiteral("ledrovee_backup_*.db")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Time);
    return copies.isEmpty() ? QString() : copies.constFirst().absoluteFilePath();
}

QCoro::Task<QString> AppDatabase::createBackup()
{
    // Taken before the job is handed to the worker, so the name tells when the backup was asked
    // for, even if other jobs run first.
    const QDateTime startedAt = Clock::now().toLocalTime();
    auto writeCopy = [startedAt](sql::Executor& executor) {
        const QString folder = backupFolder();
        if (!PrivateFiles::makeFolder(folder))
            throw FileException(FileException::Operation::CreateFolder, folder, {});
        // The copy is written under a name no backup has, and takes a backup's name only once it is whole: a copy
        // cut short (a full disk) never passes for a backup.
        QTemporaryFile partial(QDir(folder).filePath(QStringLiteral("incomplete-XXXXXX.tmp")));
        if (!partial.open())
            throw FileException(FileException::Operation::WriteFile, partial.fileTemplate(), partial.errorString());
        partial.close(); // an empty file of the user's alone; SQLite writes into it
        const QString partialPath = partial.fileName();
        const QString partialJournal = partialPath + QStringLiteral("-journal");
        try {
            // VACUUM INTO accepts a target that exists only if it is empty, as the file just
            // created is. The path is bound as a value, so quotes in a folder name need no
            // escaping.
            executor.execute(QStringLiteral("VACUUM INTO ?"), sql::values(partialPath));
            QFile written(partialPath);
            // The copy is forced to disk before it is renamed; otherwise a power cut could leave a
            // backup's name on contents that were never fully written. The open is tested first
            // because the handle is valid only after it.
            if (!written.open(QIODevice::ReadWrite) || ::fsync(written.handle()) != 0)
                throw FileException(FileException::Operation::WriteFile, partialPath, written.errorString());
            written.close();
            // Seconds and a counter: a second copy within the same second gets a name of its own. A rename never
            // replaces an existing file.
            for (int counter = 1; counter <= maximumBackupsPerSecond; ++counter) {
                const QString path = QDir(folder).filePath(backupFileName(startedAt, counter));
                if (QFileInfo::exists(path))
                    continue;
                QFile copy(partialPath);
                if (copy.rename(path)) {
                    // `partial` still remembers the temporary name, which no longer exists; its
                    // destructor is told to leave the disk alone.
                    partial.setAutoRemove(false);
                    return path;
                }
                // Taken meanwhile: the next counter; any other refusal is the copy's failure.
                if (!QFileInfo::exists(path))
                    throw FileException(FileException::Operation::WriteFile, path, copy.errorString());
            }
            // Reached only when the names for counters 1 to 1000 are all taken. The error carries
            // the first of them, without a counter.
            throw FileException(FileException::Operation::WriteFile,
                                QDir(folder).filePath(backupFileName(startedAt)),
                                QStringLiteral("no free backup name"));
        } catch (...) {
            // SQLite may leave a journal beside a copy that was cut short, and QTemporaryFile
            // removes only its own file.
            QFile::remove(partialJournal);
            throw; // the partial copy goes with `partial`
        }
    };
    co_return co_await run(writeCopy);
}

QCoro::Task<> AppDatabase::deleteAllData()
{
    // Children before parents, as the references run.
    const QList<const sql::TableInfo*> order {&_bankTransactions,   &_invoiceLines,   &_invoices,
                                              &_inventoryMovements, &_inventoryItems, &_inventoryCategories,
                                              &_warehouses,         &_products,       &_exchangeRates,
                                              &_currencies,         &_debtPayments,   &_debts,
                                              &_contacts,           &_tenants,        &_syncConflicts,
                                              &_pendingSyncs,       &_appSettings,    &_transactionLines,
                                              &_transactions,       &_journals,       &_accounts,
                                              &_accountTypes};
    // Runs as one job: emptying, resetting the id counter, seeding and clearing the day sums, in
    // that order.
    auto emptyAndSeed = [this, order](sql::Executor& executor) {
        for (const sql::TableInfo* table : order)
            executor.execute(QStringLiteral("DELETE FROM ") + sql::quoteName(table->tableName()));
        // Accounts exchanged with the server refer to the account types 1 to 5: the re-seeded
        // types must get those ids again.
        executor.execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"),
                         sql::values(_accountTypes.tableName()));
        insertSeedAccountTypes(executor);
        insertSeedCurrencies(executor);
        // Nothing is left to add up: the days the deletions marked have no lines.
        LedgerDaySums::clear(executor);
    };
    co_await transaction(emptyAndSeed);
}

// Looks up the account and its type to learn the normal side, then sums its posted lines in one of
// two ways: through LedgerSums when there are no bounds, through a query of its own when there is
// at least one. Both ways end in balanceOnNormalSide, so the sign follows the same rule.
QCoro::Task<double> AppDatabase::calculateAccountBalance(QString accountId, BalanceBounds bounds)
{
    // This function is no coroutine and returns as soon as the job is handed over, so the lambda
    // holds the id and the bounds by copy.
    return run([this, accountId, bounds](sql::Executor& executor) {
        const std::optional<Account> account
            = executor.getSingleOrNull(sql::select(_accounts).where(QStringLiteral("id = ?"), accountId));
        if (!account)
            return 0.0;
        const std::optional<AccountType> type = executor.getSingleOrNull(
            sql::select(_accountTypes).where(QStringLiteral("id = ?"), account->accountTypeId));
        // Stays empty when the type row is missing or its text names no side; balanceOnNormalSide
        // receives it in that form.
        const std::optional<BalanceSide> normalSide
            = type ? balanceSideFromText(type->normalBalance) : std::optional<BalanceSide>();

        if (!bounds.asOf && !bounds.startDate && !bounds.endDate) {
            const SumsByAccount totals = LedgerSums::postedTotals(executor, {accountId});
            return LedgerSums::balanceOnNormalSide(normalSide, totals.value(accountId));
        }

        // SUM over no rows is NULL in SQL, and COALESCE turns that into 0.0 for an account without
        // matching lines.
        QString text = QStringLiteral(
            "SELECT COALESCE(SUM(transaction_lines.debit), 0.0) AS debit, "
            "COALESCE(SUM(transaction_lines.credit), 0.0) AS credit "
            "FROM transaction_lines INNER JOIN transactions ON transaction_lines.transaction_id = transactions.id "
            "WHERE transaction_lines.account_id = ? AND transactions.status = 'posted'");
        sql::SqlValues arguments = sql::values(accountId);
        // Adds a condition and its value together, so the question marks and the arguments stay in
        // the same order. With only a start and an end date, the arguments are the account id, the
        // start and the end. If asOf and endDate are both given, both conditions hold and the
        // earlier date decides.
        auto bound = [&](const std::optional<QDateTime>& date, const char* condition) {
            if (date) {
                text += QLatin1String(condition);
                arguments.append(sql::toSql(*date));
            }
        };
        bound(bounds.asOf, " AND transactions.transaction_date <= ?");
        bound(bounds.startDate, " AND transactions.transaction_date >= ?");
        bound(bounds.endDate, " AND transactions.transaction_date <= ?");

        // An aggregate without GROUP BY gives exactly one row even when no line matches, so
        // first() has a row to take.
        const sql::SqlRow totals = executor.select(text, arguments).first();
        const LineSums sums {totals.read<double>(QStringLiteral("debit")),
                             totals.read<double>(QStringLiteral("credit"))};
        return LedgerSums::balanceOnNormalSide(normalSide, sums);
    });
}

QCoro::Task<std::optional<Account>> AppDatabase::getAccountById(QString accountId)
{
    return getSingleOrNull(sql::select(_accounts).where(QStringLiteral("id = ?"), accountId));
}

// Sorted by the display_order of the seeds, which puts assets first and expenses last.
QCoro::Task<QList<AccountType>> AppDatabase::getAllAccountTypes()
{
    return get(sql::select(_accountTypes).orderBy(QStringLiteral("display_order ASC")));
}

QCoro::Task<QList<Account>> AppDatabase::getAccountsByTenant(QString tenantId)
{
    return get(sql::select(_accounts)
                   .where(QStringLiteral("tenant_id = ? AND deleted_at IS NULL"), tenantId)
                   .orderBy(QStringLiteral("code ASC")));
}

// Sorting happens before the limit, so a tenant with 250 posted entries gets the newest 100.
// Entries with the same date have no fixed order among themselves.
QCoro::Task<QList<Transaction>> AppDatabase::getTransactionsByTenant(QString tenantId)
{
    return get(sql::select(_transactions)
                   .where(QStringLiteral("tenant_id = ? AND status = 'posted'"), tenantId)
                   .orderBy(QStringLiteral("transaction_date DESC"))
                   .limit(100));
}

QCoro::Task<QList<Transaction>> AppDatabase::getRecentTransactions(QString tenantId)
{
    return get(sql::select(_transactions)
                   .where(QStringLiteral("tenant_id = ?"), tenantId)
                   .orderBy(QStringLiteral("transaction_date DESC"))
                   .limit(5));
}

// An id without lines, known or not, gives an empty list and no error.
QCoro::Task<QList<TransactionLine>> AppDatabase::getTransactionLines(QString transactionId)
{
    return get(sql::select(_transactionLines)
                   .where(QStringLiteral("transaction_id = ?"), transactionId)
                   .orderBy(QStringLiteral("line_order ASC")));
}

} // namespace ledrovo
