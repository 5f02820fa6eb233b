#include "providers/DraftPosting.h"

#include "platform/state/ProviderContainer.h"
#include "providers/DataProviders.h"
#include "providers/DatabaseProviders.h"

namespace ledrovo::DraftPosting
{

bool canPost(const Transaction& entry)
{
    return entry.status == entryStatusText(EntryStatus::Draft);
}

QCoro::Task<Transaction> post(ProviderContainer& container, QString entryId)
{
    std::shared_ptr<TransactionRepository> repository = container.read(transactionRepositoryProvider);
    const QString id = entryId;
    const std::optional<QString> tenantId = container.read(currentTenantIdProvider);
    const std::optional<TransactionWithLines> entry = co_await repository->getTransactionById(id, tenantId);
    const Transaction posted = co_await repository->postTransaction(id);
    // The container outlives every screen, so it is still there after the waits.
    container.invalidate(transactionProvider(id));
    container.invalidate(trialBalanceProvider);
    container.invalidate(accountingEquationProvider);
    if (entry) {
        for (const TransactionLine& line : entry->lines) {
            container.invalidate(accountBalanceProvider(line.accountId));
            container.invalidate(accountLedgerProvider(line.accountId));
        }
    }
    co_return posted;
}

} // namespace ledrovo::DraftPosting
