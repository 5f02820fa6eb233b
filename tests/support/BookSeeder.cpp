/*
 * Fills a database with a book of a chosen size for tests: a journal and its accounts, then posted
 * sales entries, contacts and products. Amounts, names and dates are computed from a running
 * number and the given time, so the same arguments give the same values and a test can work out
 * what to expect. The ledger comes first because each entry refers to its journal and accounts by
 * id. Entries are written in batches, one database transaction each, while contacts and products
 * are created one at a time.
 */
#include "support/BookSeeder.h"

#include "data/database/AppDatabase.h"
#include "data/database/tables/AccountTypes.h"
#include "data/repositories/AccountRepository.h"
#include "data/repositories/ContactRepository.h"
#include "data/repositories/ProductRepository.h"
#include "data/repositories/TransactionRepository.h"

#include <stdexcept>

namespace testsupport
{

using namespace ledrovo;

namespace
{

// Large enough that a batch costs little beside its rows, small enough that the worker answers in between.
constexpr int entriesPerBatch = 5'000;

// Throws on an unknown code, so a book without its account types stops the seeding here instead of
// getting accounts of no type.
qint64 typeIdOf(const QList<AccountType>& types, const QString& code)
{
    for (const AccountType& type : types) {
        if (type.code == code)
            return type.id;
    }
    throw std::runtime_error("the book has no account type " + code.toStdString());
}

// Counts from one and pads to six digits, so number 0 gives "Contact 000001" and names sort as
// text in the order of their numbers. A longer number is not cut.
QString numbered(const QString& word, int number)
{
    return word + QLatin1Char(' ') + QString::number(number + 1).rightJustified(6, QLatin1Char('0'));
}

} // namespace

// Runs from 10.25 for number 0 to 1010.0 for number 27 and repeats after 1000 entries; number 1
// gives 10.25 + 37 + 0.25 = 47.5. Quarters are exact in a double, so sums over the entries can be
// compared without rounding error.
double seededEntryAmount(int number)
{
    return 10.25 + (number * 37 % 1000) + (number % 4) * 0.25;
}

// The tenant, counts and time are taken by value, because a coroutine's frame keeps its own copies
// across each co_await. The database is only a reference and must outlive the task.
QCoro::Task<SeededBook> seedBook(AppDatabase& database, SeedCounts counts, QString tenantId, QDateTime now)
{
    AccountRepository accounts(database);
    TransactionRepository transactions(database);
    const QList<AccountType> types = co_await accounts.getAccountTypes();
    const NewAccount cash {.tenantId = tenantId,
                           .accountTypeId = typeIdOf(types, accountTypeCodeText(AccountTypeCode::Asset)),
                           .code = QStringLiteral("1100"),
                           .nameEn = QStringLiteral("Cash"),
                           .nameAr = QStringLiteral("النقدية")};
    const NewAccount revenue {.tenantId = tenantId,
                              .accountTypeId = typeIdOf(types, accountTypeCodeText(AccountTypeCode::Revenue)),
                              .code = QStringLiteral("4100"),
                              .nameEn = QStringLiteral("Sales"),
                              .nameAr = QStringLiteral("المبيعات")};
    const NewJournal journal {.tenantId = tenantId,
                              .code = QStringLiteral("GJ"),
                              .nameEn = QStringLiteral("General Journal"),
                              .nameAr = QStringLiteral("اليومية العامة")};
    // Runs inside one transaction, so the journal and both accounts are stored together or not at
    // all. Capturing by reference works because the transaction is awaited before this frame moves
    // on.
    const auto createLedger = [&](sql::Executor& executor) {
        return SeededBook {.tenantId = tenantId,
                           .journalId = transactions.createJournal(executor, journal, now).id,
                           .cashAccountId = accounts.createAccount(executor, cash, now).id,
                           .revenueAccountId = accounts.createAccount(executor, revenue, now).id};
    };
    const SeededBook book = co_await database.transaction(createLedger);
    // An optional second revenue account. The entries below do not use it, and its id is not part
    // of the returned book.
    if (counts.salesAccount) {
        NewAccount sales {.tenantId = tenantId,
                          .accountTypeId = typeIdOf(types, accountTypeCodeText(AccountTypeCode::Revenue)),
                          .code = QStringLiteral("4000"),
                          .nameEn = QStringLiteral("Sales Revenue"),
                          .nameAr = QStringLiteral("إيرادات المبيعات")};
        co_await accounts.createAccount(std::move(sales));
    }

    for (int first = 0; first < counts.entries; first += entriesPerBatch) {
        // Cuts the last batch to size: 12000 entries make two batches of 5000 and one of 2000.
        // With no entries the loop never runs.
        const int last = qMin(counts.entries, first + entriesPerBatch);
        const auto writeBatch = [&](sql::Executor& executor) {
            for (int number = first; number < last; ++number) {
                const double amount = seededEntryAmount(number);
                // One line debits cash and the other credits revenue by the same amount, so the
                // entry balances. Each entry is dated an hour before the previous one, so number
                // 24 falls a day before now; the LL suffix keeps the product of seconds from
                // overflowing an int in a large book.
                const NewTransaction entry {
                    .tenantId = tenantId,
                    .journalId = book.journalId,
                    .transactionDate = now.addSecs(-3600LL * number),
                    .description = numbered(QStringLiteral("قيد مبيعات"), number),
                    .reference = std::nullopt,
                    .lines = {TransactionLineInput {book.cashAccountId, amount, 0.0, std::nullopt},
                              TransactionLineInput {book.revenueAccountId, 0.0, amount, std::nullopt}}};
                // A millisecond apart, so every entry gets its own number.
                const QDateTime stamp = now.addMSecs(number);
                // Created and posted in the same transaction, so a batch that fails leaves no
                // drafts behind.
                const QString id = transactions.createTransaction(executor, entry, stamp).transaction.id;
                transactions.postTransaction(executor, id, stamp);
            }
        };
        co_await database.transaction(writeBatch);
    }

    ContactRepository contacts(database);
    // Even numbers become customers and odd ones vendors. The phone pads the number to six digits
    // after the prefix, so number 7 gives 0912000007.
    for (int number = 0; number < counts.contacts; ++number) {
        const NewContact contact {.tenantId = tenantId,
                                  .contactType = number % 2 ? QStringLiteral("vendor") : QStringLiteral("customer"),
                                  .name = numbered(QStringLiteral("Contact"), number),
                                  .nameAr = numbered(QStringLiteral("عميل"), number),
                                  .phone = QStringLiteral("0912%1").arg(number, 6, 10, QLatin1Char('0')),
                                  .city = QStringLiteral("الخرطوم")};
        co_await contacts.createContact(contact);
    }

    ProductRepository products(database);
    // Price and cost repeat after 200 and 150 products, so the gap between them varies: product 0
    // has 5.5 and 4.0, product 150 has 155.5 and 4.0.
    for (int number = 0; number < counts.products; ++number) {
        const NewProduct product {.tenantId = tenantId,
                                  .productType = QStringLiteral("goods"),
                                  .name = numbered(QStringLiteral("Product"), number),
                                  .nameAr = numbered(QStringLiteral("منتج"), number),
                                  .unitPrice = 5.5 + number % 200,
                                  .costPrice = 4.0 + number % 150};
        co_await products.createProduct(product);
    }
    co_return book;
}

} // namespace testsupport
