#include "providers/DraftPosting.h"

#include "platform/state/ProviderContainer.h"
#include "providers/DataProviders.h"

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
    const Transaction posted = co_await repository->postTransaction(id);
    // The container outlives every screen, so it is still there after the wait. The balances the entry moved
    // follow the book by themselves.
    container.invalidate(transactionProvider(id));
    co_return posted;
}

} // namespace ledrovo::DraftPosting
