/*
 * Test code reaches the database through repositories made on the spot, and each helper waits for
 * its task, so the rows are stored by the time it returns. A test calls seedChart first: it fills
 * the book whose journal addEntry writes to, and the account members whose ids the tests pass
 * around. Until then those members hold default values. Further accounts and entries can then be
 * added at any point, also while a notifier is already watching the same database.
 */
#pragma once

// A seeded book (cash 1100 and sales 4100) with a few more accounts of the other types, through the
// repositories, for the chart of accounts, the account page and the account forms.

#include "data/database/AppDatabase.h"
#include "data/repositories/AccountRepository.h"
#include "data/repositories/TransactionRepository.h"
#include "gui/ui/SnackBarMessenger.h"
#include "support/ScreenFixture.h"
#include "support/WaitForTask.h"

#include <QCoreApplication>

namespace ledrovo::testing
{

class AccountsFixture : public testsupport::ScreenFixture
{
protected:
    // Scans the stored account types for the code. An unknown code marks the test as failed but
    // does not stop it: the caller goes on with id 0.
    qint64 typeId(const QString& code)
    {
        AccountRepository accounts(*database());
        for (const AccountType& type : testsupport::waitForTask(accounts.getAccountTypes())) {
            if (type.code == code)
                return type.id;
        }
        ADD_FAILURE() << "no account type " << code.toStdString();
        return 0;
    }

    // The Arabic name has no default, so a caller without one has to pass std::nullopt openly. The
    // type is given by code and resolved to its id here.
    Account addAccount(const QString& typeCode,
                       const QString& code,
                       const QString& nameEn,
                       std::optional<QString> nameAr,
                       std::optional<QString> description = std::nullopt)
    {
        AccountRepository accounts(*database());
        return testsupport::waitForTask(accounts.createAccount(NewAccount {.tenantId = tenantId(),
                                                                           .accountTypeId = typeId(typeCode),
                                                                           .code = code,
                                                                           .nameEn = nameEn,
                                                                           .nameAr = std::move(nameAr),
                                                                           .description = std::move(description)}));
    }

    // A posted entry moving `amount` from the credited account to the debited one; a draft when not posted.
    void addEntry(const QString& debitedId, const QString& creditedId, double amount, bool isPosted = true)
    {
        TransactionRepository transactions(*database());
        // Both lines carry the same amount on opposite sides, so the entry balances:
        // addEntry(rent.id, bank.id, 250.0) debits rent 250 and credits bank 250.
        const NewTransaction entry {.tenantId = tenantId(),
                                    .journalId = _book.journalId,
                                    .transactionDate = now(),
                                    .description = QStringLiteral("قيد تجربة"),
                                    .reference = std::nullopt,
                                    .lines = {TransactionLineInput {debitedId, amount, 0.0, std::nullopt},
                                              TransactionLineInput {creditedId, 0.0, amount, std::nullopt}}};
        const TransactionWithLines created = testsupport::waitForTask(transactions.createTransaction(entry));
        // Posting is a second step that needs the id given by the first, so the entry exists
        // unposted for a moment even when isPosted is true.
        if (isPosted)
            testsupport::waitForTask(transactions.postTransaction(created.transaction.id));
    }

    // Cash 1100 and sales 4100 from the seeder, bank 1200 (no Arabic name), loans 2100, capital 3100 and
    // rent 5100.
    void seedChart(int entries = 0)
    {
        // The book is kept because addEntry takes its journal id from it.
        _book = seed({.entries = entries});
        bank = addAccount(QStringLiteral("asset"), QStringLiteral("1200"), QStringLiteral("Bank"), std::nullopt);
        loans = addAccount(
            QStringLiteral("liability"), QStringLiteral("2100"), QStringLiteral("Loans"), QStringLiteral("القروض"));
        capital = addAccount(
            QStringLiteral("equity"), QStringLiteral("3100"), QStringLiteral("Capital"), QStringLiteral("رأس المال"));
        // Of the accounts added here, rent alone has a description.
        rent = addAccount(QStringLiteral("expense"),
                          QStringLiteral("5100"),
                          QStringLiteral("Rent Expense"),
                          QStringLiteral("مصروف الإيجار"),
                          QStringLiteral("إيجار المكتب"));
    }

    const testsupport::SeededBook& book() const { return _book; }

    // Reads the accounts table directly with the tenant as the one condition, so an account counts
    // whatever its other fields hold.
    QList<Account> storedAccounts()
    {
        return testsupport::waitForTask(
            database()->get(sql::select(database()->accounts()).where(QStringLiteral("tenant_id = ?"), tenantId())));
    }

    // Copies taken when seedChart created the accounts; later writes to the rows do not reach
    // them.
    Account bank;
    Account loans;
    Account capital;
    Account rent;

private:
    testsupport::SeededBook _book;
};

} // namespace ledrovo::testing
