// A local write and the pending-sync record that queues it commit together: when queuing fails,
// the write is undone too, so a retry can never store the same entry, account or rate twice.

#include "RepositoryBook.h"
#include "data/repositories/InvoiceRepository.h"

#include <functional>
#include <gtest/gtest.h>

namespace ledrovo::testing
{
namespace
{

// Runs each repository write of a case table against a book whose sync queue has been broken, and
// checks that neither the stored data nor the queue has changed. SetUp fills a fresh book through
// the normal repository calls while queuing still works. The test then takes a text snapshot with
// the case's state function, breaks the queue, runs the case's write and takes the snapshot again.
// The order matters: whatever a case needs has to exist before breakSyncQueue, because later
// writes that queue a record throw.
const QString tenant = QStringLiteral("tenant-a");

// What each case needs of the book, made before the queue breaks.
struct Prepared
{
    QString cashId;
    QString salesId;
    QString journalId;
    // The entry that the postTransaction case posts. Its status is that case's snapshot.
    QString draftId;
    QString invoiceId;
};

struct AtomicWriteCase
{
    // Becomes the test's name suffix through the generator at the end of the suite, so it must be
    // unique and made of letters, digits or underscores only.
    const char* name;
    // Has to wait for the repository's task itself, so that the failure comes out of this call as
    // an exception the test can compare.
    std::function<void(RepositoryBook&, const Prepared&)> write;
    // What the write would change, read before and after it fails.
    std::function<QString(RepositoryBook&, const Prepared&)> state;
};

class AtomicWrite : public ::testing::TestWithParam<AtomicWriteCase>
{
protected:
    void SetUp() override
    {
        // The accounts come first because the draft entry below refers to both ids.
        prepared.cashId
            = book.addAccount(tenant, QStringLiteral("1100"), QStringLiteral("asset"), QStringLiteral("Cash")).id;
        prepared.salesId
            = book.addAccount(tenant, QStringLiteral("4100"), QStringLiteral("revenue"), QStringLiteral("Sales")).id;
        prepared.journalId = book.journalId(tenant);
        prepared.draftId = book.addEntry(tenant, RepositoryBook::now(), prepared.cashId, prepared.salesId, 10.0, false)
                               .transaction.id;
        // Gives updateInvoiceStatus a row to change. That case proves an undo only as long as this
        // invoice does not start out as "paid".
        prepared.invoiceId = RepositoryBook::wait(InvoiceRepository(book.database())
                                                      .createInvoice(NewInvoice {
                                                          .tenantId = tenant,
                                                          .invoiceType = QStringLiteral("sales"),
                                                          .invoiceDate = RepositoryBook::now(),
                                                          .lines = {InvoiceLineInput {.quantity = 1, .unitPrice = 10}},
                                                      }))
                                 .id;
    }

