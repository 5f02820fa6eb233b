/*
 * Exercises the plain functions behind the account screens, with no database, container or widget.
 * A small fixed chart feeds the filter, the counts and the display name. Drafts, as typed into a
 * form, are checked for empty fields and turned into the arguments of a create or an update. The
 * check counts blank text as empty and the conversions trim, so both sides agree on what an empty
 * field is.
 */
#include "providers/accounts/AccountScreenState.h"

#include <gtest/gtest.h>

namespace ledrovo::testing
{
namespace
{

// Sets just the id and the code: the filter is given a type code, while accounts hold the type id,
// and these rows link the two.
AccountType type(qint64 id, const char* code)
{
    AccountType row;
    row.id = id;
    row.code = QString::fromUtf8(code);
    return row;
}

// The id is derived from the code, as in "id-1100", so codes must be unique in the chart. A
// missing Arabic name stays unset instead of becoming an empty text.
Account account(const char* code, const char* nameEn, std::optional<const char*> nameAr, qint64 typeId)
{
    Account row;
    row.id = QStringLiteral("id-") + QString::fromUtf8(code);
    row.code = QString::fromUtf8(code);
    row.nameEn = QString::fromUtf8(nameEn);
    if (nameAr)
        row.nameAr = QString::fromUtf8(*nameAr);
    row.accountTypeId = typeId;
    return row;
}

// The ids must match the type ids in the chart below. Id 3 is left out and serves as the type
// without accounts in the counts.
const QList<AccountType> chartTypes {type(1, "asset"), type(2, "liability"), type(4, "revenue"), type(5, "expense")};
const QList<Account> stateChart {
    account("1100", "Cash", "النقدية", 1),
    account("1200", "Bank", std::nullopt, 1),
    account("2100", "Loans", "القروض", 2),
    account("4100", "Sales", "المبيعات", 4),
    account("4200", "Service Revenue", "إيرادات الخدمات", 4),
    account("5100", "Rent Expense", "مصروف الإيجار", 5),
};

struct FilterCase
{
    const char* name;
    const char* searchText;
    // nullopt lets every type through.
    std::optional<const char*> typeCode;
    QStringList codes;
};

class AccountFilter : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(AccountFilter, keepsTheAccountsOfTheTypeThatContainTheText)
{
    const FilterCase& c = GetParam();
    const std::optional<QString> typeCode
        = c.typeCode ? std::optional<QString>(QString::fromUtf8(*c.typeCode)) : std::nullopt;
    QStringList codes;
    // Codes are collected in the order returned, so the filter must also keep the order of the
    // chart.
    for (const Account& kept : filterAccounts(stateChart, chartTypes, QString::fromUtf8(c.searchText), typeCode))
        codes.append(kept.code);
    EXPECT_EQ(codes, c.codes);
}

// The text may stand anywhere in the code or in either name: "20" is found in 1200 and 4200, but
// not in 2100. Case matters, so "cash" misses "Cash". Type and text must both hold: "Sales" is a
// revenue account and gives nothing under expense. A type code that is not in the list gives no
// accounts, rather than dropping the condition.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    AccountFilter,
    ::testing::Values(FilterCase {"everything", "", std::nullopt, {"1100", "1200", "2100", "4100", "4200", "5100"}},
                      FilterCase {"byType", "", "revenue", {"4100", "4200"}},
                      FilterCase {"byCodePrefix", "41", std::nullopt, {"4100"}},
                      FilterCase {"byCodeInside", "20", std::nullopt, {"1200", "4200"}},
                      FilterCase {"byArabicName", "الإيجار", std::nullopt, {"5100"}},
                      FilterCase {"byEnglishName", "Revenue", std::nullopt, {"4200"}},
                      FilterCase {"englishWithoutArabicName", "Bank", std::nullopt, {"1200"}},
                      FilterCase {"caseHeeded", "cash", std::nullopt, {}},
                      FilterCase {"typeAndText", "المبيعات", "revenue", {"4100"}},
                      FilterCase {"textOfAnotherType", "Sales", "expense", {}},
                      FilterCase {"typeWithoutAccounts", "", "liability", {"2100"}},
                      FilterCase {"unknownType", "", "equity", {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(AccountCounts, countsEachTypeInOnePass)
{
    const QHash<qint64, int> counts = countAccountsByType(stateChart);
    EXPECT_EQ(counts.value(1), 2);
    EXPECT_EQ(counts.value(4), 2);
    // QHash::value gives 0 for a key that is not there, so a type without accounts needs no entry.
    EXPECT_EQ(counts.value(3), 0);
}

TEST(AccountDisplayName, fallsBackToTheEnglishName)
{
    // The Arabic name comes first when there is one; Bank, the second row, has none.
    EXPECT_EQ(accountDisplayName(stateChart.at(0)), QStringLiteral("النقدية"));
    EXPECT_EQ(accountDisplayName(stateChart.at(1)), QStringLiteral("Bank"));
}

struct DraftCase
{
    const char* name;
    AccountDraft draft;
    // False stands for the edit form, where a missing type is not an error.
    bool checksType;
    // The fields that must carry an error; those not named must carry none.
    std::vector<const char*> refused;
};

class AccountDraftCheck : public ::testing::TestWithParam<DraftCase>
{
};

TEST_P(AccountDraftCheck, refusesEmptyFieldsOnly)
{
    const DraftCase& c = GetParam();
    const AccountDraftErrors errors = checkAccountDraft(c.draft, c.checksType);
    // Compares the texts: two const char pointers set side by side with == would compare
    // addresses.
    const auto isRefused = [&c](const char* field) {
        return std::find_if(c.refused.cbegin(),
                            c.refused.cend(),
                            [field](const char* name) { return std::string(name) == field; })
            != c.refused.cend();
    };
    // All four fields are checked in each case, so an error on the wrong field fails as well.
    // hasErrors must agree with them.
    EXPECT_EQ(errors.accountType.has_value(), isRefused("type"));
    EXPECT_EQ(errors.code.has_value(), isRefused("code"));
    EXPECT_EQ(errors.nameAr.has_value(), isRefused("nameAr"));
    EXPECT_EQ(errors.nameEn.has_value(), isRefused("nameEn"));
    EXPECT_EQ(errors.hasErrors(), !c.refused.empty());
}

// Passes every check as it stands; its description is empty, which is not refused.
const AccountDraft complete {1, QStringLiteral("1010"), QStringLiteral("النقدية"), QStringLiteral("Cash"), {}};

// Works on a copy, so the shared draft stays complete for the other cases. The member pointer
// names the one field to change.
AccountDraft with(AccountDraft draft, QString AccountDraft::*field, const char* text)
{
    draft.*field = QString::fromUtf8(text);
    return draft;
}

AccountDraft withoutType()
{
    AccountDraft draft = complete;
    draft.accountTypeId.reset();
    return draft;
}

// Spaces and tabs alone count as empty. The last case shows that the check does not stop at the
// first error: an empty draft reports four at once.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    AccountDraftCheck,
    ::testing::Values(DraftCase {"complete", complete, true, {}},
                      DraftCase {"noType", withoutType(), true, {"type"}},
                      DraftCase {"noTypeOnTheEditForm", withoutType(), false, {}},
                      DraftCase {"emptyCode", with(complete, &AccountDraft::code, ""), true, {"code"}},
                      DraftCase {"blankCode", with(complete, &AccountDraft::code, "   "), true, {"code"}},
                      DraftCase {"emptyArabicName", with(complete, &AccountDraft::nameAr, ""), false, {"nameAr"}},
                      DraftCase {"blankEnglishName", with(complete, &AccountDraft::nameEn, " \t"), true, {"nameEn"}},
                      DraftCase {"everythingEmpty", AccountDraft {}, true, {"type", "code", "nameAr", "nameEn"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(AccountDraftArguments, trimTextsAndDropAnEmptyDescription)
{
    // Spaces stand before, after or on both sides of the texts, and the description is nothing but
    // spaces.
    const AccountDraft typed {
        3, QStringLiteral(" 1010 "), QStringLiteral(" النقدية"), QStringLiteral("Cash "), QStringLiteral("   ")};
    const NewAccount created = newAccountFromDraft(typed, QStringLiteral("tenant"));
    EXPECT_EQ(created.accountTypeId, 3);
    EXPECT_EQ(created.code, QStringLiteral("1010"));
    EXPECT_EQ(created.nameAr, QStringLiteral("النقدية"));
    EXPECT_EQ(created.nameEn, QStringLiteral("Cash"));
    // Trimmed to nothing, the description becomes absent instead of an empty text.
    EXPECT_EQ(created.description, std::nullopt);

    // The same draft with a real description: the outer spaces go, the one between the two words
    // stays.
    AccountDraft described = typed;
    described.description = QStringLiteral(" صندوق المحل ");
    const AccountUpdate update = accountUpdateFromDraft(described, QStringLiteral("id"), QStringLiteral("tenant"));
    EXPECT_EQ(update.description, QStringLiteral("صندوق المحل"));
    EXPECT_EQ(update.code, QStringLiteral("1010"));
}

} // namespace
} // namespace ledrovo::testing
