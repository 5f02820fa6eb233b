/*
 * Runs the chart of accounts notifier and the account writer against a seeded database: searching,
 * refusing to work without a tenant, and following writes that the notifier did not make itself.
 * The notifier gets its data through the event loop, so the tests wait for a condition on its
 * state before they read values. Tests without a tenant use a second container over the same
 * database, which leaves the fixture's own container and its tenant as they were.
 */
#include "providers/accounts/ChartOfAccountsNotifier.h"

#include "AccountsFixture.h"
#include "data/errors/ErrorMessages.h"
#include "platform/state/ProviderContainer.h"
#include "providers/DatabaseProviders.h"
#include "providers/accounts/AccountWriter.h"

namespace ledrovo::testing
{
namespace
{

class ChartOfAccountsNotifierTest : public AccountsFixture
{
protected:
    // A root scope over the same book in which no tenant is chosen.
    std::unique_ptr<ProviderContainer> containerWithoutTenant()
    {
        auto scope = std::make_unique<ProviderContainer>();
        std::shared_ptr<AppDatabase> book = database();
        // The lambda holds its own shared pointer, so the database stays alive for as long as this
        // override does.
        scope->overrideWith(databaseProvider, [book](Ref&) { return book; });
        scope->overrideWith(currentTenantIdProvider, [](Ref&) { return std::optional<QString>(); });
        return scope;
    }

    // A search that is loading or has failed also gives an empty list here, so an empty result
    // says nothing until the loading state has been checked as well.
    static QStringList foundCodes(const ChartOfAccountsNotifier& chart)
    {
        QStringList codes;
        for (const Account& account : chart.state().searchResults.valueOr({}))
            codes.append(account.code);
        return codes;
    }
};

TEST_F(ChartOfAccountsNotifierTest, searchFindsEnglishNamesRegardlessOfCaseAndDropsOlderAnswers)
{
    seedChart();
    ChartOfAccountsNotifier chart(container());
    chart.setSearchQuery(QStringLiteral("rent"));
    // Typed on before the first answer came: only the last query's answer counts.
    chart.setSearchQuery(QStringLiteral("CASH"));
    // Nothing waits between the two queries and this check, so the answer is still expected to be
    // outstanding.
    EXPECT_TRUE(chart.state().searchResults.isLoading());
    ASSERT_TRUE(testsupport::waitUntil([&chart] { return !chart.state().searchResults.isLoading(); }));
    // Rent, 5100, would show up here if the answer to the first query had been kept.
    EXPECT_EQ(foundCodes(chart), QStringList {QStringLiteral("1100")});
    EXPECT_FALSE(chart.state().searchHasNoTenant);

    // Clearing the query has to take effect without a wait: the state holds data at once, and that
    // data is an empty list.
    chart.setSearchQuery(QString());
    EXPECT_TRUE(chart.state().searchResults.hasData());
    EXPECT_TRUE(foundCodes(chart).isEmpty());
}

TEST_F(ChartOfAccountsNotifierTest, searchWithoutTenantSaysSoAtOnce)
{
    seedChart();
    std::unique_ptr<ProviderContainer> scope = containerWithoutTenant();
    ChartOfAccountsNotifier chart(*scope);
    chart.setSearchQuery(QStringLiteral("1"));
    ASSERT_TRUE(testsupport::waitUntil([&chart] { return !chart.state().searchResults.isLoading(); }));
    // The list is empty both when nothing matches and when there is no tenant; this flag tells the
    // two apart.
    EXPECT_TRUE(chart.state().searchHasNoTenant);
    EXPECT_TRUE(foundCodes(chart).isEmpty());
}

TEST_F(ChartOfAccountsNotifierTest, aNewAccountWithoutTenantIsRefusedAndNothingIsStored)
{
    seedChart();
    // The second container works on the same database, so an account written for the seeded tenant
    // would change this count.
    const qsizetype before = storedAccounts().size();
    std::unique_ptr<ProviderContainer> scope = containerWithoutTenant();
    AccountWriter writer(*scope);
    // The draft borrows a valid type from rent and uses a code the chart does not have, which
    // leaves the missing tenant as the reason to refuse it.
    const AccountDraft draft {
        rent.accountTypeId, QStringLiteral("5300"), QStringLiteral("الماء"), QStringLiteral("Water"), {}};
    try {
        // The task's exception comes out of the wait. Reaching the next line means nothing was
        // thrown.
        testsupport::waitForTask(writer.createAccount(draft));
        ADD_FAILURE() << "the account was written without a tenant";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(ErrorMessages::forUser(error), QStringLiteral("لم يتم تحديد المستأجر"));
    }
    EXPECT_EQ(storedAccounts().size(), before);
}

TEST_F(ChartOfAccountsNotifierTest, aCreatedAccountShowsUpWithoutARefresh)
{
    seedChart();
    ChartOfAccountsNotifier chart(container());
    ASSERT_TRUE(testsupport::waitUntil([&chart] { return chart.state().accounts.hasData(); }));
    // Two accounts come from the seeder and four from seedChart.
    EXPECT_EQ(chart.state().accounts.value().size(), 6);
    // This goes through a repository of the fixture, not through the notifier, so the seventh
    // account can appear only if the chart follows the stored data.
    addAccount(QStringLiteral("revenue"), QStringLiteral("4200"), QStringLiteral("Services"), std::nullopt);
    ASSERT_TRUE(testsupport::waitUntil([&chart] { return chart.state().accounts.value().size() == 7; }));
    // A balance has a loading state of its own for each account, so a complete list does not yet
    // mean that the new account's balance is there.
    ASSERT_TRUE(testsupport::waitUntil([&chart] {
        const QList<Account> accounts = chart.state().accounts.value();
        return std::all_of(accounts.cbegin(), accounts.cend(), [&chart](const Account& account) {
            return chart.state().balanceOf(account.id).hasData();
        });
    }));
}

// An entry posted outside the chart's own flows (a sale, the point of sale, the sync) moves the balances it shows.
TEST_F(ChartOfAccountsNotifierTest, anEntryPostedElsewhereMovesTheBalancesShown)
{
    seedChart();
    ChartOfAccountsNotifier chart(container());
    // The balance must be loaded before its value is read as the starting point.
    ASSERT_TRUE(testsupport::waitUntil([&chart, this] { return chart.state().balanceOf(rent.id).hasData(); }));
    const double before = chart.state().balanceOf(rent.id).value();
    addEntry(rent.id, bank.id, 250.0);
    EXPECT_TRUE(testsupport::waitUntil([&chart, this, before] {
        const AsyncValue<double> rentBalance = chart.state().balanceOf(rent.id);
        return rentBalance.hasData() && rentBalance.value() == before + 250.0;
    }));
    // The chart was seeded without entries, so bank starts at zero. An asset's balance is debits
    // less credits: 0 - 250 = -250.
    EXPECT_TRUE(testsupport::waitUntil([&chart, this] {
        const AsyncValue<double> bankBalance = chart.state().balanceOf(bank.id);
        return bankBalance.hasData() && bankBalance.value() == -250.0;
    }));
}

} // namespace
} // namespace ledrovo::testing
