// A local account that gives way to the server's account with the same code: everything that named it names the
// server's id, its queued create goes, and nothing of another account or tenant moves.

#include "data/repositories/AccountAdoption.h"

#include "RepositoryBook.h"
#include "data/repositories/ContactRepository.h"

#include <gtest/gtest.h>

namespace ledrovo::testing
{
namespace
{

const QString tenant = QStringLiteral("tenant-1");
// Before the replacement this id occurs in no row and no queued record, so wherever the test finds
// it later, the replacement put it there.
const QString serverId = QStringLiteral("server-cash");

class AccountAdoptionTest : public ::testing::Test
{
protected:
    // Shares the code 1100 with the local account but has its own id, an Arabic name and version
    // 3, so the checks can tell whose values were kept. The type id is looked up by name in the
    // same book, because the row must refer to a type stored there.
    AccountsCompanion serverCash()
    {
        return AccountsCompanion {
            .id = serverId,
            .tenantId = tenant,
            .accountTypeId = book.typeId(QStringLiteral("asset")),
            .parentId = std::optional<QString>(),
            .code = QStringLiteral("1100"),
            .nameEn = QStringLiteral("Cash"),
            .nameAr = std::optional<QString>(QStringLiteral("الصندوق")),
            .createdAt = RepositoryBook::now(),
            .updatedAt = RepositoryBook::now(),
            .version = qint64(3),
            .serverVersion = qint64(3),
            .isSynced = true,
        };
    }

    // Writes past the repositories, so nothing is queued for sync: the test relies on this when it
    // lists the queue. The callback holds its own copy of the statement, and the call returns once
    // the transaction is over.
    void execute(const QString& sql)
    {
        RepositoryBook::wait(book.database().transaction([sql](sql::Executor& executor) { executor.execute(sql); }));
    }

    // Lives as long as the fixture, and so outlasts the ContactRepository that the test builds on
    // its database.
    RepositoryBook book;
};

// Points a parent link, an entry line, a contact and queued records at the local account, replaces
// the account, and then looks at those places one after the other.
TEST_F(AccountAdoptionTest, everythingThatNamedTheLocalAccountNamesTheServersAndItsCreateGoes)
{
    const Account cash
        = book.addAccount(tenant, QStringLiteral("1100"), QStringLiteral("asset"), QStringLiteral("Cash"));
    // The other side of the entry. Its row, its line and its queued create must keep their id,
    // which shows that the replacement touches one account only.
    const Account sales
        = book.addAccount(tenant, QStringLiteral("4000"), QStringLiteral("revenue"), QStringLiteral("Sales"));
    const Account till
        = book.addAccount(tenant, QStringLiteral("1101"), QStringLiteral("asset"), QStringLiteral("Till"));
    // Makes the cash account the parent of the till. No update of the till may show up in the
    // queue afterwards.
    execute(QStringLiteral("UPDATE accounts SET parent_id = '%1' WHERE id = '%2'").arg(cash.id, till.id));
    // Queues an update behind the account's create. The two must fare differently: the create is
    // dropped, while the update is kept and readdressed to the server's id.
    RepositoryBook::wait(book.accounts().updateAccount(AccountUpdate {.accountId = cash.id,
                                                                      .tenantId = tenant,
                                                                      .code = QStringLiteral("1100"),
                                                                      .nameEn = QStringLiteral("Cash box")}));
    book.addEntry(tenant, RepositoryBook::at(2026, 3, 1), cash.id, sales.id, 75.0, false);
    ContactRepository contacts(book.database());
    const Contact contact = RepositoryBook::wait(contacts.createContact(
        NewContact {.tenantId = tenant, .contactType = QStringLiteral("customer"), .name = QStringLiteral("Amna")}));
    execute(
        QStringLiteral("UPDATE contacts SET receivable_account_id = '%1' WHERE id = '%2'").arg(cash.id, contact.id));
    // Asks about the copy returned when the account was added, which does not know of the later
    // rename.
    EXPECT_TRUE(AccountAdoption::canGiveWay(cash));

    const AccountsCompanion server = serverCash();
    // The row, the references to it and the queue change within one transaction, so a failure
    // halfway leaves no reference to an account that is gone.
    RepositoryBook::wait(book.database().transaction([server, localId = cash.id](sql::Executor& executor) {
        AccountAdoption::replaceLocalAccount(executor, localId, server);
    }));

    // Reads the first column by whatever name the database gives it, so the queries need no alias.
    // COUNT(*) yields a row even when nothing matches, so first() has something to return.
    const auto count = [this](const QString& sql) {
        const QList<sql::SqlRow> rows = RepositoryBook::wait(book.database().customSelect(sql));
        return rows.first().read<qint64>(rows.first().columnNames().first());
    };
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM accounts WHERE id = '%1'").arg(cash.id)), 0);
    const std::optional<Account> stored = RepositoryBook::wait(book.accounts().getAccountById(serverId));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->nameAr, std::optional<QString>(QStringLiteral("الصندوق")));
    EXPECT_TRUE(stored->isSynced);
    EXPECT_EQ(stored->serverVersion, 3);
    // The entry had one line on each account. One line here and one on the sales account below
    // mean that the first moved and the second stayed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM transaction_lines WHERE account_id = '%1'").arg(serverId)), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM transaction_lines WHERE account_id = '%1'").arg(sales.id)), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM accounts WHERE parent_id = '%1'").arg(serverId)), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE receivable_account_id = '%1'").arg(serverId)),
              1);

    // The account's create is gone, its update goes to the server's id, the entry's lines name it; nothing in
    // the queue names the old id any more, and the other records are as they were.
    QStringList accountRecords;
    // The id is looked for in the record's own field and in its payload, because the two are
    // stored separately: changing only one would still send the old id to the server.
    for (const PendingSync& record : book.pendingSyncs()) {
        EXPECT_FALSE(record.entityId == cash.id || record.payload.contains(cash.id)) << record.payload.toStdString();
        if (record.entityType == QLatin1String("account"))
            accountRecords.append(record.operation + QLatin1Char(' ') + record.entityId);
        if (record.entityType == QLatin1String("transaction")) {
            EXPECT_TRUE(record.payload.contains(serverId) && record.payload.contains(sales.id));
        }
    }
    // Listed in queue order. The create of the cash account stood first and is gone, the creates
    // of sales and till keep their places, and the rename now names the server's account.
    EXPECT_EQ(accountRecords,
              QStringList({QStringLiteral("create ") + sales.id,
                           QStringLiteral("create ") + till.id,
                           QStringLiteral("update ") + serverId}));
}

} // namespace
} // namespace ledrovo::testing
