/*
 * Fetches the repository or service from the container, then awaits the write on it; the
 * shared_ptr local keeps that object alive until the write ends, and the container is not touched
 * after the wait.
 */
#include "providers/debts/DebtWrites.h"

#include "platform/state/ProviderContainer.h"
#include "providers/contacts/ContactProviders.h"
#include "providers/invoices/InvoiceProviders.h"

namespace ledrovo::DebtWrites
{

QCoro::Task<> addDebt(ProviderContainer& container, NewDebt debt)
{
    std::shared_ptr<DebtRepository> debts = container.read(debtRepositoryProvider);
    co_await debts->createDebt(std::move(debt));
}

QCoro::Task<> recordPayment(ProviderContainer& container, NewDebtPayment payment)
{
    std::shared_ptr<InvoiceService> payments = container.read(invoiceServiceProvider);
    co_await payments->recordDebtPayment(std::move(payment));
}

} // namespace ledrovo::DebtWrites
