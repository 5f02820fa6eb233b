/*
 * Tests how sales and purchase invoices become ledger entries, debts, payments and queued sync
 * records, and that a refused step leaves nothing half written. The fixture owns a fresh
 * InvoiceBook for each test; a test posts through its service and then reads the stored rows back,
 * so it checks what was written as well as what was returned. The parameterised suites derive from
 * the same fixture and run one body over a table of cases. The request helper dates invoices 12
 * March 2026, so tests in a foreign currency must record a rate for that day before they post.
 */
#include "../repositories/InvoiceBook.h"
#include "data/errors/ErrorMessages.h"
#include "data/repositories/CurrencyRepository.h"
#include "data/services/CompanyProfile.h"
#include "support/WaitForTask.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <ostream>

namespace ledrovo::testing
{
namespace
{

const QString customerId = QStringLiteral("customer-1");
const QString supplierId = QStringLiteral("supplier-1");
// SetUp adds no contact under this id, so a sale to it has no stored name to put in its entry.
const QString walkIn = QStringLiteral("walk-in-customer");

// Both percentages are whole per cents, with the discount before the tax: line(1, 100, 0, 15) is
// 100 without discount plus 15 tax, 115 in all. Swapping the last two arguments still compiles and
// gives another total.
InvoiceLineInput line(double quantity, double unitPrice, double discountPercent = 0.0, double taxPercent = 0.0)
{
    return InvoiceLineInput {
        .itemId = QStringLiteral("product-1"),
        .description = QStringLiteral("Item"),
        .quantity = quantity,
        .unitPrice = unitPrice,
        .discountPercent = discountPercent,
        .taxPercent = taxPercent,
    };
}

// With withEntry false the invoice is saved as a draft that has a debt but no ledger entry. The
// currency is left unset, which the first sale test shows ending up as SDG; tests in another
// currency set it on the returned request before they post it.
InvoicePostingRequest request(const QString& contactId, const QList<InvoiceLineInput>& lines, bool withEntry = true)
{
    return InvoicePostingRequest {
        .tenantId = tenantA,
        .contactId = contactId,
        .invoiceDate = RepositoryBook::at(2026, 3, 12, 9, 30),
        .lines = lines,
        .notes = QStringLiteral("notes"),
        .createAccountingEntry = withEntry,
        .dueDate = RepositoryBook::at(2026, 4, 12),
    };
}

class InvoiceServiceTest : public ::testing::Test
{
protected:
    // The two names are part of what is tested: they end the description of the receivable or
    // payable line, as in "INV-2026-00001 - Amna". Changing them here breaks those expectations.
    void SetUp() override
    {
        book.addContact(tenantA, customerId, QStringLiteral("Amna"));
        book.addContact(tenantA, supplierId, QStringLiteral("Nile Traders"));
    }

    // Blocks until the service is done. An exception thrown by the service comes out of the wait,
    // which is what lets the refusal helpers catch it around a plain call to sell.
    Invoice sell(const InvoicePostingRequest& sale)
    {
        return RepositoryBook::wait(book.service().createSalesInvoice(sale));
    }
    Invoice buy(const InvoicePostingRequest& purchase)
    {
        return RepositoryBook::wait(book.service().createPurchaseInvoice(purchase));
    }
    // The rate is the number of "to" units for one "from" unit: USD, SDG, 2600 makes one dollar
    // 2600 pounds. Tests also record the pair the other way round, where the rate must be the
    // inverse.
    void recordRate(const char* from, const char* to, double rate, const QDateTime& effective)
    {
        CurrencyRepository rates(book.database());
        RepositoryBook::wait(rates.recordRate({.tenantId = tenantA,
                                               .fromCurrency = QString::fromLatin1(from),
                                               .toCurrency = QString::fromLatin1(to),
                                               .rate = rate,
                                               .effectiveDate = effective}));
    }
    // The company profile saved with its own currency.
    void keepBookIn(const QString& currency)
    {
        // Has to run before the invoice is posted, because the profile's currency decides whether
        // the entry's amounts are converted. Without a stored profile the tests expect a book kept
        // in SDG.
        CompanyProfile profile;
        profile.companyName = QStringLiteral("Amna Trading");
        profile.currency = currency;
        RepositoryBook::wait(
            book.database().insert(book.database().tenants(), profile.toInsert(tenantA, RepositoryBook::now())));
    }
    // The amount is in the invoice's own currency and the day picks the exchange rate: 4 on a
    // dollar invoice, on a day at 2700, brings in 10800 pounds. The method is fixed to cash, so
    // the money is expected on account 1100.
    Invoice payOn(const Invoice& invoice, double amount, const QDateTime& day)
    {
        return RepositoryBook::wait(
            book.service().recordPayment(InvoicePaymentRequest {.tenantId = tenantA,
                                                                .invoiceId = invoice.id,
                                                                .amount = amount,
                                                                .paymentMethod = QStringLiteral("cash"),
                                                                .paymentDate = day}));
    }

    // Each account's debit and credit balance, by code.
    QList<std::tuple<QString, double, double>> trialBalance()
    {
        // The rows keep the order of the report, which the tests expect to be ascending by account
        // code. An account whose debits and credits cancel out is expected to be absent, not
        // listed with zeros.
        const TrialBalance balance = RepositoryBook::wait(book.transactions().getTrialBalance(tenantA));
        // Amounts are rounded to the cent because the tuples are compared with ==. A sum of
        // doubles such as 8991 + 17416.10 need not equal the literal 26407.10 bit for bit, while
        // the rounded value does.
        QList<std::tuple<QString, double, double>> byAccount;
        for (const TrialBalanceEntry& row : balance.entries)
            byAccount.append({row.accountCode, std::round(row.debit * 100) / 100, std::round(row.credit * 100) / 100});
        return byAccount;
    }

