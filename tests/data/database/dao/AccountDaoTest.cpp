/*
 * Checks the account data access object against a temporary database of its own for each test:
 * searching, updating, sync marking, code uniqueness, the watched list and the account types. The
 * fixtures own a LedgerBook, rows go in through addAccount, and wait runs each task to its end, so
 * a read that follows sees the finished write. Results are compared as whole rows or as ordered
 * lists of codes, so a wrong order fails as surely as a wrong row. The watch test polls instead,
 * because its callback runs on later deliveries.
 */
#include "data/database/dao/AccountDao.h"

#include "LedgerBook.h"

#include <gtest/gtest.h>

using namespace ledrovo;
using namespace ledrovo::testing;

namespace
{

const QString tenant = QStringLiteral("tenant-a");
const QString otherTenant = QStringLiteral("tenant-b");

// One search and the codes it must return, in order. The name becomes part of the test's name, so
// it may hold only letters, digits and underscores.
struct SearchCase
{
    const char* name;
    const char* query;
    QStringList codes;
};

class SearchAccounts : public ::testing::TestWithParam<SearchCase>
{
protected:
    // The rows are chosen so that "cash" meets each rule once: 1000 matches by name, CASH-2 only
    // by its code, 1150 belongs to the other tenant, and 1900 is deleted.
    void SetUp() override
    {
        book.addAccount(tenant, QStringLiteral("1000"), AccountKind::Asset, QStringLiteral("Petty Cash"));
        book.addAccount(
            tenant, QStringLiteral("1100"), AccountKind::Asset, QStringLiteral("Bank"), QStringLiteral("البنك"));
        book.addAccount(tenant, QStringLiteral("1200"), AccountKind::Asset, QStringLiteral("Receivables"));
        book.addAccount(tenant, QStringLiteral("CASH-2"), AccountKind::Asset, QStringLiteral("Till"));
        book.addAccount(tenant,
                        QStringLiteral("3300"),
                        AccountKind::Equity,
                        QStringLiteral("Capital"),
                        QStringLiteral("رأس المال"));
        book.addAccount(otherTenant, QStringLiteral("1150"), AccountKind::Asset, QStringLiteral("Cash"));
        const QString deleted
            = book.addAccount(tenant, QStringLiteral("1900"), AccountKind::Asset, QStringLiteral("Old cash"));
        // Deletion is a timestamp on a row that stays in the table, so the search itself has to
        // leave 1900 out.
        book.wait(book.database().update(book.database().accounts(),
                                         AccountsCompanion {.deletedAt = LedgerBook::now()},
                                         sql::where(QStringLiteral("id = ?"), deleted)));
    }

