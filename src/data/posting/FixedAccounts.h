#pragma once

// The accounts an invoice's entry and a payment's entry post to. Each is found by its fixed code within the
// tenant and made on first need, beside the accounts the user keeps under codes of their own, so that a new book
// sells at once; one found by its code is used only when its type fits (see FixedAccountException). Every call runs
// inside the caller's transaction on the database's worker.

#include "data/database/tables/AccountTypes.h"
#include "data/database/tables/Accounts.h"
#include "data/database/tables/Invoices.h"
#include "data/errors/PostingRefusals.h"
#include "data/repositories/AccountRepository.h"
#include "platform/sql/Executor.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace ledrovo
{

class AppDatabase;

struct FixedAccount
{
    QString code;
    AccountTypeCode typeCode;
    QString nameAr;
    QString nameEn;

    static const FixedAccount cash; // 1100
    static const FixedAccount bank; // 1110
    static const FixedAccount receivables; // 1200
    static const FixedAccount purchaseTax; // 1300
    static const FixedAccount payables; // 2000
    static const FixedAccount salesTax; // 2100
    static const FixedAccount revenue; // 4000
    static const FixedAccount purchases; // 5000
    // What a foreign invoice's payment is worth against the invoice's own rate: a gain is credited, a loss debited.
    static const FixedAccount exchange; // 4900
};

// The payment method whose money goes to the cash account; every other goes to the bank.
inline const QString cashPaymentMethod = QStringLiteral("cash");

class FixedAccounts
{
public:
    FixedAccounts(AppDatabase& database, const AccountRepository& accounts);

    // The fixed accounts the entry of an invoice posts to.
    static QList<const FixedAccount*> entryAccounts(bool sales, const Invoice& invoice);
    // The fixed accounts a payment on an invoice posts to.
    static QList<const FixedAccount*> paymentAccounts(bool sales, const QString& paymentMethod);
    static const FixedAccount& moneyAccountFor(const QString& paymentMethod);

    // Checks every fixed account an operation is about to post to before anything is posted, so that one
    // refusal names every code held by an account of another type (see fixedAccountProblem), in the order
    // given: where the money goes first.
    void requireFixedAccounts(sql::Executor& executor,
                              const QList<const FixedAccount*>& needed,
                              const QString& tenantId) const;
    // The tenant's account with the code, made when there is none; refused as requireFixedAccounts
    // refuses it.
    Account getOrCreateAccount(sql::Executor& executor,
                               const FixedAccount& fixed,
                               const QString& tenantId,
                               const QDateTime& now) const;
    // The tenant's account with the code, whatever its type, names, state or deletion mark.
    std::optional<Account>
    storedFixedAccount(sql::Executor& executor, const FixedAccount& fixed, const QString& tenantId) const;

private:
    std::optional<FixedAccountProblem>
    fixedAccountProblem(sql::Executor& executor, const FixedAccount& fixed, const QString& tenantId) const;
    AccountType fixedAccountType(sql::Executor& executor, const FixedAccount& fixed) const;

    AppDatabase& _database;
    AccountRepository _accounts;
};

} // namespace ledrovo
