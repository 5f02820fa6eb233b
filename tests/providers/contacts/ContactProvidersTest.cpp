/*
 * Checks that the contact and debt providers give the right values for the current tenant and
 * refresh when the data behind them changes. The tests write through the repositories of the same
 * container the providers are read from, then wait until the tracked values meet a condition,
 * since a refresh arrives later than the write that caused it. Changing the signed-in tenant has
 * to move the same tracked values to the other tenant's data.
 */
#include "providers/contacts/ContactProviders.h"

#include "../ProviderGraphFixture.h"

namespace ledrovo::testing
{
namespace
{

const QString tenantA = QStringLiteral("tenant-a");
const QString tenantB = QStringLiteral("tenant-b");
const QString receivable = QStringLiteral("receivable");

class ContactProvidersTest : public ProviderGraphFixture
{
protected:
    Contact createContact(const QString& tenantId, const QString& type, const QString& name)
    {
        const NewContact contact {.tenantId = tenantId, .contactType = type, .name = name};
        return wait(_container->read(contactRepositoryProvider)->createContact(contact));
    }

    // The debt takes its tenant from the contact and not from whoever is signed in, so a test can
    // store data for another tenant. The fixed date puts it a day before the payment recorded
    // further down.
    Debt createDebt(const Contact& contact, double amount)
    {
        const NewDebt debt {.tenantId = contact.tenantId,
                            .contactId = contact.id,
                            .debtType = receivable,
                            .amount = amount,
                            .debtDate = QDateTime(QDate(2025, 7, 1), QTime(10, 0))};
        return wait(_container->read(debtRepositoryProvider)->createDebt(debt));
    }

