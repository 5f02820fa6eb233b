/*
 * Checks the texts under which entry statuses, account type codes and balance sides are stored,
 * and the rule that turns debits and credits into a balance on an account's normal side. Two
 * table-driven suites run on plain values without a book. The last test opens a temporary book,
 * reads its seeded account types and passes their texts through the same parsers, which ties the
 * stored rows to the words tested above.
 */
#include "data/database/AppDatabase.h"
#include "data/database/LedgerSums.h"
#include "data/database/tables/AccountTypes.h"
#include "data/database/tables/Transactions.h"
#include "support/TemporaryBook.h"

#include <gtest/gtest.h>

namespace
{

using namespace ledrovo;

// Stored texts of the domain words, both ways.
struct StoredWordCase
{
    // Used as the test's name suffix, where GoogleTest takes only letters, digits and underscores,
    // so the empty text needs a name of its own.
    const char* name;
    const char* text;
    std::optional<EntryStatus> status;
    std::optional<AccountTypeCode> typeCode;
    std::optional<BalanceSide> side;
};

class StoredWord : public ::testing::TestWithParam<StoredWordCase>
{
};

TEST_P(StoredWord, readsBackAsTheWordItStoresAndRefusesOtherTexts)
{
    const StoredWordCase& word = GetParam();
    const QString text = QString::fromUtf8(word.text);
    // Each text goes to all three parsers, so "draft" must be read as a status and also be refused
    // as a type code and as a side. "Posted" must be refused by all of them, because matching is
    // case-sensitive.
    EXPECT_EQ(entryStatusFromText(text), word.status);
    EXPECT_EQ(accountTypeCodeFromText(text), word.typeCode);
    EXPECT_EQ(balanceSideFromText(text), word.side);
    // The way back is checked only for a word the row expects; dereferencing an empty optional
    // would be undefined.
    if (word.status) {
        EXPECT_EQ(entryStatusText(*word.status), text);
    }
    if (word.typeCode) {
        EXPECT_EQ(accountTypeCodeText(*word.typeCode), text);
    }
    if (word.side) {
        EXPECT_EQ(balanceSideText(*word.side), text);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         StoredWord,
                         ::testing::Values(StoredWordCase {"draft", "draft", EntryStatus::Draft, {}, {}},
                                           StoredWordCase {"posted", "posted", EntryStatus::Posted, {}, {}},
                                           StoredWordCase {"asset", "asset", {}, AccountTypeCode::Asset, {}},
                                           StoredWordCase {
                                               "liability", "liability", {}, AccountTypeCode::Liability, {}},
                                           StoredWordCase {"equity", "equity", {}, AccountTypeCode::Equity, {}},
                                           StoredWordCase {"revenue", "revenue", {}, AccountTypeCode::Revenue, {}},
                                           StoredWordCase {"expense", "expense", {}, AccountTypeCode::Expense, {}},
                                           StoredWordCase {"debit", "debit", {}, {}, BalanceSide::Debit},
                                           StoredWordCase {"credit", "credit", {}, {}, BalanceSide::Credit},
                                           StoredWordCase {"otherCase", "Posted", {}, {}, {}},
                                           StoredWordCase {"unknown", "void", {}, {}, {}},
                                           StoredWordCase {"empty", "", {}, {}, {}}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(DomainWordsTest, aMissingTypeHasNoNormalSide)
{
    EXPECT_EQ(balanceSideFromText(std::nullopt), std::nullopt);
}

// The normal-balance rule over debits of 100 and credits of 30.
struct NormalSideCase
{
    const char* name;
    std::optional<BalanceSide> side;
    double balance;
};

class NormalSide : public ::testing::TestWithParam<NormalSideCase>
{
};

TEST_P(NormalSide, givesTheBalanceOnTheAccountsNormalSide)
{
    // With 100 debited and 30 credited, the debit side gives 100 - 30 = 70 and the credit side 30
    // - 100 = -70. A missing side is counted like a credit one.
    EXPECT_DOUBLE_EQ(LedgerSums::balanceOnNormalSide(GetParam().side, LineSums {100.0, 30.0}), GetParam().balance);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         NormalSide,
                         ::testing::Values(NormalSideCase {"debitSide", BalanceSide::Debit, 70.0},
                                           NormalSideCase {"creditSide", BalanceSide::Credit, -70.0},
                                           NormalSideCase {"missingType", std::nullopt, -70.0}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(DomainWordsTest, aNewBookSeedsEveryAccountTypeWithItsNormalSide)
{
    testsupport::TemporaryBook book(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
    const QList<AccountType> types = book.wait(book.database().getAllAccountTypes());
    QMap<AccountTypeCode, BalanceSide> seeded;
    for (const AccountType& type : types) {
        const std::optional<AccountTypeCode> code = accountTypeCodeFromText(type.code);
        const std::optional<BalanceSide> side = balanceSideFromText(type.normalBalance);
        // Stops the test before an unreadable text is dereferenced below, and prints both raw
        // texts to show which row failed.
        ASSERT_TRUE(code && side) << type.code.toStdString() << " " << type.normalBalance.toStdString();
        seeded.insert(*code, *side);
    }
    const QMap<AccountTypeCode, BalanceSide> expected {{AccountTypeCode::Asset, BalanceSide::Debit},
                                                       {AccountTypeCode::Liability, BalanceSide::Credit},
                                                       {AccountTypeCode::Equity, BalanceSide::Credit},
                                                       {AccountTypeCode::Revenue, BalanceSide::Credit},
                                                       {AccountTypeCode::Expense, BalanceSide::Debit}};
    // Comparing whole maps fails on a missing or an additional type as well as on a wrong side.
    EXPECT_EQ(seeded, expected);
}

} // namespace