    // Built with the fixture, and gtest makes a new fixture object for each test, so invoice
    // numbers start at 00001 and the row counts hold only what the test itself wrote.
    InvoiceBook book;
};

TEST_F(InvoiceServiceTest, aTaxedSaleIsPostedToReceivablesRevenueAndSalesTaxWithAnOpenDebt)
{
    // 2 × 50 less 10 % is 90; 15 % tax on it is 13.5; 103.5 in all.
    const Invoice invoice = sell(request(customerId, {line(2, 50, 10, 15)}));

    EXPECT_EQ(invoice.invoiceNumber, QStringLiteral("INV-2026-00001"));
    EXPECT_EQ(invoice.invoiceType, QStringLiteral("sales"));
    EXPECT_EQ(invoice.totalAmount, 103.5);
    // The stored word stays "draft" although the entry is posted. Whether an invoice is posted
    // shows in its transaction link, not in this status.
    EXPECT_EQ(invoice.status, QStringLiteral("draft"));
    // ASSERT and not EXPECT, here and for the debt: both optionals are dereferenced below, and
    // carrying on with an empty one would be undefined behaviour instead of a clean test failure.
    ASSERT_TRUE(invoice.transactionId.has_value()) << "the returned invoice carries its links";
    ASSERT_TRUE(invoice.debtId.has_value());

    const TransactionWithLines entry = book.entry(*invoice.transactionId);
    EXPECT_EQ(entry.transaction.status, QStringLiteral("posted"));
    EXPECT_EQ(entry.transaction.reference, invoice.invoiceNumber);
    EXPECT_EQ(entry.transaction.transactionDate, RepositoryBook::at(2026, 3, 12, 9, 30));
    EXPECT_EQ(entry.transaction.description, QStringLiteral("فاتورة بيع رقم INV-2026-00001"));
    EXPECT_EQ(book.journalCodeOf(entry.transaction.id), QStringLiteral("SJ"));
    // Lists are compared position by position, so the order is checked too: receivable, revenue,
    // then tax. The one debit of 103.5 equals the credits 90 + 13.5.
    EXPECT_EQ(book.entryLines(entry.transaction.id),
              (QList<PostedLine> {
                  {QStringLiteral("1200"), 103.5, 0.0, QStringLiteral("فاتورة بيع رقم INV-2026-00001 - Amna")},
                  {QStringLiteral("4000"), 0.0, 90.0, QStringLiteral("إيرادات مبيعات - INV-2026-00001")},
                  {QStringLiteral("2100"), 0.0, 13.5, QStringLiteral("ضريبة مبيعات - INV-2026-00001")},
              }));

    const Debt debt = book.debt(*invoice.debtId);
    EXPECT_EQ(debt.debtType, QStringLiteral("receivable"));
    EXPECT_EQ(debt.status, QStringLiteral("open"));
    EXPECT_EQ(debt.contactId, customerId);
    EXPECT_EQ(debt.originalAmount, 103.5);
    // Nothing has been paid yet, so the remaining amount equals the original one. Each payment
    // lowers only the remaining amount.
    EXPECT_EQ(debt.remainingAmount, 103.5);
    EXPECT_EQ(debt.currency, QStringLiteral("SDG"));
    EXPECT_EQ(debt.description, QStringLiteral("فاتورة بيع رقم INV-2026-00001"));
    EXPECT_EQ(debt.debtDate, RepositoryBook::at(2026, 3, 12, 9, 30));
    EXPECT_EQ(debt.dueDate, RepositoryBook::at(2026, 4, 12));
    EXPECT_TRUE(book.isTrialBalanceBalanced(tenantA));
}

TEST_F(InvoiceServiceTest, aPurchaseIsPostedToPurchasesPurchaseTaxAndPayablesWithAPayableDebt)
{
    // 2 × 100 less 10 % is 180; 10 % tax on it is 18; 198 in all.
    const Invoice invoice = buy(request(supplierId, {line(2, 100, 10, 10)}));

    EXPECT_EQ(invoice.invoiceNumber, QStringLiteral("BILL-2026-00001"));
    EXPECT_EQ(invoice.totalAmount, 198.0);
    EXPECT_EQ(book.journalCodeOf(*invoice.transactionId), QStringLiteral("PJ"));
    EXPECT_EQ(book.entry(*invoice.transactionId).transaction.description,
              QStringLiteral("فاتورة شراء رقم BILL-2026-00001"));
    // The sides are turned round from a sale: goods and tax are debited, 180 + 18, and the payable
    // is credited with the full 198. The debit lines come first, so the contact's line is the last
    // one here and the first one on a sale.
    EXPECT_EQ(
        book.entryLines(*invoice.transactionId),
        (QList<PostedLine> {
            {QStringLiteral("5000"), 180.0, 0.0, QStringLiteral("مشتريات/مصروفات - BILL-2026-00001")},
            {QStringLiteral("1300"), 18.0, 0.0, QStringLiteral("ضريبة مشتريات - BILL-2026-00001")},
            {QStringLiteral("2000"), 0.0, 198.0, QStringLiteral("فاتورة شراء رقم BILL-2026-00001 - Nile Traders")},
        }));
    const Debt debt = book.debt(*invoice.debtId);
    EXPECT_EQ(debt.debtType, QStringLiteral("payable"));
    EXPECT_EQ(debt.status, QStringLiteral("open"));
    EXPECT_EQ(debt.remainingAmount, 198.0);
    EXPECT_EQ(debt.description, QStringLiteral("فاتورة شراء رقم BILL-2026-00001"));
    EXPECT_TRUE(book.isTrialBalanceBalanced(tenantA));
}

TEST_F(InvoiceServiceTest, anUntaxedSaleHasTwoLinesAndMakesNoSalesTaxAccount)
{
    const Invoice invoice = sell(request(customerId, {line(1, 100)}));

    // One debit on receivables and one credit on revenue. A tax line of zero would make this
    // three.
    EXPECT_EQ(book.entryLines(*invoice.transactionId).size(), 2);
    // Accounts are made when an entry first needs them, so a sale without tax must leave 2100 out
    // of the chart.
    EXPECT_EQ(book.accountCodes(tenantA), (QStringList {QStringLiteral("1200"), QStringLiteral("4000")}));
}

TEST_F(InvoiceServiceTest, aWalkInSaleNamesTheCustomerGenericallyAndItsDebtKeepsTheId)
{
    const Invoice invoice = sell(request(walkIn, {line(1, 100)}));

    EXPECT_EQ(invoice.contactId, walkIn);
    // The receivable line is the first of a sale's entry and the one that names the contact. With
    // no stored name for the id, the general word for a customer takes its place.
    EXPECT_EQ(book.entryLines(*invoice.transactionId).first().description,
              QStringLiteral("فاتورة بيع رقم INV-2026-00001 - عميل"));
    // The debt keeps the id it was given even though no contact has it, so the amount can still be
    // traced to counter sales.
    EXPECT_EQ(book.debt(*invoice.debtId).contactId, walkIn);
}

TEST_F(InvoiceServiceTest, aDraftPostsNothingButGetsItsDebt)
{
    const Invoice invoice = sell(request(customerId, {line(1, 100)}, false));

    EXPECT_FALSE(invoice.transactionId.has_value());
    // The debt does not wait for posting: the money is owed from the moment the invoice is saved.
    // Posting the draft later must therefore reuse this debt and not add a second one.
    ASSERT_TRUE(invoice.debtId.has_value());
    EXPECT_EQ(book.debt(*invoice.debtId).remainingAmount, 100.0);
    EXPECT_EQ(book.countRows(QStringLiteral("transactions")), 0);
    // Accounts and journals are made by posting alone. A draft that created them would fill the
    // user's chart before anything stands on them.
    EXPECT_TRUE(book.accountCodes(tenantA).isEmpty());
    EXPECT_TRUE(book.journalCodes(tenantA).isEmpty());
}

TEST_F(InvoiceServiceTest, aZeroTotalPostsNothingAndOwesNothing)
{
    // Two ways to reach zero: no lines at all, and 2 × 40 less 100 %, which leaves 0 and so 0 tax
    // at 15 %. Both requests ask for an entry, so it is the zero total that holds back both the
    // entry and the debt.
    for (const QList<InvoiceLineInput>& lines :
         {QList<InvoiceLineInput> {}, QList<InvoiceLineInput> {line(2, 40, 100, 15)}}) {
        const Invoice invoice = sell(request(customerId, lines));
        EXPECT_FALSE(invoice.transactionId.has_value()) << lines.size() << " lines";
        EXPECT_FALSE(invoice.debtId.has_value()) << lines.size() << " lines";
    }
    EXPECT_EQ(book.countRows(QStringLiteral("transactions")), 0);
    EXPECT_EQ(book.countRows(QStringLiteral("debts")), 0);
}

TEST_F(InvoiceServiceTest, theFirstSaleMakesTheAccountsAndJournalOnceAndTheSecondMakesNone)
{
    sell(request(customerId, {line(1, 100, 0, 15)}));
    // Counted after the first sale, which had the accounts and the journal to make. The difference
    // taken below then belongs to the second sale alone.
    const qint64 queuedAfterFirst = book.countRows(QStringLiteral("pending_syncs"));
    const Invoice second = sell(request(customerId, {line(1, 50, 0, 15)}));

    EXPECT_EQ(second.invoiceNumber, QStringLiteral("INV-2026-00002"));
    // The codes come back in ascending order, unlike the entry's lines, where revenue stands
    // before tax. Comparing the full list also catches a code that was made twice.
    EXPECT_EQ(book.accountCodes(tenantA),
              (QStringList {QStringLiteral("1200"), QStringLiteral("2100"), QStringLiteral("4000")}));
    EXPECT_EQ(book.journalCodes(tenantA), QStringList {QStringLiteral("SJ")});
    // The second sale queues its invoice, its entry, its posting and its debt, and nothing else.
    EXPECT_EQ(book.countRows(QStringLiteral("pending_syncs")) - queuedAfterFirst, 4);
    EXPECT_TRUE(book.isTrialBalanceBalanced(tenantA));
}

TEST_F(InvoiceServiceTest, twoSalesStartedAtOnceMakeEachAccountAndJournalOnce)
{
    // Both tasks are started before either is awaited, so each sale could find the chart empty and
    // try to make the same accounts and journal. The exact lists below fail if any of them is made
    // twice.
    auto first = book.service().createSalesInvoice(request(customerId, {line(1, 100, 0, 15)}));
    auto second = book.service().createSalesInvoice(request(walkIn, {line(2, 10, 0, 15)}));
    const Invoice firstInvoice = testsupport::waitForTask(std::move(first));
    const Invoice secondInvoice = testsupport::waitForTask(std::move(second));

    // Only the difference is checked. Which of the two sales takes the first number depends on how
    // they interleave, and the test leaves that open.
    EXPECT_NE(firstInvoice.invoiceNumber, secondInvoice.invoiceNumber);
    EXPECT_EQ(book.accountCodes(tenantA),
              (QStringList {QStringLiteral("1200"), QStringLiteral("2100"), QStringLiteral("4000")}));
    EXPECT_EQ(book.journalCodes(tenantA), QStringList {QStringLiteral("SJ")});
    EXPECT_TRUE(book.isTrialBalanceBalanced(tenantA));
}

// --- The fixed accounts: used when code and type fit, else refused with the account named --------------

struct ChartAccount
{
    // Code and type code are plain ASCII and are read as Latin-1; the name may be Arabic and is
    // read as UTF-8. The struct holds bare pointers, so the strings must outlive the test run, as
    // literals do.
    const char* code;
    const char* typeCode;
    const char* name;
};

// Adds the accounts to the first tenant's chart.
void addChart(InvoiceBook& book, const QList<ChartAccount>& chart)
{
    // The one name fills both name arguments of addAccount, since these cases depend on the code
    // and the type and not on how the account is called.
    for (const ChartAccount& account : chart)
        book.addAccount(tenantA,
                        QString::fromLatin1(account.code),
                        QString::fromLatin1(account.typeCode),
                        QString::fromUtf8(account.name),
                        QString::fromUtf8(account.name));
}

// A starting chart and what a sale, or a cash payment on it, should make of it. refusedCode
// decides which half of the test applies: when it is null everything must post and chartAfter is
// compared, otherwise the message must hold both refusedCode and refusedWords.
struct FixedAccountCase
{
    const char* name;
    QList<ChartAccount> chart; // the tenant's accounts before the sale
    bool paysInCash; // a sale on credit, then 100 paid in cash on it
    const char* refusedCode; // the account the message names; none when everything posts
    // The Arabic name of the type the account has now, not of the one it ought to have: an expense
    // account on 1200 is reported as «المصروفات».
    const char* refusedWords; // what the message says of it
    QStringList chartAfter = {}; // the tenant's codes once everything posted
};
// gtest finds this overload by argument-dependent lookup and prints the case by its name when a
// test fails. Without it the struct would be shown as raw bytes. The other case types below do the
// same.
void PrintTo(const FixedAccountCase& c, std::ostream* out)
{
    *out << c.name;
}

// Joins the shared fixture with the case parameter that TEST_P needs. Each suite has a class of
// its own because a table of cases is bound to the class name, so two suites in one class would
// run each other's cases.
class FixedAccounts : public InvoiceServiceTest, public ::testing::WithParamInterface<FixedAccountCase>
{
};

// What the user reads when the action is refused: the mapped sentence, empty when nothing was thrown.
template <typename Action>
QString shownRefusal(Action&& action)
{
    // Only exceptions derived from std::exception are turned into a sentence. One of any other
    // kind leaves the helper and fails the test, so it cannot pass for an accepted action.
    try {
        action();
    } catch (const std::exception& error) {
        return ErrorMessages::forUser(error);
    }
    return {};
}

TEST_P(FixedAccounts, areUsedOnlyWhenCodeAndTypeFitElseNothingIsPosted)
{
    const FixedAccountCase& c = GetParam();
    addChart(book, c.chart);
    // Read back from the book and not taken from the case, so that both sides of the later
    // comparison have the same order.
    QStringList chartBefore = book.accountCodes(tenantA);

    QString message;
    // Assigned inside the lambda, so it stays empty when the sale itself is refused. The code
    // below reads it only in the cash cases, where the sale has gone through.
    std::optional<Invoice> sale;
    if (!c.paysInCash) {
        message = shownRefusal([&] { sale = sell(request(customerId, {line(1, 100)})); });
    } else {
        // Not wrapped in shownRefusal: in the cash cases the sale must succeed, and an exception
        // here fails the test at once. Only the payment may be refused.
        sale = sell(request(customerId, {line(1, 100)}));
        // Taken again because the sale adds accounts of its own. With 1100 held by a liability,
        // the chart goes from 1100 alone to 1100, 1200 and 4000, and a refused payment must leave
        // exactly those three.
        chartBefore = book.accountCodes(tenantA);
        message = shownRefusal([&] {
            RepositoryBook::wait(book.service().recordPayment(InvoicePaymentRequest {
                .tenantId = tenantA,
                .invoiceId = sale->id,
                .amount = 100,
                .paymentMethod = QStringLiteral("cash"),
                .reference = QStringLiteral("POS-1"),
            }));
        });
    }

    // The success cases end here. The checks below build strings from refusedCode and
    // refusedWords, which are null in these cases.
    if (!c.refusedCode) {
        EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        EXPECT_EQ(book.accountCodes(tenantA), c.chartAfter);
        EXPECT_TRUE(book.isTrialBalanceBalanced(tenantA));
        return;
    }
    EXPECT_TRUE(message.contains(QString::fromLatin1(c.refusedCode))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.refusedWords))) << message.toStdString();
    // Naming the account is not enough: the sentence must also tell the user that nothing was
    // posted, so that nobody enters the sale again or looks for half an entry.
    EXPECT_TRUE(message.contains(QStringLiteral("لم يُرحَّل شيء"))) << message.toStdString();
    EXPECT_EQ(book.accountCodes(tenantA), chartBefore) << "nothing is made on a refusal";
    if (c.paysInCash) {
        // The sale stands as it was: no payment, no second entry.
        EXPECT_EQ(book.invoice(sale->id).paidAmount, 0.0);
        // The one transaction is the sale's own entry; a payment entry would make it two.
        EXPECT_EQ(book.countRows(QStringLiteral("transactions")), 1);
    } else {
        // Here the sale itself was refused, so even the invoice row must be gone and not just its
        // entry.
        EXPECT_EQ(book.countRows(QStringLiteral("invoices")), 0);
        EXPECT_EQ(book.countRows(QStringLiteral("transactions")), 0);
    }
}

