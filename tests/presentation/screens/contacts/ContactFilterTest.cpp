/*
 * Checks ContactFilter's rules on contacts built in memory, with no database or window. The search
 * cases run one shared sample contact through matches(), a row for each expected hit or miss. The
 * plain tests then cover the fallbacks: which number stands for the phone, and what is written
 * when a balance or amount has nothing to show.
 */
#include "presentation/screens/contacts/ContactFilter.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

// The search rows lean on the mixed letter case and the blanks in the mobile. phone stays unset,
// so "912 000" is found through mobile alone.
Contact sample()
{
    Contact contact;
    contact.name = QStringLiteral("nile traders");
    contact.nameAr = QStringLiteral("تجار النيل");
    contact.code = QStringLiteral("CUS0003");
    contact.mobile = QStringLiteral("+249 912 000111");
    contact.email = QStringLiteral("Sales@Nile.example");
    contact.contactType = QStringLiteral("customer");
    return contact;
}

struct SearchCase
{
    // Becomes the test's suffix, so it must be unique and free of blanks.
    const char* name;
    QString search;
    bool matches;
};

class ContactSearchTest : public ::testing::TestWithParam<SearchCase>
{
};

TEST_P(ContactSearchTest, findsTheContactByAnyOfItsFields)
{
    EXPECT_EQ(ContactFilter::matches(sample(), GetParam().search), GetParam().matches);
}

// The text is sought as one run, blanks included: "912000" misses "+249 912 000111", and " nile"
// misses because no field has a blank before that word.
INSTANTIATE_TEST_SUITE_P(Fields,
                         ContactSearchTest,
                         ::testing::Values(SearchCase {"empty", QString(), true},
                                           SearchCase {"codeInSmallLetters", QStringLiteral("cus0"), true},
                                           SearchCase {"nameInCapitals", QStringLiteral("NILE T"), true},
                                           SearchCase {"arabicName", QStringLiteral("النيل"), true},
                                           SearchCase {"mobileAsStored", QStringLiteral("912 000"), true},
                                           SearchCase {"mobileWithoutItsBlanks", QStringLiteral("912000"), false},
                                           SearchCase {"emailInOtherCase", QStringLiteral("sales@nile"), true},
                                           SearchCase {"untrimmed", QStringLiteral(" nile"), false},
                                           SearchCase {"nothing", QStringLiteral("khartoum"), false}),
                         [](const ::testing::TestParamInfo<SearchCase>& row) { return std::string(row.param.name); });

// A set phone wins over mobile, mobile fills in for a missing phone, and "-" stands for neither.
TEST(ContactFilterTest, missingFieldsNeverMatch)
{
    Contact bare;
    bare.name = QStringLiteral("x");
    EXPECT_FALSE(ContactFilter::matches(bare, QStringLiteral("@")));
    EXPECT_EQ(ContactFilter::phoneOf(bare), QStringLiteral("-"));
    bare.mobile = QStringLiteral("0912");
    EXPECT_EQ(ContactFilter::phoneOf(bare), QStringLiteral("0912"));
    bare.phone = QStringLiteral("0183");
    EXPECT_EQ(ContactFilter::phoneOf(bare), QStringLiteral("0183"));
}

// The sign of the difference picks the wording while the amount stays unsigned: 300 against 500
// and 500 against 300 both read 200.00. An unknown type comes back as its raw text.
TEST(ContactFilterTest, wordsTheBalanceAndTheAmounts)
{
    EXPECT_EQ(ContactFilter::balanceLine({sample(), 300, 500}), QStringLiteral("عليه: 200.00 ج.س"));
    EXPECT_EQ(ContactFilter::balanceLine({sample(), 500, 300}), QStringLiteral("له: 200.00 ج.س"));
    EXPECT_EQ(ContactFilter::balanceLine({sample(), 300, 300}), QString());
    EXPECT_EQ(ContactFilter::positiveAmount(1234.5), QStringLiteral("1234.50 ج.س"));
    EXPECT_EQ(ContactFilter::positiveAmount(0), QStringLiteral("-"));
    EXPECT_EQ(ContactFilter::positiveAmount(-3), QStringLiteral("-"));
    EXPECT_EQ(ContactFilter::typeLabel(QStringLiteral("both")), QStringLiteral("عميل ومورد"));
    EXPECT_EQ(ContactFilter::typeLabel(QStringLiteral("agent")), QStringLiteral("agent"));
}

} // namespace
} // namespace ledrovo
