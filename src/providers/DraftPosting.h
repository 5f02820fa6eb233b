#pragma once

// Posting an entry that was saved as a draft, from its detail page. The ledger's posting rules decide
// (still a draft, at least two lines, balanced); once it is posted, the entry is read again. The lists of
// entries are watched, and the balances, ledgers and statements follow the book, by themselves.
//
//     if (DraftPosting::canPost(entry.transaction))
//         co_await DraftPosting::post(container, entry.transaction.id);

#include "data/database/tables/Transactions.h"

#include <QCoro/QCoroTask>

namespace ledrovo
{
class ProviderContainer;
} // namespace ledrovo

namespace ledrovo::DraftPosting
{

// Only a draft can be posted.
bool canPost(const Transaction& entry);
// Throws the ledger's refusal (an unbalanced entry, too few lines, an entry that is no longer a draft).
QCoro::Task<Transaction> post(ProviderContainer& container, QString entryId);

} // namespace ledrovo::DraftPosting
