/*
 * Decides which fixed accounts an invoice or a payment posts to, and turns those choices into
 * stored accounts of the tenant. The static methods only pick constants; the others query through
 * the caller's executor. An operation first collects the accounts it needs and passes them to
 * requireFixedAccounts, which throws before anything is posted if a code is held by an account of
 * another type. getOrCreateAccount then delivers an account for posting, repeating that check for
 * its one code. A code with no account yet is no problem at the check, because the account is made
 * when it is first asked for.
 */
#include "data/posting/FixedAccounts.h"

#include "data/database/AppDatabase.h"
#include "data/database/IdentifyingForms.h"
#include "data/errors/DataError.h"

namespace ledrovo
{

// In these constants the code finds the stored account and the type code decides whether it may be
// used; the names serve only to make a new account or to tell a problem. Lists of needed accounts
// hold pointers to the constants, so they must stay objects that live as long as the program.
const FixedAccount FixedAccount::cash {
    QStringLiteral("1100"), AccountTypeCode::Asset, QStringLiteral("الصندوق"), QStringLiteral("Cash")};
const FixedAccount FixedAccount::bank {
    QStringLiteral("1110"), AccountTypeCode::Asset, QStringLiteral("البنك"), QStringLiteral("Bank")};
const FixedAccount FixedAccount::receivables {
    QStringLiteral("1200"), AccountTypeCode::Asset, QStringLiteral("المدينون"), QStringLiteral("Accounts Receivable")};
const FixedAccount FixedAccount::purchaseTax {QStringLiteral("1300"),
                                              AccountTypeCode::Asset,
                                              QStringLiteral("ضريبة المشتريات المستردة"),
                                              QStringLiteral("Purchase Tax Receivable")};
const FixedAccount FixedAccount::payables {
    QStringLiteral("2000"), AccountTypeCode::Liability, QStringLiteral("الدائنون"), QStringLiteral("Accounts Payable")};
const FixedAccount FixedAccount::salesTax {QStringLiteral("2100"),
                                           AccountTypeCode::Liability,
                                           QStringLiteral("ضريبة المبيعات المستحقة"),
                                           QStringLiteral("Sales Tax Payable")};
const FixedAccount FixedAccount::revenue {QStringLiteral("4000"),
                                          AccountTypeCode::Revenue,
                                          QStringLiteral("إيرادات المبيعات"),
                                          QStringLiteral("Sales Revenue")};
const FixedAccount FixedAccount::purchases {QStringLiteral("5000"),
                                            AccountTypeCode::Expense,
                                            QStringLiteral("المشتريات/المصروفات"),
                                            QStringLiteral("Purchases/Expenses")};
// One account of the revenue type takes both gains and losses, so a loss lowers it instead of
// going to an expense account.
const FixedAccount FixedAccount::exchange {QStringLiteral("4900"),
                                           AccountTypeCode::Revenue,
                                           QStringLiteral("أرباح وخسائر فروق العملة"),
                                           QStringLiteral("Exchange Gains and Losses")};

FixedAccounts::FixedAccounts(AppDatabase& database, const AccountRepository& accounts)
    : _database(database)
    , _accounts(accounts)
{
}

QList<const FixedAccount*> FixedAccounts::entryAccounts(bool sales, const Invoice& invoice)
{
    // The order matters to the user: requireFixedAccounts reports problems in the order of this
    // list.
    QList<const FixedAccount*> accounts = sales
        ? QList<const FixedAccount*> {&FixedAccount::receivables, &FixedAccount::revenue}
        : QList<const FixedAccount*> {&FixedAccount::payables, &FixedAccount::purchases};
    // Without tax the tax account is left out, so one of the wrong type does not refuse an invoice
    // that never posts to it.
    if (invoice.taxAmount > 0.0)
        accounts.append(sales ? &FixedAccount::salesTax : &FixedAccount::purchaseTax);
    return accounts;
}

QList<const FixedAccount*> FixedAccounts::paymentAccounts(bool sales, const QString& paymentMethod)
{
    // A sale paid in cash gives 1100 and 1200; a purchase paid by another method gives 1110 and
    // 2000.
    return {&moneyAccountFor(paymentMethod), sales ? &FixedAccount::receivables : &FixedAccount::payables};
}

const FixedAccount& FixedAccounts::moneyAccountFor(const QString& paymentMethod)
{
    // The comparison is exact and case-sensitive: "Cash" or an empty method means the bank.
    // markPaid therefore replaces an empty method with cash before it pays.
    return paymentMethod == cashPaymentMethod ? FixedAccount::cash : FixedAccount::bank;
}

void FixedAccounts::requireFixedAccounts(sql::Executor& executor,
                                         const QList<const FixedAccount*>& needed,
                                         const QString& tenantId) const
{
    QList<FixedAccountProblem> problems;
    for (const FixedAccount* fixed : needed) {
        const std::optional<FixedAccountProblem> problem = fixedAccountProblem(executor, *fixed, tenantId);
        // An account can be needed twice: a sale paid at once asks for 1200 both for the payment
        // and for the entry. Its problem is equal in every field, so it is told once.
        if (problem && !problems.contains(*problem))
            problems.append(*problem);
    }
    if (!problems.isEmpty())
        throw FixedAccountException(problems);
}

// What stops the fixed account from being used: the tenant's account with the code is of another type (money
// posted there would be silently wrong). One of the fixed account's type, whatever its names, state or deletion
// mark, is used; none is made, beside whatever accounts of that type the user keeps under codes of their own (a
// new book sells at once).
std::optional<FixedAccountProblem>
FixedAccounts::fixedAccountProblem(sql::Executor& executor, const FixedAccount& fixed, const QString& tenantId) const
{
    const std::optional<Account> stored = storedFixedAccount(executor, fixed, tenantId);
    // A free code can be used: getOrCreateAccount will make the account with the right type.
    if (!stored)
        return std::nullopt;
    const AccountType type = fixedAccountType(executor, fixed);
    // A type row that cannot be found counts as unfit too, and the problem then carries an empty
    // storedType.
    const std::optional<AccountType> storedType = executor.getSingleOrNull(
        sql::select(_database.accountTypes()).where(QStringLiteral("id = ?"), stored->accountTypeId));
    // Codes are compared, not ids, so an account whose type is another row with the same code
    // still fits.
    if (storedType && storedType->code == type.code)
        return std::nullopt;
    return FixedAccountProblem {fixed.code, fixed.nameAr, type.nameAr, storedType ? storedType->nameAr : QString()};
}

AccountType FixedAccounts::fixedAccountType(sql::Executor& executor, const FixedAccount& fixed) const
{
    const QString typeCode = accountTypeCodeText(fixed.typeCode);
    // Should several rows carry the code, the lowest id wins, so that repeated calls settle on the
    // same type.
    const QList<AccountType> types = executor.get(sql::select(_database.accountTypes())
                                                      .where(QStringLiteral("code = ?"), typeCode)
                                                      .orderBy(QStringLiteral("id ASC"))
                                                      .limit(1));
    // Unlike accounts, types are not made on first need; without the row there is nothing to
    // attach an account to.
    if (types.isEmpty())
        throw DataRefusal(DataErrorKind::AccountTypeNotFound, "Account type " + typeCode.toStdString() + " not found");
    return types.first();
}

// There is no condition on the deletion mark: with one, getOrCreateAccount would try to make a
// second account under a code that a deleted one still holds.
std::optional<Account>
FixedAccounts::storedFixedAccount(sql::Executor& executor, const FixedAccount& fixed, const QString& tenantId) const
{
    // By the code's normal form: "١١٠٠" typed for the cash account is the cash account.
    return executor.getSingleOrNull(
        sql::select(_database.accounts())
            .where(QStringLiteral("tenant_id = ?"), tenantId)
            .where(IdentifyingForms::keyOf(_database.accounts().tableName(), QStringLiteral("code"))
                       ->sameForm(fixed.code)));
}

Account FixedAccounts::getOrCreateAccount(sql::Executor& executor,
                                          const FixedAccount& fixed,
                                          const QString& tenantId,
                                          const QDateTime& now) const
{
    // This must come before the lookup below, which returns the stored account without looking at
    // its type.
    requireFixedAccounts(executor, {&fixed}, tenantId);
    if (const std::optional<Account> stored = storedFixedAccount(executor, fixed, tenantId))
        return *stored;
    const AccountType type = fixedAccountType(executor, fixed);
    const NewAccount account {
        .tenantId = tenantId,
        .accountTypeId = type.id,
        .code = fixed.code,
        .nameEn = fixed.nameEn,
        .nameAr = fixed.nameAr,
        .description = std::nullopt,
    };
    return _accounts.createAccount(executor, account, now);
}

} // namespace ledrovo