// The lambda at the end names each test after its case. gtest accepts only letters, digits and
// underscores there and needs the names to be unique within the suite, so a new case must keep to
// that.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    FixedAccounts,
    ::testing::Values(
        // The user's own names on the fixed codes, of the right types: used as they are.
        FixedAccountCase {"ownNamesOfTheRightTypes",
                          {{"1100", "asset", "الخزنة"}, {"1200", "asset", "Debtors"}, {"4000", "revenue", "Sales"}},
                          true,
                          nullptr,
                          nullptr,
                          {"1100", "1200", "4000"}},
        FixedAccountCase {"receivablesOfAnotherType", {{"1200", "expense", "Debtors"}}, false, "1200", "«المصروفات»"},
        FixedAccountCase {"cashOfAnotherType", {{"1100", "liability", "Loan"}}, true, "1100", "«الخصوم»"},
        // The form's own example, cash kept as 1010: the fixed cash account is made beside it.
        FixedAccountCase {"ownCashAccountUnderAnotherCode",
                          {{"1010", "asset", "النقدية"}},
                          true,
                          nullptr,
                          nullptr,
                          {"1010", "1100", "1200", "4000"}},
        FixedAccountCase {"ownSalesAccountUnderAnotherCode",
                          {{"4100", "revenue", "المبيعات"}},
                          false,
                          nullptr,
                          nullptr,
                          {"1200", "4000", "4100"}}),
    [](const auto& row) { return std::string(row.param.name); });

// A refusal names every account the sale needs whose code another type holds, where its money goes first; the
// user's own accounts of the fixed accounts' types stand in the way of none.
struct CounterSaleCase
{
    const char* name;
    QList<ChartAccount> chart;
    bool paysAtTheCounter;
    QStringList named; // the codes the message names, in that order; none when the sale posts
};
void PrintTo(const CounterSaleCase& c, std::ostream* out)
{
    *out << c.name;
}

class CounterSale : public InvoiceServiceTest, public ::testing::WithParamInterface<CounterSaleCase>
{
};

TEST_P(CounterSale, postsBesideTheUsersOwnAccountsAndNamesEveryCodeOfAnotherType)
{
    // A sale and its payment made in one call, recordSale, unlike the suite above, which records
    // them in two. The contact is the counter customer and the line is a plain 100, so the chart
    // is the one thing that varies.
    const CounterSaleCase& c = GetParam();
    addChart(book, c.chart);
    // Left empty, this is a sale on credit. The payment carries no invoice id, because the invoice
    // does not exist until recordSale makes it.
    std::optional<InvoicePaymentRequest> payment;
    if (c.paysAtTheCounter)
        payment = InvoicePaymentRequest {.tenantId = tenantA, .amount = 100, .paymentMethod = QStringLiteral("cash")};
    const QString message = shownRefusal(
        [&] { RepositoryBook::wait(book.service().recordSale(request(walkIn, {line(1, 100)}), payment)); });

    if (c.named.isEmpty()) {
        EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        EXPECT_EQ(book.countRows(QStringLiteral("invoices")), 1);
        EXPECT_TRUE(book.isTrialBalanceBalanced(tenantA));
        return;
    }
    // Starting at -1 lets the first code stand at index 0, yet still fails a code that is not
    // found, since indexOf then gives -1 as well. Each later code must stand further right than
    // the one before, which checks the order.
    qsizetype after = -1;
    for (const QString& code : c.named) {
        const qsizetype at = message.indexOf(code);
        EXPECT_GT(at, after) << code.toStdString() << " in " << message.toStdString();
        after = at;
    }
    // One unfit account refuses the whole counter sale: neither the invoice nor an entry for the
    // sale or its payment may stay behind.
    EXPECT_EQ(book.countRows(QStringLiteral("invoices")), 0);
    EXPECT_EQ(book.countRows(QStringLiteral("transactions")), 0);
}

