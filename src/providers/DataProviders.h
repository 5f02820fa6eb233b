#pragma once

// The read side that the ledger screens watch: each provider turns the current tenant id and one repository call
// into a value, a future or a stream. Without a tenant, lists are one empty list and single results are none;
// a change of the tenant id runs every per-tenant provider again.
//
//     container.listen(transactionsProvider, this, [this](const AsyncValue<QList<Transaction>>& entries) {
//         render(entries);                        // re-emitted after every write to the entries
//     }, true);
//     container.read(trialBalanceProvider);       // read again by itself after every write that moves the book
//     container.read(accountProvider(accountId));

#include "data/database/tables/Transactions.h"
#include "data/engine/AccountLedger.h"
#include "data/engine/AccountingEquation.h"
#include "data/engine/TrialBalance.h"
#include "providers/RepositoryProviders.h"

#include <QList>
#include <QString>

#include <compare>
#include <optional>

namespace ledrovo
{

// The two currencies of an exchange rate, from the one into the other.
struct CurrencyPair
{
    QString from;
    QString to;

    friend auto operator<=>(const CurrencyPair& first, const CurrencyPair& second)
    {
        return std::tie(first.from, first.to) <=> std::tie(second.from, second.to);
    }
    friend bool operator==(const CurrencyPair&, const CurrencyPair&) = default;
};

namespace DataProviders
{

QCoro::Task<QList<AccountType>> accountTypes(Ref& ref);
Stream<QList<Account>> accounts(Ref& ref);
QCoro::Task<std::optional<Account>> account(Ref& ref, QString accountId);
QCoro::Task<double> accountBalance(Ref& ref, QString accountId);
QCoro::Task<QHash<QString, double>> accountBalances(Ref& ref);
QCoro::Task<AccountLedger> accountLedger(Ref& ref, QString accountId);
Stream<QList<Transaction>> transactions(Ref& ref, std::optional<QString> status);
QCoro::Task<std::optional<TransactionWithLines>> transaction(Ref& ref, QString transactionId);
QCoro::Task<std::optional<TrialBalance>> trialBalance(Ref& ref);
QCoro::Task<std::optional<AccountingEquation>> accountingEquation(Ref& ref);
QCoro::Task<std::optional<double>> exchangeRate(Ref& ref, CurrencyPair pair);
Stream<QList<Currency>> currencies(Ref& ref);
QCoro::Task<QList<BankTransaction>> pendingBankTransactions(Ref& ref);

} // namespace DataProviders

inline const FutureProvider<QList<AccountType>> accountTypesProvider(&DataProviders::accountTypes);
inline const StreamProvider<QList<Account>> accountsProvider(&DataProviders::accounts);
// Another tenant's account is never given: the repository refuses it.
inline const FutureProviderFamily<std::optional<Account>, QString> accountProvider(&DataProviders::account);
inline const FutureProviderFamily<double, QString> accountBalanceProvider(&DataProviders::accountBalance);
// Every balance of the tenant's chart by account id, read together and again after every write to the book.
inline const FutureProvider<QHash<QString, double>> accountBalancesProvider(&DataProviders::accountBalances);
inline const FutureProviderFamily<AccountLedger, QString> accountLedgerProvider(&DataProviders::accountLedger);

// The tenant's newest entries of any status, the drafts and the posted ones.
inline const StreamProvider<QList<Transaction>> transactionsProvider([](Ref& ref) {
    return DataProviders::transactions(ref, std::nullopt);
});
inline const StreamProvider<QList<Transaction>> draftTransactionsProvider([](Ref& ref) {
    return DataProviders::transactions(ref, entryStatusText(EntryStatus::Draft));
});
inline const StreamProvider<QList<Transaction>> postedTransactionsProvider([](Ref& ref) {
    return DataProviders::transactions(ref, entryStatusText(EntryStatus::Posted));
});
inline const FutureProviderFamily<std::optional<TransactionWithLines>, QString>
    transactionProvider(&DataProviders::transaction);

// Computed once per tenant and read again after every write to the book (bookChangesProvider).
inline const FutureProvider<std::optional<TrialBalance>> trialBalanceProvider(&DataProviders::trialBalance);
inline const FutureProvider<std::optional<AccountingEquation>>
    accountingEquationProvider(&DataProviders::accountingEquation);

inline const FutureProviderFamily<std::optional<double>, CurrencyPair>
    exchangeRateProvider(&DataProviders::exchangeRate);
// The currency list is shared by all tenants, but like every list it is empty while there is no tenant.
inline const StreamProvider<QList<Currency>> currenciesProvider(&DataProviders::currencies);

inline const FutureProvider<QList<BankTransaction>>
    pendingBankTransactionsProvider(&DataProviders::pendingBankTransactions);

} // namespace ledrovo