    // Reads the tracked value afresh on each try and asks for the condition only once there is
    // data, so the condition never sees a loading or failed state. Callers have to spell out T,
    // because a lambda does not let it be deduced through std::function.
    template <typename T>
    static bool eventually(const std::shared_ptr<AsyncValue<T>>& value, const std::function<bool(const T&)>& holds)
    {
        return testsupport::waitUntil([&] { return value->hasData() && holds(value->value()); });
    }
};

TEST_F(ContactProvidersTest, withoutATenantListsAreEmptyAndFiguresZero)
{
    // Set before anything is read, so no provider has yet been computed with a tenant.
    _container->overrideWith(currentTenantIdProvider, [](Ref&) { return std::optional<QString>(); });
    // With a contact and a debt in the database, the empty lists below come from the missing
    // tenant and not from missing data.
    const Contact foreign = createContact(tenantB, QStringLiteral("customer"), QStringLiteral("Foreign"));
    createDebt(foreign, 100.0);

    EXPECT_TRUE(valueOf(allContactsProvider).isEmpty());
    EXPECT_TRUE(valueOf(contactsProvider).isEmpty());
    EXPECT_TRUE(valueOf(contactsWithBalanceProvider(std::nullopt)).isEmpty());
    EXPECT_TRUE(valueOf(debtsProvider(receivable)).isEmpty());
    EXPECT_EQ(valueOf(contactStatsProvider), ContactStats {});
    EXPECT_EQ(valueOf(debtTotalsProvider), DebtTotals {});
    // Keyed by id, these do not look at the tenant.
    EXPECT_EQ(valueOf(contactWithBalanceProvider(foreign.id))->totalReceivable, 100.0);
    // The one line is the debt itself, as nothing has been paid.
    EXPECT_EQ(valueOf(contactStatementProvider(foreign.id)).size(), 1);
}

TEST_F(ContactProvidersTest, aPaymentRefreshesEveryProviderThatShowsItsDebt)
{
    signIn().signIn(tenantA);
    // The type both has to count as a customer too, or the contact would be missing from the
    // customers list tracked below.
    const Contact amna = createContact(tenantA, QStringLiteral("both"), QStringLiteral("Amna"));
    const Debt debt = createDebt(amna, 100.0);
    // Tracking starts before the payment, so the checks at the end look at values that were
    // already being shown and had to refresh.
    const auto debtList = track(debtsProvider(receivable));
    const auto totals = track(debtTotalsProvider);
    const auto customers = track(contactsWithBalanceProvider(QStringLiteral("customer")));
    const auto detail = track(contactWithBalanceProvider(amna.id));
    const auto statement = track(contactStatementProvider(amna.id));
    // Waits for the figures from before the payment. Otherwise a first load that came late could
    // already include it and pass without any refresh.
    ASSERT_TRUE(eventually<DebtTotals>(totals, [](const DebtTotals& value) {
        return value.receivables == QList<CurrencyTotal> {{QStringLiteral("SDG"), 100.0}};
    }));
    ASSERT_TRUE(
        eventually<QList<ContactStatementEntry>>(statement, [](const auto& lines) { return lines.size() == 1; }));

    const NewDebtPayment payment {.debtId = debt.id,
                                  .amount = 30.0,
                                  .paymentMethod = QStringLiteral("cash"),
                                  .paymentDate = QDateTime(QDate(2025, 7, 2), QTime(10, 0))};
    wait(_container->read(debtRepositoryProvider)->recordPayment(payment));

    // 100 less the 30 paid leaves 70, and the debt stays in the list because it is not settled.
    EXPECT_TRUE(eventually<QList<DebtWithContact>>(
        debtList, [](const auto& debts) { return debts.size() == 1 && debts.first().debt.remainingAmount == 70.0; }));
    EXPECT_TRUE(eventually<DebtTotals>(totals, [](const DebtTotals& value) {
        return value.receivables == QList<CurrencyTotal> {{QStringLiteral("SDG"), 70.0}};
    }));
    EXPECT_TRUE(eventually<QList<ContactWithBalance>>(
        customers, [](const auto& rows) { return rows.size() == 1 && rows.first().totalReceivable == 70.0; }));
    EXPECT_TRUE(eventually<std::optional<ContactWithBalance>>(
        detail, [](const auto& row) { return row && row->totalReceivable == 70.0; }));
    // The statement now has the debt and then the payment, and the balance on its last line runs
    // from 100 down to 70.
    EXPECT_TRUE(eventually<QList<ContactStatementEntry>>(
        statement, [](const auto& lines) { return lines.size() == 2 && lines.last().balance == 70.0; }));
}

TEST_F(ContactProvidersTest, contactWritesRefreshTheListsAndCountsOfTheCurrentTenant)
{
    signIn().signIn(tenantA);
    const auto all = track(allContactsProvider);
    const auto everyContact = track(contactsProvider);
    const auto stats = track(contactStatsProvider);
    // The counts must have loaded as zero first, so that what follows is a change and not a first
    // load.
    ASSERT_TRUE(eventually<ContactStats>(stats, [](const ContactStats& value) { return value.total == 0; }));

    const Contact vendor = createContact(tenantA, QStringLiteral("vendor"), QStringLiteral("Badr"));
    // Belongs to the other tenant, so it must not show in the counts below until that tenant signs
    // in.
    createContact(tenantB, QStringLiteral("vendor"), QStringLiteral("Foreign"));
    // The contact starts out active, so one toggle makes it inactive.
    wait(_container->read(contactRepositoryProvider)->toggleActive(vendor.id));

    // An inactive contact still counts in the total and among the vendors; just the active count
    // stays at zero.
    EXPECT_TRUE(eventually<ContactStats>(stats, [](const ContactStats& value) {
        return value == ContactStats {.total = 1, .customers = 0, .vendors = 1, .active = 0};
    }));
    EXPECT_TRUE(eventually<QList<Contact>>(everyContact, [](const auto& rows) { return rows.size() == 1; }))
        << "the debts screen lists inactive contacts";
    // This list leaves out inactive contacts, so it is empty while the one above has a row.
    EXPECT_TRUE(eventually<QList<Contact>>(all, [](const auto& rows) { return rows.isEmpty(); }));

    // No new tracking is set up after the switch: the values tracked for the first tenant have to
    // follow to the second.
    signIn().signIn(tenantB);
    EXPECT_TRUE(eventually<QList<Contact>>(everyContact, [](const auto& rows) {
        return rows.size() == 1 && rows.first().name == QStringLiteral("Foreign");
    }));
    // The second tenant's contact was not toggled, so it counts as active.
    EXPECT_TRUE(eventually<ContactStats>(stats, [](const ContactStats& value) { return value.active == 1; }));
}

} // namespace
} // namespace ledrovo::testing
