#pragma once

// The figures of a journal entry the server hands in, checked before the book writes it: its lines' debits and
// credits, each held at the ledger's unit as the book will hold them, add up to the same amount, as every entry
// made here does. An entry that does not balance so (another server, a broken or hostile one, or amounts below the
// unit that no longer add up once held) is kept aside as a conflict the sync screen names; the book's balances stay
// as they are. An entry the book holds already only follows its posting, and is not checked again.

#include "data/database/tables/Transactions.h"
#include "data/sync/VersionedUpsert.h"

namespace ledrovo
{

namespace pagedecimals
{
class Lookup;
}

PulledCheck<Transaction> checkPulledEntry(sql::Executor& executor,
                                          pagedecimals::Lookup& decimals,
                                          const ServerRow<Transaction>& server,
                                          const std::optional<Transaction>& local);

} // namespace ledrovo
