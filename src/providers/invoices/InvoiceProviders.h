#pragma once

// The invoice side of the provider graph: the shared invoice repository and posting service, and
// the per-tenant invoice list and totals that the sales screens watch. Without a tenant the list
// is one empty list and the totals are all 0.
//
//     co_await container.read(invoiceServiceProvider)->createSalesInvoice(request);
//     container.refresh(invoiceStatsProvider);    // the totals run again only when asked

#include "data/repositories/InvoiceRepository.h"
#include "data/services/InvoiceService.h"
#include "providers/RepositoryProviders.h"

#include <memory>

namespace ledrovo
{

inline const Provider<std::shared_ptr<InvoiceRepository>>
    invoiceRepositoryProvider(&buildRepository<InvoiceRepository>);

// One service over the shared database and repositories, which it keeps alive as long as it lives.
std::shared_ptr<InvoiceService> buildInvoiceService(Ref& ref);
inline const Provider<std::shared_ptr<InvoiceService>> invoiceServiceProvider(&buildInvoiceService);

namespace InvoiceProviders
{

Stream<QList<InvoiceWithDetails>> invoices(Ref& ref);
QCoro::Task<InvoiceStats> invoiceStats(Ref& ref);

} // namespace InvoiceProviders

// Re-emitted after every change to the tenant's invoices or their contacts.
inline const StreamProvider<QList<InvoiceWithDetails>> invoicesProvider(&InvoiceProviders::invoices);
inline const FutureProvider<InvoiceStats> invoiceStatsProvider(&InvoiceProviders::invoiceStats);

} // namespace ledrovo
