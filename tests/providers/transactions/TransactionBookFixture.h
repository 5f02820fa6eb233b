/*
 * Gives a journal test a stored book: it writes a cash and a sales account for the fixture's
 * tenant, hands out repositories over the base fixture's database and reads back what was saved
 * there. A test calls createAccounts() first, because the lines of an entry need account ids. The
 * helpers block until their task is done, so a write is finished before the next line of the test
 * runs.
 */
#pragma once

// A book for the journal: two accounts and, unless a test wants a save to create it, no journal; and the entries it
// stores. The entry form's notifier is tested over it here, the journal screens over tests/presentation's
// TransactionScreenFixture.

#include "data/database/AppDatabase.h"
#include "data/repositories/AccountRepository.h"
#include "data/repositories/TransactionRepository.h"
#include "support/ScreenFixture.h"
#include "support/WaitForTask.h"

namespace ledrovo::testing
{

class TransactionBookFixture : public testsupport::ScreenFixture
{
protected:
    struct Accounts
    {
        QString cashId;
        QString salesId;
    };

    Accounts createAccounts()
    {
        AccountRepository accounts(*database());
        const QList<AccountType> types = testsupport::waitForTask(accounts.getAccountTypes());
        // Type ids come from the database, so they are looked up by code; a code that is not found
        // gives 0.
        auto typeId = [&types](const QString& name) {
            for (const AccountType& type : types)
                if (type.code == name)
                    return type.id;
            return qint64 {0};
        };
        const NewAccount cash {.tenantId = tenantId(),
                               .accountTypeId = typeId(QStringLiteral("asset")),
                               .code = QStringLiteral("1100"),
                               .nameEn = QStringLiteral("Cash"),
                               .nameAr = QStringLiteral("النقدية")};
        const NewAccount sales {.tenantId = tenantId(),
                                .accountTypeId = typeId(QStringLiteral("revenue")),
                                .code = QStringLiteral("4100"),
                                .nameEn = QStringLiteral("Sales"),
                                .nameAr = QStringLiteral("المبيعات")};
        // A braced list is evaluated left to right, so cash is stored before sales.
        return {testsupport::waitForTask(accounts.createAccount(cash)).id,
                testsupport::waitForTask(accounts.createAccount(sales)).id};
    }

    TransactionRepository transactions() { return TransactionRepository(*database()); }

    QList<TransactionWithLines> storedEntries()
    {
        // The range is wide enough to take in an entry whose date the test never sets.
        TransactionRepository repository = transactions();
        return testsupport::waitForTask(repository.getTransactionsByDateRange(
            tenantId(), QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2100, 1, 1), QTime(0, 0))));
    }

    void runSql(const QString& statement) { testsupport::waitForTask(database()->customStatement(statement)); }
};

} // namespace ledrovo::testing