    // GoogleTest builds a new fixture for each case, so breaking the queue in one case cannot
    // reach the next.
    RepositoryBook book;
    Prepared prepared;
};

// Turns a row count into text, so that counts and statuses share the one snapshot type that the
// test compares.
QString count(RepositoryBook& book, const char* table)
{
    return QString::number(book.countRows(QString::fromLatin1(table)));
}

TEST_P(AtomicWrite, isUndoneWhenItsSyncRecordCannotBeQueued)
{
    // Both readings are taken after SetUp, whose own writes may have queued records, so the test
    // compares against them and not against zero.
    const QString before = GetParam().state(book, prepared);
    const qint64 queuedBefore = book.countRows(QStringLiteral("pending_syncs"));
    book.breakSyncQueue();

    // The exact message matters. A write refused earlier, say by validation, would also leave the
    // tables alone, but without showing that anything was rolled back.
    EXPECT_EQ(thrownMessage([&] { GetParam().write(book, prepared); }), "sync queue unavailable");

    EXPECT_EQ(GetParam().state(book, prepared), before);
    // Catches a record left in the queue for a write that was undone.
    EXPECT_EQ(book.countRows(QStringLiteral("pending_syncs")), queuedBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    AtomicWrite,
    ::testing::Values(
        AtomicWriteCase {"createTransaction",
                         [](RepositoryBook& book, const Prepared& p) {
                             // The two lines balance, 5.0 against 5.0, so the entry itself gives
                             // no ground for refusal.
                             RepositoryBook::wait(book.transactions().createTransaction(NewTransaction {
                                 .tenantId = tenant,
                                 .journalId = p.journalId,
                                 .transactionDate = RepositoryBook::now(),
                                 .lines = {{p.cashId, 5.0, 0.0, {}}, {p.salesId, 0.0, 5.0, {}}},
                             }));
                         },
                         [](RepositoryBook& book, const Prepared&) {
                             // Header and line counts are joined with a slash, so a header undone
                             // while its lines stay would still change the second number.
                             return count(book, "transactions") + QLatin1Char('/') + count(book, "transaction_lines");
                         }},
        AtomicWriteCase {
            "postTransaction",
            [](RepositoryBook& book, const Prepared& p) {
                RepositoryBook::wait(book.transactions().postTransaction(p.draftId));
            },
            [](RepositoryBook& book, const Prepared& p) {
                // Dereferenced without a check, because SetUp created the draft and posting never
                // removes it here.
                return RepositoryBook::wait(book.transactions().getTransactionById(p.draftId))->transaction.status;
            }},
        AtomicWriteCase {"createJournal",
                         [](RepositoryBook& book, const Prepared&) {
                             RepositoryBook::wait(book.transactions().createJournal(NewJournal {
                                 .tenantId = tenant, .code = QStringLiteral("CJ"), .nameEn = QStringLiteral("Cash")}));
                         },
                         [](RepositoryBook& book, const Prepared&) { return count(book, "journals"); }},
        AtomicWriteCase {"createAccount",
                         [](RepositoryBook& book, const Prepared&) {
                             // The code differs from 1100 and 4100 of SetUp, so a duplicate code
                             // cannot be what stops the write.
                             book.addAccount(
                                 tenant, QStringLiteral("5100"), QStringLiteral("expense"), QStringLiteral("Rent"));
                         },
                         [](RepositoryBook& book, const Prepared&) { return count(book, "accounts"); }},
        AtomicWriteCase {"updateAccount",
                         [](RepositoryBook& book, const Prepared& p) {
                             RepositoryBook::wait(book.accounts().updateAccount(AccountUpdate {
                                 .accountId = p.cashId,
                                 .tenantId = tenant,
                                 .code = QStringLiteral("1101"),
                                 .nameEn = QStringLiteral("Petty cash"),
                             }));
                         },
                         [](RepositoryBook& book, const Prepared& p) {
                             // Taken out of the temporary optional into a local, since both fields
                             // are read after that temporary is gone.
                             const Account account = *RepositoryBook::wait(book.accounts().getAccountById(p.cashId));
                             // Both changed fields are in the snapshot: an undone update still
                             // reads "1100/Cash", while a partly kept one could read "1101/Cash".
                             return account.code + QLatin1Char('/') + account.nameEn;
                         }},
        AtomicWriteCase {"recordRate",
                         [](RepositoryBook& book, const Prepared&) {
                             RepositoryBook::wait(book.currencies().recordRate(NewExchangeRate {
                                 .tenantId = tenant,
                                 .fromCurrency = QStringLiteral("USD"),
                                 .toCurrency = QStringLiteral("SDG"),
                                 .rate = 600.0,
                                 .effectiveDate = RepositoryBook::now(),
                             }));
                         },
                         [](RepositoryBook& book, const Prepared&) { return count(book, "exchange_rates"); }},
        AtomicWriteCase {"createInvoice",
                         [](RepositoryBook& book, const Prepared&) {
                             // A repository built on the spot works on the same database as the
                             // book, so the counts below see its rows.
                             RepositoryBook::wait(InvoiceRepository(book.database())
                                                      .createInvoice(NewInvoice {
                                                          .tenantId = tenant,
                                                          .invoiceType = QStringLiteral("purchase"),
                                                          .invoiceDate = RepositoryBook::now(),
                                                          .lines = {InvoiceLineInput {.quantity = 2, .unitPrice = 5}},
                                                      }));
                         },
                         [](RepositoryBook& book, const Prepared&) {
                             // As with transactions, the lines are counted beside the header, so
                             // neither can stay behind unnoticed.
                             return count(book, "invoices") + QLatin1Char('/') + count(book, "invoice_lines");
                         }},
        AtomicWriteCase {"updateInvoiceStatus",
                         [](RepositoryBook& book, const Prepared& p) {
                             RepositoryBook::wait(
                                 InvoiceRepository(book.database()).updateStatus(p.invoiceId, QStringLiteral("paid")));
                         },
                         [](RepositoryBook& book, const Prepared& p) {
                             // The status is copied into the returned string before the temporary
                             // invoice is destroyed.
                             return RepositoryBook::wait(
                                        InvoiceRepository(book.database()).getInvoiceWithLines(p.invoiceId))
                                 ->invoice.status;
                         }}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo::testing
