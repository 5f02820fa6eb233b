/*
 * Sells through the invoice service the container shares, then reads the tenant's list, totals and
 * trial balance back from their providers. The current tenant decides what is seen: with none the
 * list is empty and the totals are zero, and another tenant's sale stays out. Each test sets the
 * tenant before it reads a provider.
 */
#include "providers/invoices/InvoiceProviders.h"

#include "../ProviderGraphFixture.h"
#include "providers/DataProviders.h"

namespace ledrovo::testing
{
namespace
{

class InvoiceProvidersTest : public ProviderGraphFixture
{
protected:
    Invoice sell(const QString& tenantId, double unitPrice)
    {
        const InvoicePostingRequest sale {
            .tenantId = tenantId,
            .contactId = QStringLiteral("walk-in-customer"),
            .invoiceDate = QDateTime(QDate(2025, 7, 2), QTime(10, 0)),
            .lines = {InvoiceLineInput {.description = QStringLiteral("Tea"), .quantity = 1, .unitPrice = unitPrice}},
        };
        return wait(_container->read(invoiceServiceProvider)->createSalesInvoice(sale));
    }
};

TEST_F(InvoiceProvidersTest, withoutATenantTheListIsEmptyAndTheTotalsAreZero)
{
    _container->overrideWith(currentTenantIdProvider, [](Ref&) { return std::optional<QString>(); });
    // A sale is stored for somebody, so the empty results below come from the missing tenant and
    // not from empty books.
    sell(QStringLiteral("someone-else"), 100);

    EXPECT_TRUE(valueOf(invoicesProvider).isEmpty());
    EXPECT_EQ(valueOf(invoiceStatsProvider), InvoiceStats {});
}

TEST_F(InvoiceProvidersTest, aSaleThroughTheSharedServiceReachesTheTenantsListAndTotals)
{
    const QString tenant = QStringLiteral("tenant-a");
    signIn().signIn(tenant);
    // The listener shares ownership of this value, so a late call still writes to live memory.
    auto latest
        = std::make_shared<AsyncValue<QList<InvoiceWithDetails>>>(AsyncValue<QList<InvoiceWithDetails>>::loading());
    _container->listen(
        invoicesProvider,
        &_listener,
        [latest](const AsyncValue<QList<InvoiceWithDetails>>& value) { *latest = value; },
        true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return latest->hasData(); }));
    EXPECT_TRUE(latest->value().isEmpty());

    const Invoice invoice = sell(tenant, 250);
    sell(QStringLiteral("tenant-b"), 999);

    ASSERT_TRUE(testsupport::waitUntil([&] { return latest->hasData() && latest->value().size() == 1; }));
    EXPECT_EQ(latest->value().first().invoice.id, invoice.id);
    // The list is followed by the listener; the totals are read once, so they are invalidated to
    // be counted anew.
    _container->invalidate(invoiceStatsProvider);
    EXPECT_EQ(valueOf(invoiceStatsProvider), (InvoiceStats {.totalSales = 250, .salesOutstanding = 250}));
    const TrialBalance balance = *valueOf(trialBalanceProvider);
    EXPECT_TRUE(balance.isBalanced);
    EXPECT_EQ(balance.totalDebit, 250.0) << "the service posts through the shared repositories";
}

} // namespace
} // namespace ledrovo::testing