    LedgerBook book;
};

TEST_P(SearchAccounts, matchesNamesAndCodesOfTheTenantsLiveAccounts)
{
    const SearchCase& testCase = GetParam();
    QStringList codes;
    // The query is decoded as UTF-8 because one case is Arabic text.
    for (const Account& account :
         book.wait(book.accountDao().searchAccounts(tenant, QString::fromUtf8(testCase.query))))
        codes << account.code;
    EXPECT_EQ(codes, testCase.codes);
}

// The wildcard cases work because a match may sit anywhere in the code: "1_0" finds "100" in 1000,
// "110" in 1100 and "120" in 1200, while 3300 has no 1. Codes sort as text, which puts CASH-2
// after the digits.
INSTANTIATE_TEST_SUITE_P(
    Queries,
    SearchAccounts,
    ::testing::Values(SearchCase {"emptyMatchesAll", "", {"1000", "1100", "1200", "3300", "CASH-2"}},
                      SearchCase {"englishNameAnyCase", "cash", {"1000", "CASH-2"}},
                      SearchCase {"upperCaseQuery", "BANK", {"1100"}},
                      SearchCase {"arabicName", "المال", {"3300"}},
                      SearchCase {"underscoreIsAnyOneCharacter", "1_0", {"1000", "1100", "1200"}},
                      SearchCase {"percentIsAnyRun", "1%0", {"1000", "1100", "1200"}},
                      SearchCase {"quoteIsPlainText", "' OR 1=1 --", {}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

class AccountDaoTest : public ::testing::Test
{
protected:
    std::optional<Account> account(const QString& id) { return book.wait(book.accountDao().getAccountById(id)); }

    LedgerBook book;
};

TEST_F(AccountDaoTest, updateReplacesEveryColumnOfTheStoredRow)
{
    const QString id = book.addAccount(tenant, QStringLiteral("1110"), AccountKind::Asset, QStringLiteral("Cash"));
    Account changed = *account(id);
    changed.code = QStringLiteral("1111");
    changed.nameAr = QStringLiteral("الصندوق");
    changed.description = std::nullopt;
    changed.isActive = false;
    changed.updatedAt = LedgerBook::now().addDays(1);

    book.wait(book.accountDao().updateAccount(changed));

    // Comparing the whole row also catches a column that the update left at its old value.
    EXPECT_EQ(*account(id), changed);
}

TEST_F(AccountDaoTest, updatingAnAccountThatIsNotStoredChangesNothing)
{
    const QString id = book.addAccount(tenant, QStringLiteral("1110"), AccountKind::Asset);
    Account stranger = *account(id);
    stranger.id = QStringLiteral("not-stored");
    stranger.code = QStringLiteral("9999");

    // A missing id is not an error here: wait would throw whatever the task threw and fail the
    // test.
    book.wait(book.accountDao().updateAccount(stranger));

    EXPECT_EQ(book.countRows(QStringLiteral("accounts")), 1);
    EXPECT_EQ(account(id)->code, QStringLiteral("1110"));
    EXPECT_FALSE(account(QStringLiteral("not-stored")).has_value());
}

TEST_F(AccountDaoTest, markAsSyncedChangesOnlyTheSyncColumns)
{
    const QString id = book.addAccount(tenant, QStringLiteral("1110"), AccountKind::Asset);
    // Copied before the call, so any other column that markAsSynced touched, such as updatedAt,
    // would break the comparison.
    Account expected = *account(id);

    book.wait(book.accountDao().markAsSynced(id, 42));

    expected.serverVersion = 42;
    expected.isSynced = true;
    EXPECT_EQ(*account(id), expected);
}

TEST_F(AccountDaoTest, aSecondCodeInTheSameTenantIsRefusedByTheDatabase)
{
    book.addAccount(tenant, QStringLiteral("1110"), AccountKind::Asset);
    book.addAccount(otherTenant, QStringLiteral("1110"), AccountKind::Asset);
    // The kind differs from the first row's, which shows that tenant and code alone decide the
    // clash.
    EXPECT_THROW(book.addAccount(tenant, QStringLiteral("1110"), AccountKind::Liability), sql::SqlException);
    EXPECT_EQ(book.countRows(QStringLiteral("accounts")), 2);
}

TEST_F(AccountDaoTest, watchedAccountsAreTheTenantsLiveOnesByCodeAndFollowWrites)
{
    book.addAccount(tenant, QStringLiteral("200"), AccountKind::Liability);
    book.addAccount(tenant, QStringLiteral("1000"), AccountKind::Asset);
    book.addAccount(otherTenant, QStringLiteral("1500"), AccountKind::Asset);

    QObject context;
    QList<QStringList> results;
    book.accountDao().watchAccountsByTenant(tenant, &context, [&](const QList<Account>& accounts) {
        QStringList codes;
        for (const Account& row : accounts)
            codes << row.code;
        results << codes;
    });
    // Waiting for the first delivery before writing again ties the second one to that write. The
    // assertion also keeps last() from running on an empty list.
    ASSERT_TRUE(testsupport::waitUntil([&] { return results.size() == 1; }));
    EXPECT_EQ(results.last(), QStringList({QStringLiteral("1000"), QStringLiteral("200")}));

    book.addAccount(tenant, QStringLiteral("110"), AccountKind::Asset);
    ASSERT_TRUE(testsupport::waitUntil([&] { return results.size() == 2; }));
    // Text order again: "1000" comes before "110" because 0 is less than 1 at the third character,
    // and the number 200 comes last.
    EXPECT_EQ(results.last(), QStringList({QStringLiteral("1000"), QStringLiteral("110"), QStringLiteral("200")}));
}

TEST_F(AccountDaoTest, accountTypesComeInDisplayOrder)
{
    QStringList codes;
    for (const AccountType& type : book.wait(book.accountDao().getAllAccountTypes()))
        codes << type.code;
    // This is the order of the ids 1 to 5 in AccountKind.
    EXPECT_EQ(codes,
              QStringList({QStringLiteral("asset"),
                           QStringLiteral("liability"),
                           QStringLiteral("equity"),
                           QStringLiteral("revenue"),
                           QStringLiteral("expense")}));
}

} // namespace
