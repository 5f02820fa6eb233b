/*
 * Checks how the data providers follow the current tenant and the writes made to the book: what
 * they give without a tenant, what changes when another one signs in, and how values are renewed
 * after an entry is created and posted. Rows are written through the repositories of the same
 * container that the providers read from. valueOf waits for one answer, while track keeps a
 * listener alive whose latest value the tests poll, since a change reaches it some time after the
 * call that caused it.
 */
#include "providers/DataProviders.h"

#include "ProviderGraphFixture.h"

namespace ledrovo::testing
{
namespace
{

constexpr qint64 assetTypeId = 1;
constexpr qint64 revenueTypeId = 4;

class DataProvidersTest : public ProviderGraphFixture
{
protected:
    // The tenant is passed in rather than taken from the sign-in, so rows can be made for a tenant
    // who is not signed in.
    Account createAccount(const QString& tenantId, const QString& code, qint64 typeId)
    {
        const NewAccount account {
            .tenantId = tenantId, .accountTypeId = typeId, .code = code, .nameEn = QStringLiteral("Account ") + code};
        return wait(_container->read(accountRepositoryProvider)->createAccount(account));
    }

    // A draft of 100 from the first account to the second.
    TransactionWithLines createEntry(const QString& tenantId, const Account& debit, const Account& credit)
    {
        // Makes a journal of its own first, because a transaction needs a journal id. A second
        // call for the same tenant would ask for another journal with the code GJ.
        auto transactions = _container->read(transactionRepositoryProvider);
        const NewJournal journalRequest {
            .tenantId = tenantId, .code = QStringLiteral("GJ"), .nameEn = QStringLiteral("General Journal")};
        const Journal journal = wait(transactions->createJournal(journalRequest));
        // Debit and credit are both 100, so the entry balances. Its date lies two days before the
        // fixture's fixed clock.
        const NewTransaction entry {
            .tenantId = tenantId,
            .journalId = journal.id,
            .transactionDate = QDateTime(QDate(2025, 7, 1), QTime(10, 0)),
            .description = QStringLiteral("Sale"),
            .lines = {{.accountId = debit.id, .debit = 100.0}, {.accountId = credit.id, .credit = 100.0}}};
        return wait(transactions->createTransaction(entry));
    }
};

TEST_F(DataProvidersTest, withoutATenantListsAreOneEmptyListAndFiguresAreNone)
{
    // Replaces the whole provider: otherwise the initializer would generate an id when nobody is
    // signed in.
    _container->overrideWith(currentTenantIdProvider, [](Ref&) { return std::optional<QString>(); });
    // With a row in the table, an empty list can come only from the missing tenant, not from an
    // empty book.
    createAccount(QStringLiteral("someone-else"), QStringLiteral("1000"), assetTypeId);

    int accountEmissions = 0;
    // Counts notifications that carry data; loading and error states add nothing.
    _container->listen(accountsProvider, &_listener, [&](const AsyncValue<QList<Account>>& value) {
        accountEmissions += value.hasData() ? 1 : 0;
    });
    EXPECT_TRUE(valueOf(accountsProvider).isEmpty());
    EXPECT_TRUE(valueOf(transactionsProvider).isEmpty());
    EXPECT_TRUE(valueOf(draftTransactionsProvider).isEmpty());
    EXPECT_TRUE(valueOf(postedTransactionsProvider).isEmpty());
    EXPECT_TRUE(valueOf(currenciesProvider).isEmpty()) << "even though currencies are shared";
    EXPECT_TRUE(valueOf(pendingBankTransactionsProvider).isEmpty());
    // Without a tenant the figures are absent, not zero, so a screen can tell "no book" from
    // "nothing in the book".
    EXPECT_EQ(valueOf(trialBalanceProvider), std::nullopt);
    EXPECT_EQ(valueOf(accountingEquationProvider), std::nullopt);
    EXPECT_EQ(valueOf(exchangeRateProvider({QStringLiteral("USD"), QStringLiteral("SDG")})), std::nullopt);
    EXPECT_FALSE(valueOf(accountTypesProvider).isEmpty()) << "account types are not per tenant";

    // A watched query would answer this write with a new list. Pending events are run first, so
    // that such a notification would be counted before the check.
    createAccount(QStringLiteral("someone-else"), QStringLiteral("1100"), assetTypeId);
    QCoreApplication::processEvents();
    EXPECT_EQ(accountEmissions, 0) << "the empty list is not a watched query";
}

TEST_F(DataProvidersTest, everyPerTenantProviderRunsAgainForTheNewTenant)
{
    const QString first = QStringLiteral("tenant-a");
    const QString second = QStringLiteral("tenant-b");
    // The tenants differ in every figure checked later: the first has two accounts and a posted
    // entry of 100, the second one account and no entries.
    const Account cash = createAccount(first, QStringLiteral("1000"), assetTypeId);
    const Account sales = createAccount(first, QStringLiteral("4000"), revenueTypeId);
    createAccount(second, QStringLiteral("1500"), assetTypeId);
    const TransactionWithLines entry = createEntry(first, cash, sales);
    // Posting comes before the sign-in, so the first trial balance read already includes the
    // entry.
    wait(_container->read(transactionRepositoryProvider)->postTransaction(entry.transaction.id));

    signIn().signIn(first);
    // One listener stays through both sign-ins; the second wait therefore proves that the provider
    // ran again by itself.
    const auto accounts = track(accountsProvider);
    ASSERT_TRUE(testsupport::waitUntil([&] { return accounts->hasData() && accounts->value().size() == 2; }));
    EXPECT_EQ(valueOf(trialBalanceProvider)->totalDebit, 100.0);
    EXPECT_TRUE(valueOf(accountProvider(cash.id)).has_value());

    signIn().signIn(second);
    // Having data is not enough here, as the list of the first tenant also counts as data. The
    // size of 1 marks the new one.
    ASSERT_TRUE(testsupport::waitUntil([&] { return accounts->hasData() && accounts->value().size() == 1; }));
    EXPECT_EQ(accounts->value().first().code, QStringLiteral("1500"));
    EXPECT_TRUE(valueOf(trialBalanceProvider)->entries.isEmpty());
    EXPECT_TRUE(valueOf(transactionsProvider).isEmpty());
    // (QCoro::waitFor never returns from a task that throws: poll the state instead.)
    EXPECT_TRUE(testsupport::waitUntil([&] { return _container->read(accountProvider(cash.id)).hasError(); }))
        << "another tenant's account is refused";
}

TEST_F(DataProvidersTest, aNewEntryReEmitsTheEntryListsAndItsPostingMovesTheFiguresKeptForLater)
{
    const QString tenant = QStringLiteral("tenant-a");
    signIn().signIn(tenant);
    const Account cash = createAccount(tenant, QStringLiteral("1000"), assetTypeId);
    const Account sales = createAccount(tenant, QStringLiteral("4000"), revenueTypeId);
    const auto all = track(transactionsProvider);
    const auto drafts = track(draftTransactionsProvider);
    const auto posted = track(postedTransactionsProvider);
    // All three lists must have answered before the write, or what follows could be their first
    // reading instead of a renewed one.
    ASSERT_TRUE(testsupport::waitUntil([&] { return all->hasData() && drafts->hasData() && posted->hasData(); }));
    // Reads both figures once without listening, so that values from before the entry are kept.
    // Without this, the 100 at the end could be a first reading.
    ASSERT_TRUE(valueOf(trialBalanceProvider).has_value());
    ASSERT_EQ(valueOf(accountBalanceProvider(cash.id)), 0.0);

    const TransactionWithLines entry = createEntry(tenant, cash, sales);
    EXPECT_TRUE(testsupport::waitUntil([&] { return all->hasData() && all->value().size() == 1; }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return drafts->hasData() && drafts->value().size() == 1; }));
    // Checked after the other two lists have taken in the new entry: a draft must not show among
    // the posted ones.
    EXPECT_TRUE(posted->value().isEmpty());

    // Posting moves the entry from one list to the other: drafts go from 1 to 0, posted from 0 to
    // 1.
    wait(_container->read(transactionRepositoryProvider)->postTransaction(entry.transaction.id));
    EXPECT_TRUE(testsupport::waitUntil([&] { return drafts->hasData() && drafts->value().isEmpty(); }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return posted->hasData() && posted->value().size() == 1; }));
    // Nobody listens to the trial balance or the cash balance meanwhile: their kept values are read anew anyway.
    EXPECT_TRUE(testsupport::waitUntil([&] { return valueOf(trialBalanceProvider)->totalDebit == 100.0; }));
    // Cash is the debit side of the entry, and a debit of 100 raises an asset account from 0 to
    // 100.
    EXPECT_TRUE(testsupport::waitUntil([&] { return valueOf(accountBalanceProvider(cash.id)) == 100.0; }));
    EXPECT_TRUE(valueOf(accountingEquationProvider).has_value());
}

} // namespace
} // namespace ledrovo::testing