// The last case lists 4000 before 1100 in the chart but expects 1100 first in the message, so the
// order follows the money and not the chart. The accounts on 1000, 1010 and 4100 share no code
// with a fixed account, so a sale must post beside them.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    CounterSale,
    ::testing::Values(
        CounterSaleCase {"ownCashAccountAndACounterSale", {{"1000", "asset", "الصندوق"}}, true, {}},
        CounterSaleCase {"ownCashAccountAndASaleOnCredit", {{"1000", "asset", "الصندوق"}}, false, {}},
        CounterSaleCase {
            "ownCashAndSalesAccounts", {{"1000", "asset", "الصندوق"}, {"4100", "revenue", "المبيعات"}}, true, {}},
        CounterSaleCase {"cashAndSalesCodesOfOtherTypes",
                         {{"4000", "expense", "إيجار"}, {"1100", "liability", "قرض"}, {"1010", "asset", "النقدية"}},
                         true,
                         {"1100", "4000"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(InvoiceServiceTest, aMissingAccountTypeFailsAndLeavesNothing)
{
    // Deleted with plain SQL because the case needs a database that has lost one of its own types.
    // A sale needs "revenue" to make account 4000.
    RepositoryBook::wait(
        book.database().customStatement(QStringLiteral("DELETE FROM account_types WHERE code = 'revenue'")));

    EXPECT_EQ(thrownMessage([&] { sell(request(customerId, {line(1, 100)})); }), "Account type revenue not found");
    EXPECT_EQ(book.countRows(QStringLiteral("invoices")), 0);
    // Not even 1200 may remain, although its type is still there: accounts made on the way to the
    // failure go with the rest.
    EXPECT_TRUE(book.accountCodes(tenantA).isEmpty());
}

// --- A failure anywhere leaves nothing --------------------------------------------------------

struct RefusedWriteCase
{
    // The table and the kind of write are handed to book.refuse, after which such a write is
    // expected to fail with the message "<table> refused". The payment suite at the end uses the
    // same struct.
    const char* name;
    const char* table;
    const char* event;
};
void PrintTo(const RefusedWriteCase& c, std::ostream* out)
{
    *out << c.name;
}

class RefusedInvoicePosting : public InvoiceServiceTest, public ::testing::WithParamInterface<RefusedWriteCase>
{
};

TEST_P(RefusedInvoicePosting, leavesNoInvoiceLineEntryOrDebtAndARetryMakesOneInvoice)
{
    const QString table = QString::fromLatin1(GetParam().table);
    const QString event = QString::fromLatin1(GetParam().event);
    // Has to come after the fixture's own inserts and before the sale. The sale is taxed, so the
    // posting goes through all its steps: accounts, journal, entry, links and debt.
    book.refuse(table, event);

    EXPECT_EQ(thrownMessage([&] { sell(request(customerId, {line(2, 50, 10, 15)})); }),
              table.toStdString() + " refused");

    // The accounts, the journal and the queued syncs are counted along with the invoice, because a
    // failed sale must take back what it made on the way too. The fixture's contacts queue
    // nothing, so any row in pending_syncs would come from the refused sale.
    for (const char* written : {"invoices",
                                "invoice_lines",
                                "transactions",
                                "transaction_lines",
                                "debts",
                                "accounts",
                                "journals",
                                "pending_syncs"})
        EXPECT_EQ(book.countRows(QString::fromLatin1(written)), 0) << written;

    // Lifts the block for the same table and event, so that the retry differs from the first
    // attempt in nothing else.
    book.allow(table, event);
    const Invoice retried = sell(request(customerId, {line(2, 50, 10, 15)}));
    // The refused sale used up no number: the retry still gets 00001, and the numbering has no
    // gap.
    EXPECT_EQ(retried.invoiceNumber, QStringLiteral("INV-2026-00001"));
    EXPECT_EQ(book.countRows(QStringLiteral("invoices")), 1);
    EXPECT_EQ(book.countRows(QStringLiteral("debts")), 1);
    EXPECT_TRUE(book.isTrialBalanceBalanced(tenantA));
}

// The cases stop the posting at different points. The two UPDATE cases rest on an entry being
// inserted first and marked posted afterwards, and on the invoice receiving its links only once
// they exist, so a failure there comes after much has been written.
INSTANTIATE_TEST_SUITE_P(Cases,
                         RefusedInvoicePosting,
                         ::testing::Values(RefusedWriteCase {"accountCreation", "accounts", "INSERT"},
                                           RefusedWriteCase {"journalCreation", "journals", "INSERT"},
                                           RefusedWriteCase {"entryLines", "transaction_lines", "INSERT"},
                                           RefusedWriteCase {"entryPosting", "transactions", "UPDATE"},
                                           RefusedWriteCase {"invoiceLinks", "invoices", "UPDATE"},
                                           RefusedWriteCase {"debt", "debts", "INSERT"}),
                         [](const auto& row) { return std::string(row.param.name); });

// --- Payments ---------------------------------------------------------------------------------

struct PaymentCase
{
    const char* name;
    // Chooses the direction: true sells to the customer, false buys from the supplier.
    bool sale;
    const char* storedType; // as the invoice row says after creation
    const char* method;
    double amount;
    QList<PostedLine> lines; // of the payment entry
    const char* description;
    // What the invoice says is paid. Together with the remaining amount on the debt it makes 115,
    // the invoice total, in each case: 50 + 65, 15 + 100 or 115 + 0.
    double paid;
    const char* invoiceStatus;
    double remaining;
    const char* debtStatus;
};
void PrintTo(const PaymentCase& c, std::ostream* out)
{
    *out << c.name;
}

class InvoicePayment : public InvoiceServiceTest, public ::testing::WithParamInterface<PaymentCase>
{
};

TEST_P(InvoicePayment, postsTheMoneyEntryAndLowersTheDebt)
{
    const PaymentCase& c = GetParam();
    // A total of 115 either way.
    const Invoice invoice
        = c.sale ? sell(request(customerId, {line(1, 100, 0, 15)})) : buy(request(supplierId, {line(1, 100, 0, 15)}));
    // Writes the case's spelling straight into the stored row. The service creates sales as
    // "sales", so this is how the test gets a row that says "sale", on which a payment must post
    // the same lines.
    RepositoryBook::wait(book.database().update(book.database().invoices(),
                                                InvoicesCompanion {.invoiceType = QString::fromLatin1(c.storedType)},
                                                sql::where(QStringLiteral("id = ?"), invoice.id)));
    // The request below carries no date, so the entry must take the clock's time. An hour's step
    // keeps the payment's moment apart from the one at which the invoice was saved.
    book.clock().advanceMs(60 * 60 * 1000);

    const Invoice after = RepositoryBook::wait(book.service().recordPayment(InvoicePaymentRequest {
        .tenantId = tenantA,
        .invoiceId = invoice.id,
        .amount = c.amount,
        .paymentMethod = QString::fromLatin1(c.method),
        .reference = QStringLiteral("POS-1"),
    }));

    EXPECT_EQ(after.paidAmount, c.paid);
    EXPECT_EQ(after.status, QString::fromLatin1(c.invoiceStatus));
    const Debt debt = book.debt(*invoice.debtId);
    EXPECT_EQ(debt.remainingAmount, c.remaining);
    EXPECT_EQ(debt.status, QString::fromLatin1(c.debtStatus));

    // The payment's entry is found as the one that is not the invoice's own. The size is asserted
    // before first() is called, which is not allowed on an empty list.
    const QList<Transaction> payments = RepositoryBook::wait(book.database().get(
        sql::select(book.database().transactions()).where(QStringLiteral("id <> ?"), *invoice.transactionId)));
    ASSERT_EQ(payments.size(), 1);
    const Transaction& payment = payments.first();
    EXPECT_EQ(payment.status, QStringLiteral("posted"));
    EXPECT_EQ(payment.reference, QStringLiteral("POS-1"));
    // Compared in whole seconds, so a difference in the milliseconds between the stored time and
    // the clock does not count.
    EXPECT_EQ(payment.transactionDate.toSecsSinceEpoch(), Clock::now().toSecsSinceEpoch()) << "dated now";
    EXPECT_EQ(payment.description, QString::fromUtf8(c.description) + invoice.invoiceNumber);
    // The journal is CRJ in all cases, also when money goes out to a supplier.
    EXPECT_EQ(book.journalCodeOf(payment.id), QStringLiteral("CRJ"));
    // The case's descriptions stop short of the invoice number, which is known only once the
    // invoice exists, so the number is appended here before the lines are compared.
    QList<PostedLine> expected = c.lines;
    for (PostedLine& posted : expected)
        posted.description += invoice.invoiceNumber;
    EXPECT_EQ(book.entryLines(payment.id), expected);
    EXPECT_TRUE(book.isTrialBalanceBalanced(tenantA));

    // The debt keeps the payment, linked to its entry, so its history and the day's collections see it once.
    const QList<DebtPayment> onDebt = RepositoryBook::wait(book.database().get(
        sql::select(book.database().debtPayments()).where(QStringLiteral("debt_id = ?"), *invoice.debtId)));
    ASSERT_EQ(onDebt.size(), 1);
    EXPECT_EQ(onDebt.first().amount, c.amount);
    EXPECT_EQ(onDebt.first().paymentMethod, QString::fromLatin1(c.method));
    // This link ties the debt's history to the ledger: the payment row points at the very entry
    // that moved the money.
    EXPECT_EQ(onDebt.first().transactionId, payment.id);
}

// Cash is expected on account 1100, card and bankak on 1110. On a sale the money account is
// debited and 1200 credited; on a purchase 2000 is debited and the money account credited. An
// invoice is "partial" until the full 115 is in, then "paid", and its debt follows it.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    InvoicePayment,
    ::testing::Values(PaymentCase {"cashOnASale",
                                   true,
                                   "sales",
                                   "cash",
                                   50,
                                   {{QStringLiteral("1100"), 50, 0, QStringLiteral("استلام دفعة - ")},
                                    {QStringLiteral("1200"), 0, 50, QStringLiteral("تسوية مدينين - ")}},
                                   "استلام دفعة على فاتورة ",
                                   50,
                                   "partial",
                                   65,
                                   "partial"},
                      PaymentCase {"cardOnASale",
                                   true,
                                   "sales",
                                   "card",
                                   115,
                                   {{QStringLiteral("1110"), 115, 0, QStringLiteral("استلام دفعة - ")},
                                    {QStringLiteral("1200"), 0, 115, QStringLiteral("تسوية مدينين - ")}},
                                   "استلام دفعة على فاتورة ",
                                   115,
                                   "paid",
                                   0,
                                   "paid"},
                      PaymentCase {"bankakOnASale",
                                   true,
                                   "sales",
                                   "bankak",
                                   15,
                                   {{QStringLiteral("1110"), 15, 0, QStringLiteral("استلام دفعة - ")},
                                    {QStringLiteral("1200"), 0, 15, QStringLiteral("تسوية مدينين - ")}},
                                   "استلام دفعة على فاتورة ",
                                   15,
                                   "partial",
                                   100,
                                   "partial"},
                      PaymentCase {"oldSaleSpelling",
                                   true,
                                   "sale",
                                   "cash",
                                   50,
                                   {{QStringLiteral("1100"), 50, 0, QStringLiteral("استلام دفعة - ")},
                                    {QStringLiteral("1200"), 0, 50, QStringLiteral("تسوية مدينين - ")}},
                                   "استلام دفعة على فاتورة ",
                                   50,
                                   "partial",
                                   65,
                                   "partial"},
                      PaymentCase {"cashOnAPurchase",
                                   false,
                                   "purchase",
                                   "cash",
                                   115,
                                   {{QStringLiteral("2000"), 115, 0, QStringLiteral("تسوية دائنين - ")},
                                    {QStringLiteral("1100"), 0, 115, QStringLiteral("دفع فاتورة - ")}},
                                   "دفع فاتورة ",
                                   115,
                                   "paid",
                                   0,
                                   "paid"}),
    [](const auto& row) { return std::string(row.param.name); });

struct OverpaymentCase
{
    const char* name;
    // Zero means that no earlier payment is made, so the second payment meets the untouched 115.
    double firstPayment;
    double secondPayment;
};
void PrintTo(const OverpaymentCase& c, std::ostream* out)
{
    *out << c.name;
}

class Overpayment : public InvoiceServiceTest, public ::testing::WithParamInterface<OverpaymentCase>
{
};

TEST_P(Overpayment, isRefusedInArabicAndChangesNothing)
{
    const Invoice invoice = sell(request(customerId, {line(1, 100, 0, 15)})); // 115
    // Gives back the task without waiting for it. The caller waits, plainly for the first payment
    // and inside the try for the one that must be refused.
    auto pay = [&](double amount) {
        return book.service().recordPayment(InvoicePaymentRequest {
            .tenantId = tenantA, .invoiceId = invoice.id, .amount = amount, .paymentMethod = QStringLiteral("cash")});
    };
    if (GetParam().firstPayment > 0)
        RepositoryBook::wait(pay(GetParam().firstPayment));
    // These snapshots are taken after the first payment, so they hold the state that the refused
    // second one must leave as it is.
    const Invoice before = book.invoice(invoice.id);
    const qint64 entries = book.countRows(QStringLiteral("transactions"));
    const qint64 payments = book.countRows(QStringLiteral("debt_payments"));

    QString shown;
    // Written out instead of using shownRefusal so that just one type of exception counts. Any
    // other is not caught here and fails the test.
    try {
        RepositoryBook::wait(pay(GetParam().secondPayment));
        ADD_FAILURE() << "the payment above what remains was taken";
    } catch (const PaymentAboveRemainingException& error) {
        shown = ErrorMessages::forUser(error);
    }

    // In the second case 115 - 100 leaves 15, so 15.01 is a single cent too much. In the third
    // nothing is left, and even 0.01 is refused. The sentence must state this figure with two
    // decimals.
    const double remaining = 115 - GetParam().firstPayment;
    EXPECT_EQ(shown,
              QStringLiteral("المبلغ أكبر من المتبقي على الفاتورة: ") + QString::number(remaining, 'f', 2)
                  + QStringLiteral(" ج.س"));
    // The whole invoice is compared with the snapshot, not just its paid amount, so a changed
    // status or link would show as well.
    EXPECT_EQ(book.invoice(invoice.id), before);
    EXPECT_EQ(book.debt(*invoice.debtId).remainingAmount, remaining);
    EXPECT_EQ(book.countRows(QStringLiteral("transactions")), entries);
    EXPECT_EQ(book.countRows(QStringLiteral("debt_payments")), payments);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         Overpayment,
                         ::testing::Values(OverpaymentCase {"aboveTheTotal", 0, 130},
                                           OverpaymentCase {"aboveWhatIsLeft", 100, 15.01},
                                           OverpaymentCase {"anythingOnAPaidInvoice", 115, 0.01}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(InvoiceServiceTest, markingPaidPaysWhatIsLeftInCashAndTellsTheServer)
{
    const Invoice invoice = sell(request(customerId, {line(1, 100, 0, 15)})); // 115
    RepositoryBook::wait(book.service().recordPayment(InvoicePaymentRequest {
        .tenantId = tenantA, .invoiceId = invoice.id, .amount = 15, .paymentMethod = QStringLiteral("bankak")}));

    // Takes just the invoice's id: the amount is worked out as what is still open, 115 - 15 = 100,
    // and the money is booked as cash.
    const Invoice paid = RepositoryBook::wait(book.service().markPaid(invoice.id));

    EXPECT_EQ(paid.status, QStringLiteral("paid"));
    EXPECT_EQ(paid.paidAmount, 115.0);
    EXPECT_EQ(book.debt(*invoice.debtId).status, QStringLiteral("paid"));
    EXPECT_EQ(book.debt(*invoice.debtId).remainingAmount, 0.0);
    // The 15 recorded by hand and the 100 from marking paid are two separate payments on the one
    // debt.
    EXPECT_EQ(book.countRows(QStringLiteral("debt_payments")), 2);
    const QList<Transaction> cashEntries = RepositoryBook::wait(book.database().get(
        sql::select(book.database().transactions()).where(QStringLiteral("reference = ?"), invoice.invoiceNumber)));
    QList<PostedLine> lastLines;
    // The reference alone does not single out the payment, because the sale's own entry carries
    // the invoice number too. The journal CRJ tells them apart, and if several entries match, the
    // last one read is kept.
    for (const Transaction& entry : cashEntries) {
        if (book.journalCodeOf(entry.id) == QStringLiteral("CRJ"))
            lastLines = book.entryLines(entry.id);
    }
    ASSERT_EQ(lastLines.size(), 2);
    EXPECT_EQ(lastLines.first().accountCode, QStringLiteral("1100"));
    EXPECT_EQ(lastLines.first().debit, 100.0);
    // Restricted to this invoice's updates, so the records queued when it was created, and those
    // of its debt and payments, do not count.
    const QList<PendingSync> updates = RepositoryBook::wait(
        book.database().get(sql::select(book.database().pendingSyncs())
                                .where(QStringLiteral("entity_id = ? AND operation = 'update'"), invoice.id)));
    // Each payment travels as a payment of the invoice's debt, never as the invoice's running total; marking
    // paid sends the status.
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates.at(0).payload, QStringLiteral("{\"status\":\"paid\"}"));
    EXPECT_EQ(RepositoryBook::wait(book.database().count(
                  sql::select(book.database().pendingSyncs()).where(QStringLiteral("entity_type = 'debt_payment'")))),
              2);
    EXPECT_TRUE(book.isTrialBalanceBalanced(tenantA));
}

TEST_F(InvoiceServiceTest, aPaymentOnAnInvoicesDebtIsTheInvoicesPaymentAndAHandMadeDebtKeepsItsOwnRoad)
{
    const Invoice invoice = sell(request(customerId, {line(1, 100, 0, 15)})); // 115
    // Works on the same database as the service. The debt it makes belongs to no invoice, which is
    // the difference this test is about.
    DebtRepository debts(book.database());
    const Debt handMade = RepositoryBook::wait(debts.createDebt({.tenantId = tenantA,
                                                                 .contactId = customerId,
                                                                 .debtType = QStringLiteral("receivable"),
                                                                 .amount = 40,
                                                                 .debtDate = RepositoryBook::now()}));
    const qint64 entries = book.countRows(QStringLiteral("transactions"));

    // A payment given to the invoice's debt must do all that recordPayment does: raise the invoice
    // to 65, lower the debt to 115 - 65 = 50 and post an entry. Otherwise the two would disagree
    // on what is owed.
    const DebtPayment onInvoice = RepositoryBook::wait(
        book.service().recordDebtPayment(NewDebtPayment {.debtId = *invoice.debtId,
                                                         .amount = 65,
                                                         .paymentMethod = QStringLiteral("bank"),
                                                         .notes = QStringLiteral("دفعة"),
                                                         .paymentDate = RepositoryBook::at(2026, 3, 13, 10, 0)}));

    EXPECT_EQ(book.invoice(invoice.id).paidAmount, 65.0);
    EXPECT_EQ(book.invoice(invoice.id).status, QStringLiteral("partial"));
    EXPECT_EQ(book.debt(*invoice.debtId).remainingAmount, 50.0);
    ASSERT_TRUE(onInvoice.transactionId.has_value());
    const TransactionWithLines entry = book.entry(*onInvoice.transactionId);
    EXPECT_EQ(entry.transaction.transactionDate, RepositoryBook::at(2026, 3, 13, 10, 0)) << "dated as paid";
    // The method here is "bank", which is expected on 1110 like card and bankak, and not on the
    // cash account.
    EXPECT_EQ(book.entryLines(entry.transaction.id).first().accountCode, QStringLiteral("1110"));
    EXPECT_EQ(book.countRows(QStringLiteral("transactions")), entries + 1);
    EXPECT_EQ(book.countRows(QStringLiteral("debt_payments")), 1);

    // More than the invoice still asks is refused from this side too.
    EXPECT_NE(thrownMessage([&] {
                  // After 65 of 115 only 50 is open, so 60 is too much although it is below the
                  // original total.
                  RepositoryBook::wait(book.service().recordDebtPayment(NewDebtPayment {
                      .debtId = *invoice.debtId, .amount = 60, .paymentMethod = QStringLiteral("cash")}));
              }),
              "");

    // Counted again here because the payment on the invoice added rows. What follows measures the
    // hand-made debt alone.
    const qint64 entriesBefore = book.countRows(QStringLiteral("transactions"));
    const qint64 queuedBefore = book.countRows(QStringLiteral("pending_syncs"));
    // 50 is paid on a debt of 40. With no invoice behind it the payment is accepted, closes the
    // debt, posts no entry and queues a single record.
    const DebtPayment onHandMade = RepositoryBook::wait(book.service().recordDebtPayment(
        NewDebtPayment {.debtId = handMade.id, .amount = 50, .paymentMethod = QStringLiteral("cash")}));
    EXPECT_FALSE(onHandMade.transactionId.has_value());
    EXPECT_EQ(book.debt(handMade.id).status, QStringLiteral("paid")) << "a hand-made debt takes more, as before";
    EXPECT_EQ(book.countRows(QStringLiteral("transactions")), entriesBefore);
    EXPECT_EQ(book.countRows(QStringLiteral("pending_syncs")), queuedBefore + 1) << "its payment is queued";
    // Ordered by id, the order of queueing, so the payment on the invoice comes first and the
    // hand-made debt's second.
    const QList<PendingSync> queuedPayments
        = RepositoryBook::wait(book.database().get(sql::select(book.database().pendingSyncs())
                                                       .where(QStringLiteral("entity_type = 'debt_payment'"))
                                                       .orderBy(QStringLiteral("id"))));
    // The payment on the invoice's debt is queued too, in the one form every payment is queued in: the entry it
    // made is not in the record but on its row, which the push completes the record from when it is sent.
    ASSERT_EQ(queuedPayments.size(), 2);
    EXPECT_EQ(queuedPayments.at(0).entityId, onInvoice.id);
    // Only the names of the fields are compared, as amounts, ids and notes rightly differ between
    // the two payments. A transaction link in just one of the records would make the key lists
    // unequal.
    const auto keysOf
        = [](const PendingSync& record) { return QJsonDocument::fromJson(record.payload.toUtf8()).object().keys(); };
    EXPECT_EQ(keysOf(queuedPayments.at(0)), keysOf(queuedPayments.at(1)));
    EXPECT_EQ(queuedPayments.at(1).entityId, onHandMade.id);
}

TEST_F(InvoiceServiceTest, aSalePaidAtTheCounterOwesNothingAndOneOnCreditOwesAll)
{
    // The price is held at the cent, 33.33, so three are 99.99; 99.9999 received is 100.00 and pays it all.
    InvoicePostingRequest sale = request(walkIn, {line(3, 33.3333)});
    // Invoice and payment are recorded together here, which is why the payment needs no invoice
    // id.
    const Invoice paid = RepositoryBook::wait(book.service().recordSale(
        sale, InvoicePaymentRequest {.tenantId = tenantA, .amount = 99.9999, .paymentMethod = QStringLiteral("cash")}));
    EXPECT_EQ(paid.status, QStringLiteral("paid"));
    // The invoice notes what it asked for, 99.99, and not the 100.00 received, so the paid amount
    // does not exceed the total. Nothing is left open, hence no debt.
    EXPECT_EQ(paid.paidAmount, 99.99);
    EXPECT_FALSE(paid.debtId.has_value());

    // The same request without a payment: all 99.99 is owed and a debt is made.
    const Invoice owed = RepositoryBook::wait(book.service().recordSale(sale, std::nullopt));
    ASSERT_TRUE(owed.debtId.has_value());
    EXPECT_EQ(book.debt(*owed.debtId).remainingAmount, 99.99);
    // The word for the user is worked out from the invoice's state: this one is posted and has
    // nothing paid, so it shows as unpaid while the row still says draft.
    EXPECT_EQ(InvoiceRepository::shownStatus(owed), QStringLiteral("unpaid"));
    EXPECT_EQ(owed.status, QStringLiteral("draft")) << "the stored word stays";
    EXPECT_TRUE(book.isTrialBalanceBalanced(tenantA));
}

TEST_F(InvoiceServiceTest, aDollarInvoiceMakesADollarDebtAndTheTotalsKeepCurrenciesApart)
{
    // Needed before the sale, since its ledger entry is posted in pounds. The debt does not use
    // the rate: it stays at 2 × 249.99 = 499.98 dollars.
    recordRate("USD", "SDG", 2600, RepositoryBook::at(2026, 3, 12, 8));
    InvoicePostingRequest dollars = request(customerId, {line(2, 249.99)});
    dollars.currency = QStringLiteral("USD");
    const Invoice usd = sell(dollars);
    sell(request(customerId, {line(1, 7500)}));

    EXPECT_EQ(book.debt(*usd.debtId).currency, QStringLiteral("USD"));
    DebtRepository debts(book.database());
    // The two currencies are neither converted nor added together: one total for each, with SDG
    // before USD.
    EXPECT_EQ(RepositoryBook::wait(debts.getTotalReceivables(tenantA)),
              (QList<CurrencyTotal> {{QStringLiteral("SDG"), 7500}, {QStringLiteral("USD"), 499.98}}));
}

// --- An invoice in another currency than the book's ------------------------------------------

TEST_F(InvoiceServiceTest, aDollarSaleAndItsPaymentPostPoundsAtEachDaysRateWhileTheInvoiceAndDebtKeepDollars)
{
    // Three days with three rates, so that using the wrong one shows in the amounts: the day
    // before would give 25000 for the sale, its own day gives 26000 and the day after 27000.
    recordRate("USD", "SDG", 2500, RepositoryBook::at(2026, 3, 11, 8));
    recordRate("USD", "SDG", 2600, RepositoryBook::at(2026, 3, 12, 8));
    recordRate("USD", "SDG", 2700, RepositoryBook::at(2026, 3, 13, 8));
    InvoicePostingRequest dollars = request(customerId, {line(1, 10)});
    dollars.currency = QStringLiteral("USD");
    const Invoice sale = sell(dollars);

    EXPECT_EQ(sale.currency, QStringLiteral("USD"));
    EXPECT_EQ(sale.totalAmount, 10.0);
    const Debt debt = book.debt(*sale.debtId);
    EXPECT_EQ(debt.currency, QStringLiteral("USD"));
    EXPECT_EQ(debt.originalAmount, 10.0);
    const TransactionWithLines entry = book.entry(*sale.transactionId);
    // The note in brackets gives the amount in the invoice's currency and the rate, so a reader of
    // a ledger kept in pounds can see where 26000 comes from.
    EXPECT_EQ(entry.transaction.description, QStringLiteral("فاتورة بيع رقم INV-2026-00001 (10.00 USD × 2600)"));
    EXPECT_EQ(book.entryLines(entry.transaction.id),
              (QList<PostedLine> {
                  {QStringLiteral("1200"), 26000, 0.0, QStringLiteral("فاتورة بيع رقم INV-2026-00001 - Amna")},
                  {QStringLiteral("4000"), 0.0, 26000, QStringLiteral("إيرادات مبيعات - INV-2026-00001")},
              }));

    // Four dollars paid the next day, at that day's rate.
    const Invoice paid = payOn(sale, 4, RepositoryBook::at(2026, 3, 13, 10));
    EXPECT_EQ(paid.paidAmount, 4.0);
    // Six dollars are still owed. In pounds that is 26000 - 10400 = 15600, the balance of 1200
    // below, which is six dollars at the invoice's own 2600.
    EXPECT_EQ(book.debt(*sale.debtId).remainingAmount, 6.0);
    const QList<Transaction> payments = RepositoryBook::wait(book.database().get(
        sql::select(book.database().transactions()).where(QStringLiteral("id <> ?"), *sale.transactionId)));
    // Guards first(), which is used from here on to read the payment's entry.
    ASSERT_EQ(payments.size(), 1);
    EXPECT_EQ(payments.first().description, QStringLiteral("استلام دفعة على فاتورة INV-2026-00001 (4.00 USD × 2700)"));
    // The receivable gives up the four dollars at the invoice's 2600; the 100 a dollar more is an exchange gain.
    EXPECT_EQ(book.entryLines(payments.first().id),
              (QList<PostedLine> {
                  {QStringLiteral("1100"), 10800, 0.0, QStringLiteral("استلام دفعة - INV-2026-00001")},
                  {QStringLiteral("1200"), 0.0, 10400, QStringLiteral("تسوية مدينين - INV-2026-00001")},
                  {QStringLiteral("4900"), 0.0, 400, QStringLiteral("فرق سعر الصرف - INV-2026-00001")},
              }));

    // The trial balance, and so the chart of accounts, counts pounds only.
    EXPECT_EQ(trialBalance(),
              (QList<std::tuple<QString, double, double>> {{QStringLiteral("1100"), 10800, 0.0},
                                                           {QStringLiteral("1200"), 15600, 0.0},
                                                           {QStringLiteral("4000"), 0.0, 26000},
                                                           {QStringLiteral("4900"), 0.0, 400}}));
}

struct ExchangeDifferenceCase
{
    const char* name;
    bool sale;
    QList<std::pair<double, double>> payments; // dollars, and the rate of the day they are paid on
    QList<std::tuple<QString, double, double>> balances; // the trial balance after the payments (no 1200 or 2000)
};
void PrintTo(const ExchangeDifferenceCase& c, std::ostream* out)
{
    *out << c.name;
}

class ExchangeDifference : public InvoiceServiceTest, public ::testing::WithParamInterface<ExchangeDifferenceCase>
{
};

// A ten-dollar invoice posted at 2600, paid on later days at their own rates: once paid in full, its receivable or
// payable is back at nothing (so out of the trial balance), and the money's worth above or below the invoice's 2600 is
// the exchange account's.
TEST_P(ExchangeDifference, aPaidForeignInvoiceLeavesNothingInReceivablesOrPayables)
{
    // The rate for the invoice's own day is the same in all cases, so the ledger starts from 26000
    // each time and only the payment rates vary.
    const ExchangeDifferenceCase& c = GetParam();
    recordRate("USD", "SDG", 2600, RepositoryBook::at(2026, 3, 12, 8));
    InvoicePostingRequest dollars = request(c.sale ? customerId : supplierId, {line(1, 10)});
    dollars.currency = QStringLiteral("USD");
    Invoice invoice = c.sale ? sell(dollars) : buy(dollars);
    // Payments fall on successive days from the 13th, one a day, because a rate belongs to a day
    // and two payments on one day could not have rates of their own. Each rate is recorded at
    // eight, before the payment at ten.
    int day = 13;
    for (const auto& [amount, rate] : c.payments) {
        recordRate("USD", "SDG", rate, RepositoryBook::at(2026, 3, day, 8));
        invoice = payOn(invoice, amount, RepositoryBook::at(2026, 3, day, 10));
        ++day;
    }
    // The payments of each case add up to the full ten dollars. The balances below leave out 1200
    // and 2000, which holds only for an invoice paid in full.
    EXPECT_EQ(invoice.paidAmount, 10.0);
    EXPECT_EQ(book.debt(*invoice.debtId).remainingAmount, 0.0);
    EXPECT_EQ(trialBalance(), c.balances);
    EXPECT_TRUE(book.isTrialBalanceBalanced(tenantA));
}

// A gain is credited to 4900 and a loss debited. For a sale a higher rate is a gain; for a
// purchase it is a loss, since more pounds leave the cash account. In the case with two payments
// the gains are 8991 - 8658 = 333 and 17416.10 - 17342 = 74.10, which make the 407.10.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ExchangeDifference,
    ::testing::Values(ExchangeDifferenceCase {"saleAtAHigherRate",
                                              true,
                                              {{10, 2700}},
                                              {{QStringLiteral("1100"), 27000, 0.0},
                                               {QStringLiteral("4000"), 0.0, 26000},
                                               {QStringLiteral("4900"), 0.0, 1000}}},
                      ExchangeDifferenceCase {"saleAtALowerRate",
                                              true,
                                              {{10, 2500}},
                                              {{QStringLiteral("1100"), 25000, 0.0},
                                               {QStringLiteral("4000"), 0.0, 26000},
                                               {QStringLiteral("4900"), 1000, 0.0}}},
                      // 3.33 at 2700 clears 8658 (8991 in), 6.67 at 2611.11 clears the 17342 left (17416.10 in).
                      ExchangeDifferenceCase {"saleInTwoPaymentsAtOddRates",
                                              true,
                                              {{3.33, 2700}, {6.67, 2611.11}},
                                              {{QStringLiteral("1100"), 26407.10, 0.0},
                                               {QStringLiteral("4000"), 0.0, 26000},
                                               {QStringLiteral("4900"), 0.0, 407.10}}},
                      ExchangeDifferenceCase {
                          "saleAtItsOwnRate",
                          true,
                          {{4, 2600}, {6, 2600}},
                          {{QStringLiteral("1100"), 26000, 0.0}, {QStringLiteral("4000"), 0.0, 26000}}},
                      // Paying a supplier more pounds than the purchase was posted at is a loss.
                      ExchangeDifferenceCase {"purchaseAtAHigherRate",
                                              false,
                                              {{10, 2700}},
                                              {{QStringLiteral("1100"), 0.0, 27000},
                                               {QStringLiteral("4900"), 1000, 0.0},
                                               {QStringLiteral("5000"), 26000, 0.0}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(InvoiceServiceTest, anExchangeDifferenceWhoseCodeAnotherTypeHoldsPostsNothing)
{
    // A revenue account of the user's own on another code is no way out: the refusal must still
    // name 4900 and not book the gain on 4100.
    book.addAccount(tenantA,
                    QStringLiteral("4100"),
                    QStringLiteral("revenue"),
                    QStringLiteral("Services"),
                    QStringLiteral("خدمات"));
    book.addAccount(
        tenantA, QStringLiteral("4900"), QStringLiteral("asset"), QStringLiteral("Deposits"), QStringLiteral("ودائع"));
    recordRate("USD", "SDG", 2600, RepositoryBook::at(2026, 3, 12, 8));
    recordRate("USD", "SDG", 2700, RepositoryBook::at(2026, 3, 13, 8));
    InvoicePostingRequest dollars = request(customerId, {line(1, 10)});
    dollars.currency = QStringLiteral("USD");
    // The sale goes through although 4900 is held by an asset account, because a sale at its own
    // day's rate has no exchange difference to book.
    const Invoice sale = sell(dollars);
    const qint64 entries = book.countRows(QStringLiteral("transactions"));

    // At 2700 the ten dollars bring in 27000 against 26000 receivable, so 1000 would have to go to
    // 4900. As that code is not available, the whole payment is refused.
    const QString refusal = shownRefusal([&] { payOn(sale, 10, RepositoryBook::at(2026, 3, 13, 10)); });
    EXPECT_TRUE(refusal.contains(QStringLiteral("4900"))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("«أرباح وخسائر فروق العملة»"))) << refusal.toStdString();
    EXPECT_EQ(book.invoice(sale.id).paidAmount, 0.0);
    EXPECT_EQ(book.countRows(QStringLiteral("transactions")), entries);

    // Paid on a day at the invoice's own rate, there is no difference and nothing else is needed.
    recordRate("USD", "SDG", 2600, RepositoryBook::at(2026, 3, 14, 8));
    EXPECT_EQ(payOn(sale, 10, RepositoryBook::at(2026, 3, 14, 10)).paidAmount, 10.0);
}

// One invoice in a currency that is not the book's. The pair in rateFrom and rateTo is stored as
// written and need not run from the invoice's currency to the book's, so cases can check that the
// reverse pair is used too.
struct ForeignEntryCase
{
    const char* name;
    const char* bookCurrency; // the company profile's; none for a book without a stored profile ("SDG")
    const char* invoiceCurrency;
    bool sale;
    InvoiceLineInput line;
    const char* rateFrom;
    const char* rateTo;
    double rate;
    QList<std::pair<QString, double>> posted; // each line's account and its amount, debit or credit
    const char* note; // what the entry's description adds
};
void PrintTo(const ForeignEntryCase& c, std::ostream* out)
{
    *out << c.name;
}

class ForeignInvoiceEntry : public InvoiceServiceTest, public ::testing::WithParamInterface<ForeignEntryCase>
{
};

TEST_P(ForeignInvoiceEntry, postsEveryLineInTheBooksCurrencyAndBalances)
{
    const ForeignEntryCase& c = GetParam();
    // Stored before any rate or invoice. A null leaves the tenant without a profile, which stands
    // for a book in SDG.
    if (c.bookCurrency)
        keepBookIn(QString::fromLatin1(c.bookCurrency));
    // Recorded at midnight of the invoice's day, the earliest moment that still counts as that
    // day.
    recordRate(c.rateFrom, c.rateTo, c.rate, RepositoryBook::at(2026, 3, 12, 0));
    InvoicePostingRequest invoice = request(c.sale ? customerId : supplierId, {c.line});
    invoice.currency = QString::fromLatin1(c.invoiceCurrency);
    const Invoice stored = c.sale ? sell(invoice) : buy(invoice);

    QList<std::pair<QString, double>> posted;
    // An entry line holds its amount on one side and zero on the other, so a positive debit, or
    // else the credit, is the line's amount. The side itself is not compared; the trial balance at
    // the end covers that the two sides agree.
    for (const PostedLine& line : book.entryLines(*stored.transactionId))
        posted.append({line.accountCode, line.debit > 0.0 ? line.debit : line.credit});
    ASSERT_EQ(posted.size(), c.posted.size());
    for (qsizetype at = 0; at < posted.size(); ++at) {
        EXPECT_EQ(posted.at(at).first, c.posted.at(at).first);
        // Compared with a tolerance because a rate such as 0.0004 or 1 / 2600 has no exact double.
        // The tolerance is far below a cent, so an error in rounding would still show.
        EXPECT_NEAR(posted.at(at).second, c.posted.at(at).second, 1e-9) << posted.at(at).first.toStdString();
    }
    EXPECT_TRUE(book.entry(*stored.transactionId).transaction.description->endsWith(QString::fromUtf8(c.note)));
    // The debt keeps the invoice's own amount and currency; only the ledger entry is converted.
    EXPECT_EQ(book.debt(*stored.debtId).originalAmount, stored.totalAmount);
    EXPECT_EQ(book.debt(*stored.debtId).currency, QString::fromLatin1(c.invoiceCurrency));
    EXPECT_TRUE(book.isTrialBalanceBalanced(tenantA));
}

// In the rounding case the tax on 0.99 is 0.15 and the total 1.14. Converted separately, 2574.50 +
// 390.08 is a cent more than 2964.57, so revenue takes 2964.57 - 390.08 = 2574.49. In the dollar
// book the note shows 0.000385, yet 26000 pounds give 10 and not 10.01, so the shown rate is a
// rounded one and not the one used for converting.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ForeignInvoiceEntry,
    ::testing::Values(
        // 10 + 15 % tax = 11.50 dollars.
        ForeignEntryCase {
            "taxedDollarSale",
            nullptr,
            "USD",
            true,
            line(1, 10, 0, 15),
            "USD",
            "SDG",
            2600,
            {{QStringLiteral("1200"), 29900}, {QStringLiteral("4000"), 26000}, {QStringLiteral("2100"), 3900}},
            " (11.50 USD × 2600)"},
        // The day's rate recorded the other way round: one pound is 0.0004 dollars, a dollar 2500 pounds.
        ForeignEntryCase {"dollarPurchaseByTheReversePair",
                          nullptr,
                          "USD",
                          false,
                          line(2, 5),
                          "SDG",
                          "USD",
                          0.0004,
                          {{QStringLiteral("5000"), 25000}, {QStringLiteral("2000"), 25000}},
                          " (10.00 USD × 2500)"},
        // Each converted amount rounded alone would be 2,964.57 against 2,574.50 + 390.08: the net amount is
        // what the total leaves after the tax, so the entry balances to the cent.
        ForeignEntryCase {
            "roundingKeepsTheEntryBalanced",
            nullptr,
            "USD",
            true,
            line(1, 0.99, 0, 15),
            "USD",
            "SDG",
            2600.5,
            {{QStringLiteral("1200"), 2964.57}, {QStringLiteral("4000"), 2574.49}, {QStringLiteral("2100"), 390.08}},
            " (1.14 USD × 2600.5)"},
        // A book kept in dollars converts its pound invoices.
        ForeignEntryCase {"poundSaleInADollarBook",
                          "USD",
                          "SDG",
                          true,
                          line(1, 26000),
                          "USD",
                          "SDG",
                          2600,
                          {{QStringLiteral("1200"), 10}, {QStringLiteral("4000"), 10}},
                          " (26000.00 SDG × 0.000385)"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(InvoiceServiceTest, withoutTheDaysRateNothingIsPostedOrWrittenAndTheUserIsToldThePairAndTheDay)
{
    // One minute before the invoice's day, so the nearest earlier rate must not be carried over.
    // The euro rate below is of the right day but of another currency, and must not serve either.
    recordRate("USD", "SDG", 2600, RepositoryBook::at(2026, 3, 11, 23, 59));
    recordRate("EUR", "SDG", 2800, RepositoryBook::at(2026, 3, 12, 8));
    // Recording rates may queue rows of its own, so the count starts after both of them.
    const qint64 queued = book.countRows(QStringLiteral("pending_syncs"));
    InvoicePostingRequest dollars = request(customerId, {line(1, 10)});
    dollars.currency = QStringLiteral("USD");

    // The request asks for an entry, which needs the rate. The message must name the day and the
    // pair, which is what the user has to record before trying again.
    const QString refusal = shownRefusal([&] { sell(dollars); });
    EXPECT_EQ(refusal,
              QStringLiteral("لا يوجد سعر صرف ليوم 2026/03/12 (USD إلى ج.س): سجّل سعر ذلك اليوم في أسعار الصرف ثم أعد "
                             "المحاولة؛ لم يُحفظ شيء."));
    for (const char* written :
         {"invoices", "invoice_lines", "transactions", "transaction_lines", "debts", "accounts", "journals"})
        EXPECT_EQ(book.countRows(QString::fromLatin1(written)), 0) << written;
    EXPECT_EQ(book.countRows(QStringLiteral("pending_syncs")), queued);

    // With the day's rate the same invoice is posted; a payment on a day without one is refused and changes nothing.
    recordRate("SDG", "USD", 1.0 / 2600, RepositoryBook::at(2026, 3, 12, 8));
    // The rate just recorded runs from pounds to dollars, and the sale in dollars is posted by its
    // inverse.
    const Invoice sale = sell(dollars);
    const qint64 entries = book.countRows(QStringLiteral("transactions"));
    const qint64 queuedAfterSale = book.countRows(QStringLiteral("pending_syncs"));
    // The rate of the 12th is there, but the payment is dated the 14th and needs a rate of its own
    // day, even though the invoice already has one.
    const QString paymentRefusal = shownRefusal([&] { payOn(sale, 4, RepositoryBook::at(2026, 3, 14, 10)); });
    EXPECT_TRUE(paymentRefusal.startsWith(QStringLiteral("لا يوجد سعر صرف ليوم 2026/03/14 (USD إلى ج.س)")))
        << paymentRefusal.toStdString();
    EXPECT_EQ(book.invoice(sale.id).paidAmount, 0.0);
    EXPECT_EQ(book.debt(*sale.debtId).remainingAmount, 10.0);
    EXPECT_EQ(book.countRows(QStringLiteral("transactions")), entries);
    EXPECT_EQ(book.countRows(QStringLiteral("debt_payments")), 0);
    EXPECT_EQ(book.countRows(QStringLiteral("pending_syncs")), queuedAfterSale);

    // A draft posts nothing, so it needs no rate.
    InvoicePostingRequest draft = request(customerId, {line(1, 10)}, false);
    draft.currency = QStringLiteral("EUR");
    // The euro rate above is for the 12th, so on the 14th there is none, and the draft is saved
    // all the same.
    draft.invoiceDate = RepositoryBook::at(2026, 3, 14, 10);
    EXPECT_EQ(sell(draft).currency, QStringLiteral("EUR"));
}

// The refusals carry their facts, not sentences: the error mapper words them.
TEST_F(InvoiceServiceTest, refusalsCarryTheFactsTheirSentencesNeed)
{
    InvoicePostingRequest dollars = request(customerId, {line(1, 10)});
    dollars.currency = QStringLiteral("USD");
    // The exception is caught by its own type to read its fields. ADD_FAILURE covers the case
    // where nothing is thrown, which would otherwise pass unnoticed.
    try {
        sell(dollars);
        ADD_FAILURE() << "a sale without the day's rate was posted";
    } catch (const MissingRateException& missing) {
        EXPECT_EQ(missing.fromCurrency(), QStringLiteral("USD"));
        EXPECT_EQ(missing.toCurrency(), QStringLiteral("SDG"));
        // The exception carries the invoice's date with its time of day, 9:30, although rates go
        // by the day. Whoever words the message has to format it.
        EXPECT_EQ(missing.day(), RepositoryBook::at(2026, 3, 12, 9, 30));
    }

    // Both accounts a plain sale needs are given types that do not fit, so the refusal has two
    // problems to list and the test can check that it does not stop at the first.
    book.addAccount(
        tenantA, QStringLiteral("1200"), QStringLiteral("expense"), QStringLiteral("مدينون"), QStringLiteral("مدينون"));
    book.addAccount(
        tenantA, QStringLiteral("4000"), QStringLiteral("liability"), QStringLiteral("قرض"), QStringLiteral("قرض"));
    try {
        sell(request(customerId, {line(1, 100)}));
        ADD_FAILURE() << "a sale to unfit accounts was posted";
    } catch (const FixedAccountException& unfit) {
        // Each problem holds the code, the fixed account's own name, the type it needs and the
        // type it found: 1200 ought to be an asset and is an expense. The name is not the user's,
        // which differs slightly for 1200 and wholly for 4000.
        const QList<FixedAccountProblem> expected {
            {QStringLiteral("1200"), QStringLiteral("المدينون"), QStringLiteral("الأصول"), QStringLiteral("المصروفات")},
            {QStringLiteral("4000"),
             QStringLiteral("إيرادات المبيعات"),
             QStringLiteral("الإيرادات"),
             QStringLiteral("الخصوم")},
        };
        EXPECT_EQ(unfit.problems(), expected);
    }

    // Saved as a draft, because posting would run into the two unfit accounts above. A payment on
    // a draft is refused anyway, so this also shows that the amount is checked first: 50 on 40 is
    // reported as too much and not as a payment on a draft.
    const Invoice owed = sell(request(customerId, {line(1, 40)}, false));
    try {
        payOn(owed, 50, RepositoryBook::at(2026, 3, 13));
        ADD_FAILURE() << "a payment above what remains was taken";
    } catch (const PaymentAboveRemainingException& above) {
        EXPECT_EQ(above.remaining(), 40.0);
        EXPECT_EQ(above.currency(), owed.currency);
    }
}

TEST_F(InvoiceServiceTest, amountsAreRoundedToTheCentSoTheEntryTheDebtAndTheInvoiceAgree)
{
    // The price 566.6661 is held at the cent, 566.67, as it is shown and stored: three are 1,700.01.
    const Invoice invoice = sell(request(customerId, {line(3, 566.6661, 0, 0), line(1, 10, 0, 17.5)}));

    // The subtotal is 1700.01 + 10, and the tax is 17.5 % of 10, which is 1.75. With the price
    // left unrounded, three times 566.6661 would come to 1700.00 and miss the stored price by a
    // cent.
    EXPECT_EQ(invoice.subtotal, 1710.01);
    EXPECT_EQ(invoice.taxAmount, 1.75);
    EXPECT_EQ(invoice.totalAmount, 1711.76);
    // Read back from the book, so the check covers the stored lines and not just the totals on the
    // returned invoice.
    const QList<InvoiceLine> lines = RepositoryBook::wait(book.invoices().getInvoiceWithLines(invoice.id))->lines;
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).unitPrice, 566.67);
    EXPECT_EQ(lines.at(0).lineTotal, 1700.01);
    EXPECT_EQ(lines.at(1).lineTotal, 11.75);
    EXPECT_EQ(book.debt(*invoice.debtId).originalAmount, 1711.76);
    // A sale's lines stand in the order receivable, revenue, tax, so the debit 1711.76 must equal
    // 1710.01 + 1.75.
    const QList<PostedLine> posted = book.entryLines(*invoice.transactionId);
    EXPECT_EQ(posted.at(0).debit, 1711.76);
    EXPECT_EQ(posted.at(1).credit, 1710.01);
    EXPECT_EQ(posted.at(2).credit, 1.75);
}

TEST_F(InvoiceServiceTest, aPaymentOnAMissingInvoiceFailsBeforeAnyWrite)
{
    // A baseline and not an assumed zero, so the check holds whatever the setup may have queued.
    const qint64 queued = book.countRows(QStringLiteral("pending_syncs"));

    EXPECT_EQ(thrownMessage([&] {
                  RepositoryBook::wait(
                      book.service().recordPayment(InvoicePaymentRequest {.tenantId = tenantA,
                                                                          .invoiceId = QStringLiteral("missing"),
                                                                          .amount = 10,
                                                                          .paymentMethod = QStringLiteral("cash")}));
              }),
              "Invoice not found");
    EXPECT_EQ(book.countRows(QStringLiteral("transactions")), 0);
    // A payment makes the cash account on first use, so an empty chart shows that the invoice was
    // looked up before anything was prepared.
    EXPECT_TRUE(book.accountCodes(tenantA).isEmpty());
    EXPECT_EQ(book.countRows(QStringLiteral("pending_syncs")), queued);
}

// --- Drafts -------------------------------------------------------------------------------------------------------

const QString draftPaymentRefusal = QStringLiteral("الفاتورة مسودة لم تُرحَّل بعد: رحّلها أولاً ثم سجّل الدفعة.");

TEST_F(InvoiceServiceTest, aPostedDraftGetsTheEntryOfAnInvoiceSavedWithItsEntryDatedAsTheInvoice)
{
    const Invoice draft = buy(request(supplierId, {line(2, 100, 10, 10)}, false));
    ASSERT_TRUE(draft.debtId.has_value());
    // Moves the clock well past the invoice's date of 12 March, so an entry dated at the time of
    // posting would show in the check below.
    book.clock().setTime(RepositoryBook::at(2026, 5, 1));

    const Invoice posted = RepositoryBook::wait(book.service().postDraft(draft.id));

    ASSERT_TRUE(posted.transactionId.has_value());
    // Saving the draft already made the debt. A second one would make the supplier's 198 appear
    // twice in what is owed.
    EXPECT_EQ(posted.debtId, draft.debtId) << "the draft's debt stays the one debt";
    EXPECT_EQ(InvoiceRepository::shownStatus(posted), QStringLiteral("unpaid"));
    const TransactionWithLines entry = book.entry(*posted.transactionId);
    EXPECT_EQ(entry.transaction.status, QStringLiteral("posted"));
    EXPECT_EQ(entry.transaction.transactionDate, draft.invoiceDate);
    EXPECT_EQ(entry.transaction.reference, draft.invoiceNumber);
    EXPECT_EQ(book.journalCodeOf(entry.transaction.id), QStringLiteral("PJ"));
    // The same three lines as for a purchase posted when it was saved, so the later posting must
    // take the discount, the tax and the supplier's name from what was stored with the draft.
    EXPECT_EQ(
        book.entryLines(*posted.transactionId),
        (QList<PostedLine> {
            {QStringLiteral("5000"), 180.0, 0.0, QStringLiteral("مشتريات/مصروفات - BILL-2026-00001")},
            {QStringLiteral("1300"), 18.0, 0.0, QStringLiteral("ضريبة مشتريات - BILL-2026-00001")},
            {QStringLiteral("2000"), 0.0, 198.0, QStringLiteral("فاتورة شراء رقم BILL-2026-00001 - Nile Traders")},
        }));
    // The invoice, its debt and the ledger tell the same 198.
    EXPECT_EQ(book.debt(*posted.debtId).remainingAmount, 198.0);
    EXPECT_EQ(book.countRows(QStringLiteral("debts")), 1);
    EXPECT_EQ(trialBalance(),
              (QList<std::tuple<QString, double, double>> {{QStringLiteral("1300"), 18.0, 0.0},
                                                           {QStringLiteral("2000"), 0.0, 198.0},
                                                           {QStringLiteral("5000"), 180.0, 0.0}}));

    // Posted once: a second posting is refused and posts nothing.
    EXPECT_EQ(shownRefusal([&] { RepositoryBook::wait(book.service().postDraft(draft.id)); }),
              QStringLiteral("الفاتورة مرحّلة من قبل"));
    EXPECT_EQ(book.countRows(QStringLiteral("transactions")), 1);
}

TEST_F(InvoiceServiceTest, aDraftWithoutAContactIsNotPostedAndSaysWhy)
{
    // Made with the book's own helper, which takes no contact, whereas the request helper needs
    // one. The invoice has a value of 100, so a zero total is not what stops the posting.
    const Invoice quick = book.createInvoice(tenantA, QStringLiteral("sales"), {line(1, 100)});

    EXPECT_EQ(shownRefusal([&] { RepositoryBook::wait(book.service().postDraft(quick.id)); }),
              QStringLiteral("لا تُرحَّل فاتورة بلا عميل أو مورد"));
    EXPECT_EQ(book.countRows(QStringLiteral("transactions")), 0);
    EXPECT_FALSE(book.invoice(quick.id).transactionId.has_value());
}

TEST_F(InvoiceServiceTest, aCopyWhoseEntryCameWithoutItsLinkTakesPaymentsAndIsLinkedNotPostedTwice)
{
    const Invoice sale = sell(request(customerId, {line(1, 100)}));
    // As a pull from another installation stores it: the entry came, the link did not.
    RepositoryBook::wait(book.database().customStatement(
        QStringLiteral("UPDATE invoices SET transaction_id = NULL WHERE id = ?"), sql::values(sale.id)));

    // Would be refused as a payment on a draft if the service went by the link alone. It must
    // recognise that the entry of this sale is already in the ledger.
    payOn(sale, 40, RepositoryBook::at(2026, 3, 13));
    // Here postDraft repairs instead of posting: it returns the invoice linked to the entry that
    // was there before. A second entry would count the sale twice, and the total of two below
    // would be three.
    const Invoice linked = RepositoryBook::wait(book.service().postDraft(sale.id));

    EXPECT_EQ(linked.transactionId, sale.transactionId);
    EXPECT_EQ(book.countRows(QStringLiteral("transactions")), 2) << "the sale's entry and the payment's";
    EXPECT_EQ(book.countRows(QStringLiteral("debts")), 1);
}

// How a payment reaches a draft.
enum class DraftPaymentRoad
{
    Payment,
    MarkPaid,
    OnItsDebt,
};

// The three roads lead to the same invoice through different service calls, and each has to meet
// the same refusal.
struct DraftPaymentCase
{
    const char* name;
    DraftPaymentRoad road;
};
void PrintTo(const DraftPaymentCase& c, std::ostream* out)
{
    *out << c.name;
}

class DraftPayment : public InvoiceServiceTest, public ::testing::WithParamInterface<DraftPaymentCase>
{
protected:
    void pay(const Invoice& invoice)
    {
        // The roads differ in amount: a payment and one on the debt pay 30, while marking paid
        // settles the whole 100. The debt's road also reads the invoice's debt link, so it needs
        // an invoice that has a debt.
        switch (GetParam().road) {
        case DraftPaymentRoad::Payment:
            payOn(invoice, 30, RepositoryBook::at(2026, 3, 13));
            break;
        case DraftPaymentRoad::MarkPaid:
            RepositoryBook::wait(book.service().markPaid(invoice.id));
            break;
        case DraftPaymentRoad::OnItsDebt:
            RepositoryBook::wait(book.service().recordDebtPayment(
                NewDebtPayment {.debtId = *invoice.debtId, .amount = 30, .paymentMethod = QStringLiteral("cash")}));
            break;
        }
    }
};

TEST_P(DraftPayment, isRefusedUntilTheDraftIsPostedThenTaken)
{
    const Invoice draft = buy(request(supplierId, {line(1, 100)}, false));
    // Counted after the draft was saved, as that may queue rows of its own. The refused payment
    // must add none.
    const qint64 queued = book.countRows(QStringLiteral("pending_syncs"));

    // All roads must give the same sentence, telling the user to post the draft first.
    EXPECT_EQ(shownRefusal([&] { pay(draft); }), draftPaymentRefusal);
    EXPECT_EQ(book.invoice(draft.id).paidAmount, 0.0);
    EXPECT_EQ(book.debt(*draft.debtId).remainingAmount, 100.0);
    EXPECT_EQ(book.countRows(QStringLiteral("transactions")), 0);
    EXPECT_EQ(book.countRows(QStringLiteral("debt_payments")), 0);
    EXPECT_EQ(book.countRows(QStringLiteral("pending_syncs")), queued);

    RepositoryBook::wait(book.service().postDraft(draft.id));
    // The copy passed here is from before the posting, which does no harm: pay reads just its ids,
    // and the service goes by the stored invoice. An empty sentence means that the payment was
    // taken.
    EXPECT_EQ(shownRefusal([&] { pay(draft); }), QString());
    // Only checked to be above zero, because the roads pay either 30 or 100.
    EXPECT_GT(book.invoice(draft.id).paidAmount, 0.0);
    EXPECT_TRUE(book.isTrialBalanceBalanced(tenantA));
}

INSTANTIATE_TEST_SUITE_P(Roads,
                         DraftPayment,
                         ::testing::Values(DraftPaymentCase {"payment", DraftPaymentRoad::Payment},
                                           DraftPaymentCase {"markPaid", DraftPaymentRoad::MarkPaid},
                                           DraftPaymentCase {"onItsDebt", DraftPaymentRoad::OnItsDebt}),
                         [](const auto& row) { return std::string(row.param.name); });

class RefusedPayment : public InvoiceServiceTest, public ::testing::WithParamInterface<RefusedWriteCase>
{
};

TEST_P(RefusedPayment, leavesTheInvoiceTheDebtAndTheLedgerAsTheyWere)
{
    // Posted before the block is set, so the sale's own writes to the same tables go through and
    // just the payment is refused.
    const Invoice invoice = sell(request(customerId, {line(1, 100, 0, 15)}));
    const qint64 entries = book.countRows(QStringLiteral("transactions"));
    const qint64 queued = book.countRows(QStringLiteral("pending_syncs"));
    const QString table = QString::fromLatin1(GetParam().table);
    book.refuse(table, QString::fromLatin1(GetParam().event));

    EXPECT_EQ(
        thrownMessage([&] {
            RepositoryBook::wait(book.service().recordPayment(InvoicePaymentRequest {
                .tenantId = tenantA, .invoiceId = invoice.id, .amount = 50, .paymentMethod = QStringLiteral("cash")}));
        }),
        table.toStdString() + " refused");

    // Read again from the book, since the copy in hand would show nothing paid whatever the failed
    // payment had written.
    const Invoice stored = book.invoice(invoice.id);
    EXPECT_EQ(stored.paidAmount, 0.0);
    // The word a sale is stored with, so the failed payment has not moved it to "partial".
    EXPECT_EQ(stored.status, QStringLiteral("draft"));
    EXPECT_EQ(book.debt(*invoice.debtId).remainingAmount, 115.0);
    EXPECT_EQ(book.countRows(QStringLiteral("transactions")), entries);
    EXPECT_EQ(book.countRows(QStringLiteral("pending_syncs")), queued);
    // The cash account is made by the first cash payment. When a later write fails, such as the
    // one to the debt, the account made before it must go as well.
    EXPECT_FALSE(book.accountCodes(tenantA).contains(QStringLiteral("1100")));
}

// The first two cases fail while the payment's account and journal are being made, the third at
// its entry lines and the last when the debt is lowered, so both an early and a late failure are
// shown to undo everything.
INSTANTIATE_TEST_SUITE_P(Cases,
                         RefusedPayment,
                         ::testing::Values(RefusedWriteCase {"cashAccount", "accounts", "INSERT"},
                                           RefusedWriteCase {"paymentJournal", "journals", "INSERT"},
                                           RefusedWriteCase {"paymentEntry", "transaction_lines", "INSERT"},
                                           RefusedWriteCase {"debt", "debts", "UPDATE"}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo::testing
