/*
 * Builds the invoice service and the tenant's two invoice reads from the provider graph. Both
 * reads watch the tenant id and the repository first and branch afterwards: without a tenant they
 * answer an empty value and ask the repository nothing. With one, the list stays open through the
 * repository's watch, while the totals await a single query.
 */
#include "providers/invoices/InvoiceProviders.h"

#include "providers/WatchedStream.h"

namespace ledrovo
{

std::shared_ptr<InvoiceService> buildInvoiceService(Ref& ref)
{
    std::shared_ptr<AppDatabase> database = ref.watch(databaseProvider);
    std::shared_ptr<InvoiceRepository> invoices = ref.watch(invoiceRepositoryProvider);
    std::shared_ptr<TransactionRepository> transactions = ref.watch(transactionRepositoryProvider);
    std::shared_ptr<AccountRepository> accounts = ref.watch(accountRepositoryProvider);
    // The service is built from the bare objects, so the deleter's captures are what hold the four
    // shared pointers. They are released only after the service is deleted.
    return std::shared_ptr<InvoiceService>(
        new InvoiceService(*database, *invoices, *transactions, *accounts),
        [database, invoices, transactions, accounts](InvoiceService* service) { delete service; });
}

namespace InvoiceProviders
{

// Every builder watches what it needs before its first suspension: the Ref is only valid while it runs.

Stream<QList<InvoiceWithDetails>> invoices(Ref& ref)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<InvoiceRepository> repository = ref.watch(invoiceRepositoryProvider);
    if (!tenantId)
        return Stream<QList<InvoiceWithDetails>>::just({});
    return watchedStream<QList<InvoiceWithDetails>>(
        repository,
        [tenantId = *tenantId](const InvoiceRepository& source, QObject* context, auto onData, auto onError) {
            source.watchInvoices(tenantId, context, onData, onError);
        });
}

QCoro::Task<InvoiceStats> invoiceStats(Ref& ref)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<InvoiceRepository> repository = ref.watch(invoiceRepositoryProvider);
    if (!tenantId)
        co_return InvoiceStats {};
    co_return co_await repository->getStats(*tenantId);
}

} // namespace InvoiceProviders

} // namespace ledrovo
