#pragma once

// One shared repository of each kind over the one database. A repository keeps the database alive for as long
// as it lives; it is rebuilt when the database provider is.
//
//     std::shared_ptr<TransactionRepository> transactions = container.read(transactionRepositoryProvider);
//     co_await transactions->postTransaction(id);

#include "data/repositories/AccountRepository.h"
#include "data/repositories/BankTransactionRepository.h"
#include "data/repositories/CurrencyRepository.h"
#include "data/repositories/TransactionRepository.h"
#include "providers/DatabaseProviders.h"

#include <memory>

namespace ledrovo
{

// A repository over the watched database that holds that database until it is destroyed itself.
template <typename Repository>
std::shared_ptr<Repository> buildRepository(Ref& ref)
{
    std::shared_ptr<AppDatabase> database = ref.watch(databaseProvider);
    return std::shared_ptr<Repository>(new Repository(*database),
                                       [database](Repository* repository) { delete repository; });
}

inline const Provider<std::shared_ptr<AccountRepository>>
    accountRepositoryProvider(&buildRepository<AccountRepository>);
inline const Provider<std::shared_ptr<TransactionRepository>>
    transactionRepositoryProvider(&buildRepository<TransactionRepository>);
inline const Provider<std::shared_ptr<CurrencyRepository>>
    currencyRepositoryProvider(&buildRepository<CurrencyRepository>);
inline const Provider<std::shared_ptr<BankTransactionRepository>>
    bankTransactionRepositoryProvider(&buildRepository<BankTransactionRepository>);

} // namespace ledrovo
