/*
 * Creates, updates, reads, searches and watches accounts through the repository of a
 * RepositoryBook. The write tests look at two places, the stored row and the queue of pending
 * syncs, because an accepted change must reach both and a refused one neither. They start from the
 * account that createCash makes for tenantA, then change it, repeat it, or ask for it as tenantB.
 * Calls are waited for before their results are checked; the watcher reports later, so its test
 * polls for the lists.
 */
#include "RepositoryBook.h"
#include "platform/sql/SqlError.h"

#include <gtest/gtest.h>

namespace ledrovo::testing
{
namespace
{

class AccountRepositoryTest : public ::testing::Test
{
protected:
    // Uses the same tenant and code on each call, so a second call in one test runs into the
    // unique code. Pass std::nullopt for an account without a description.
    Account createCash(const std::optional<QString>& description = QStringLiteral("Main till"))
    {
        return RepositoryBook::wait(book.accounts().createAccount(NewAccount {
            .tenantId = tenantA,
            .accountTypeId = book.typeId(QStringLiteral("asset")),
            .code = QStringLiteral("1110"),
            .nameEn = QStringLiteral("Cash"),
            .nameAr = QStringLiteral("الصندوق"),
            .description = description,
        }));
    }

    RepositoryBook book;
};

TEST_F(AccountRepositoryTest, createsAnActiveTopLevelAccountAndQueuesIt)
{
    const Account account = createCash();

    EXPECT_TRUE(account.isActive);
    EXPECT_FALSE(account.parentId.has_value());
    // An account without a parent is at level 0.
    EXPECT_EQ(account.level, 0);
    EXPECT_FALSE(account.isSynced);
    EXPECT_EQ(account.version, 1);
    // Times are stored in whole seconds. Taking the expected time through seconds and back drops
    // its milliseconds, without which the comparison could fail.
    EXPECT_EQ(account.createdAt, QDateTime::fromSecsSinceEpoch(RepositoryBook::now().toSecsSinceEpoch()));

    const QList<PendingSync> queued = book.pendingSyncs();
    ASSERT_EQ(queued.size(), 1);
    EXPECT_EQ(queued.at(0).entityType, QStringLiteral("account"));
    EXPECT_EQ(queued.at(0).entityId, account.id);
    EXPECT_EQ(queued.at(0).operation, QStringLiteral("create"));
    // The tenant is named by the request, and joins the body with the rest of the row as it is sent.
    EXPECT_EQ(RepositoryBook::payloadJson(queued.at(0).payload),
              RepositoryBook::payloadJson(
                  QStringLiteral("{\"id\":\"%1\",\"account_type_id\":1,\"code\":\"1110\","
                                 "\"name\":\"Cash\",\"name_ar\":\"الصندوق\",\"description\":\"Main till\","
                                 "\"parent_id\":null,\"is_active\":true}")
                      .arg(account.id)));
}

// The refusal comes from the database as an SqlException. The row and its queued record must stand
// or fall together, or the server would be told to create an account that does not exist here.
TEST_F(AccountRepositoryTest, refusesADuplicateCodeOfTheSameTenantAndQueuesNothing)
{
    createCash();

    EXPECT_THROW(createCash(), sql::SqlException);
    EXPECT_EQ(book.countRows(QStringLiteral("accounts")), 1);
    // The one record left belongs to the first create.
    EXPECT_EQ(book.pendingSyncs().size(), 1);

    // Codes are unique per tenant only.
    book.addAccount(tenantB, QStringLiteral("1110"), QStringLiteral("asset"), QStringLiteral("Cash"));
    EXPECT_EQ(book.countRows(QStringLiteral("accounts")), 2);
}

// Leaving out a value means different things for the two optional texts: a missing nameAr clears
// the stored name, while a missing description keeps the stored one.
TEST_F(AccountRepositoryTest, updateKeepsTheStoredDescriptionAndSyncStateAndQueuesWhatChanged)
{
    const Account created = createCash();
    // Gives the row a synced state and server version 7, so that the test can see the update leave
    // both alone. The queued create stays where it is, which is why two records are expected
    // further down.
    RepositoryBook::wait(AccountDao(book.database()).markAsSynced(created.id, 7));
    // Moves the clock by exactly one day, so updatedAt must advance by that day while createdAt
    // stays.
    book.clock().setTime(RepositoryBook::now().addDays(1));

    const Account updated = RepositoryBook::wait(book.accounts().updateAccount(AccountUpdate {
        .accountId = created.id,
        .tenantId = tenantA,
        .code = QStringLiteral("1111"),
        .nameEn = QStringLiteral("Petty cash"),
        .nameAr = std::nullopt,
        .description = std::nullopt,
    }));

    EXPECT_EQ(updated.code, QStringLiteral("1111"));
    EXPECT_EQ(updated.nameEn, QStringLiteral("Petty cash"));
    EXPECT_FALSE(updated.nameAr.has_value());
    EXPECT_EQ(updated.description, QStringLiteral("Main till"));
    // Stays true although a change is now waiting: the queued record, and not this flag, tells
    // that there is something to send.
    EXPECT_TRUE(updated.isSynced);
    EXPECT_EQ(updated.serverVersion, 7);
    EXPECT_EQ(updated.createdAt, created.createdAt);
    EXPECT_EQ(updated.updatedAt, created.updatedAt.addDays(1));
    // The returned account must be equal to the row as read back, field by field.
    EXPECT_EQ(*RepositoryBook::wait(book.accounts().getAccountById(created.id)), updated);

    const QList<PendingSync> queued = book.pendingSyncs();
    ASSERT_EQ(queued.size(), 2);
    // Index 0 still holds the create, so the update is at 1. Its payload sends name_ar as null,
    // because the name was cleared, and leaves out the description, because it was kept.
    EXPECT_EQ(queued.at(1).operation, QStringLiteral("update"));
    EXPECT_EQ(queued.at(1).entityId, created.id);
    EXPECT_EQ(RepositoryBook::payloadJson(queued.at(1).payload),
              RepositoryBook::payloadJson(
                  QStringLiteral("{\"id\":\"%1\",\"code\":\"1111\",\"name\":\"Petty cash\",\"name_ar\":null}")
                      .arg(created.id)));
}

// A foreign account and an unknown one are refused with the same message, so the answer does not
// reveal that another tenant has an account with that id.
TEST_F(AccountRepositoryTest, updateOfAnUnknownOrForeignAccountChangesAndQueuesNothing)
{
    const Account created = createCash();
    // Returns the text of the exception, so that one assertion covers both that the update was
    // refused and why.
    const auto updateAs = [&](const QString& accountId, const QString& tenantId) {
        return thrownMessage([&] {
            RepositoryBook::wait(book.accounts().updateAccount(AccountUpdate {
                .accountId = accountId,
                .tenantId = tenantId,
                .code = QStringLiteral("9999"),
                .nameEn = QStringLiteral("Hijacked"),
            }));
        });
    };

    EXPECT_EQ(updateAs(created.id, tenantB), "Account not found or does not belong to tenant");
    EXPECT_EQ(updateAs(QStringLiteral("unknown"), tenantA), "Account not found or does not belong to tenant");
    // Compares the whole account, so even a changed updatedAt would be noticed.
    EXPECT_EQ(*RepositoryBook::wait(book.accounts().getAccountById(created.id)), created);
    EXPECT_EQ(book.pendingSyncs().size(), 1);
}

// Reading has three outcomes: the tenant's own account is returned, a foreign one throws, and an
// unknown id gives an empty result without an error. This differs from updateAccount, which throws
// for the unknown id too.
TEST_F(AccountRepositoryTest, readsAnAccountOnlyForItsOwnTenant)
{
    const Account created = createCash(std::nullopt);

    EXPECT_EQ(RepositoryBook::wait(book.accounts().getAccountById(created.id, tenantA)), created);
    EXPECT_EQ(thrownMessage([&] { RepositoryBook::wait(book.accounts().getAccountById(created.id, tenantB)); }),
              "Account not found or does not belong to tenant");
    EXPECT_FALSE(RepositoryBook::wait(book.accounts().getAccountById(QStringLiteral("unknown"), tenantA)).has_value());
}

TEST_F(AccountRepositoryTest, watchedAccountsFollowWrites)
{
    QObject context;
    QList<QList<Account>> emitted;
    book.accounts().watchAccounts(tenantA, &context, [&](const QList<Account>& accounts) { emitted.append(accounts); });
    // The first list arrives without a write and is empty. Waiting for it makes sure the watcher
    // is running before the account is created.
    ASSERT_TRUE(testsupport::waitUntil([&] { return emitted.size() == 1; }));
    EXPECT_TRUE(emitted.first().isEmpty());

    createCash();
    // Waits for the content of the latest list and not for a number of lists, so the test does not
    // depend on how often a single write is reported.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !emitted.last().isEmpty(); }));
    EXPECT_EQ(emitted.last().first().code, QStringLiteral("1110"));
    // The search finds "Cash" by "cash", so upper and lower case do not matter.
    EXPECT_EQ(RepositoryBook::wait(book.accounts().searchAccounts(tenantA, QStringLiteral("cash"))).size(), 1);
}

} // namespace
} // namespace ledrovo::testing
