/*
 * Checks the text side of the contact list: which contacts a search finds, which phone number is
 * shown, and how balances, amounts and types are worded. The search cases run against one sample
 * contact, while the balance cases build their rows from sums in several currencies. Nothing here
 * needs a database, as the functions work on plain values.
 */
#include "providers/contacts/ContactFilter.h"

#include "platform/text/BidiText.h"

#include <gtest/gtest.h>
#include <tuple>

namespace ledrovo
{
namespace
{

// The name is stored in small letters and the code and email with capitals, so the search has to
// ignore case on both sides. The mobile number keeps its blanks.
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

// The search looks for the text as typed anywhere in a field. 912 000 lies inside +249 912 000111,
// but 912000 does not, as blanks are kept. For the same reason a leading blank finds nothing: no
// field has a blank before nile. An empty search matches.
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

// With just a name set, an absent email must not match, and there is no number to show. The mobile
// number is used while the phone is missing; once both are set, the phone wins. Either one is
// marked to read from left to right.
TEST(ContactFilterTest, missingFieldsNeverMatch)
{
    Contact bare;
    bare.name = QStringLiteral("x");
    EXPECT_FALSE(ContactFilter::matches(bare, QStringLiteral("@")));
    EXPECT_EQ(ContactFilter::phoneOf(bare), std::nullopt);
    bare.mobile = QStringLiteral("0912");
    EXPECT_EQ(ContactFilter::phoneOf(bare), BidiText::leftToRight(QStringLiteral("0912")));
    bare.phone = QStringLiteral("0183");
    EXPECT_EQ(ContactFilter::phoneOf(bare), BidiText::leftToRight(QStringLiteral("0183")));
}

TEST(ContactFilterTest, wordsTheBalanceAndTheAmounts)
{
    // Builds a row from sums of currency, side and amount, where true means receivable. The sums
    // are added in the order given.
    const auto owing = [](QList<std::tuple<const char*, bool, double>> sums) {
        ContactWithBalance row {sample()};
        for (const auto& [currency, isReceivable, amount] : sums)
            row.add(QString::fromLatin1(currency), isReceivable, amount);
        return row;
    };
    // 300 receivable less 500 payable leaves 200 on the payable side. The leading word tells the
    // side, so the amount carries no minus sign.
    EXPECT_EQ(ContactFilter::balanceLine(owing({{"SDG", true, 300}, {"SDG", false, 500}})),
              QStringLiteral("عليه: 200.00 ج.س"));
    EXPECT_EQ(ContactFilter::balanceLine(owing({{"SDG", true, 500}, {"SDG", false, 300}})),
              QStringLiteral("له: 200.00 ج.س"));
    // Equal sides cancel to zero, and a settled balance gives an empty line, not a zero amount.
    EXPECT_EQ(ContactFilter::balanceLine(owing({{"SDG", true, 300}, {"SDG", false, 300}})), QString());
    // Each currency on its own, pounds first: ten dollars are never taken off three hundred pounds.
    const ContactWithBalance mixed = owing({{"USD", false, 10}, {"SDG", true, 300}, {"EUR", true, 4}});
    // The dollars were added first and still come last, so the order of adding does not decide the
    // order shown.
    EXPECT_EQ(ContactFilter::balanceLine(mixed), QStringLiteral("له: 300.00 ج.س · له: 4.00 EUR · عليه: 10.00 USD"));
    // Each text lists just the currencies with an amount on its side: the dollars are missing
    // here, the pounds and euros below.
    EXPECT_EQ(ContactFilter::receivableText(mixed), QStringLiteral("300.00 ج.س · 4.00 EUR"));
    EXPECT_EQ(ContactFilter::payableText(mixed), QStringLiteral("10.00 USD"));
    // Without any sums the amount is a dash, unlike the balance line, which is empty when there is
    // nothing to say.
    EXPECT_EQ(ContactFilter::payableText(owing({})), QStringLiteral("-"));
    EXPECT_EQ(ContactFilter::typeLabel(QStringLiteral("both")), QStringLiteral("عميل ومورد"));
    // A type without a wording of its own is shown as it is stored.
    EXPECT_EQ(ContactFilter::typeLabel(QStringLiteral("agent")), QStringLiteral("agent"));
}

} // namespace
} // namespace ledrovo
