/*
 * Checks the text used to share a contact and the totals text of a statement. Each share case has
 * its fields copied into a Contact, whose text must match the expected string exactly, blank lines
 * included. The totals test feeds short lists of entries and reads back two results: a text with
 * one line per currency, and a tone that follows the last balance when there is a single currency.
 */
#include "providers/contacts/ContactTexts.h"

#include "data/repositories/ContactRecords.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

struct ShareCase
{
    const char* name;
    NewContact contact;
    QString copied;
};

class ShareTextTest : public ::testing::TestWithParam<ShareCase>
{
};

TEST_P(ShareTextTest, keepsEmptyLinesBetweenValuesAndTrimsTheEnd)
{
    Contact contact;
    const NewContact& given = GetParam().contact;
    contact.name = given.name;
    contact.code = given.code;
    contact.phone = given.phone;
    contact.mobile = given.mobile;
    contact.email = given.email;
    contact.address = given.address;
    EXPECT_EQ(ContactTexts::shareText(contact), GetParam().copied);
}

// The empty code in phoneWithoutCode still takes its line, so two line breaks stand between name
// and phone, while the empty mobile, email and address after it leave nothing. With the name
// alone, no line break is left at all.
INSTANTIATE_TEST_SUITE_P(
    Contacts,
    ShareTextTest,
    ::testing::Values(ShareCase {"nameOnly", {.name = QStringLiteral("Omer")}, QStringLiteral("Omer")},
                      ShareCase {"phoneWithoutCode",
                                 {.name = QStringLiteral("Omer"), .phone = QStringLiteral("0912")},
                                 QStringLiteral("Omer\n\nهاتف: 0912")},
                      ShareCase {
                          "everything",
                          {.name = QStringLiteral("Omer"),
                           .code = QStringLiteral("CUS0001"),
                           .phone = QStringLiteral("0183"),
                           .mobile = QStringLiteral("0912"),
                           .email = QStringLiteral("o@x.sd"),
                           .address = QStringLiteral("Khartoum")},
                          QStringLiteral("Omer\nكود: CUS0001\nهاتف: 0183\nجوال: 0912\nبريد: o@x.sd\nعنوان: Khartoum")}),
    [](const ::testing::TestParamInfo<ShareCase>& row) { return std::string(row.param.name); });

ContactStatementEntry statementLine(double debit, double credit, double balance, const QString& currency)
{
    return {.debit = debit, .credit = credit, .balance = balance, .currency = currency};
}

TEST(StatementTotalsTest, addsEachCurrencyApartPoundsFirstAndTakesTheToneOfOneCurrencyOnly)
{
    // The debit of 300 and the credit of 500 bring the balance to -200; one currency gives one
    // line, so no line break is expected.
    const QList<ContactStatementEntry> pounds {statementLine(300, 0, 300, QStringLiteral("SDG")),
                                               statementLine(0, 500, -200, QStringLiteral("SDG"))};
    const ContactTexts::StatementTotals owed = ContactTexts::statementTotals(pounds);
    EXPECT_EQ(owed.tone, Tone::Danger) << "the last balance is below zero";
    EXPECT_EQ(owed.text.count(QLatin1Char('\n')), 0);

    // Dollars stand first in the input, so the order checked below can't come from the order of
    // the entries.
    const QList<ContactStatementEntry> mixed {statementLine(10, 0, 10, QStringLiteral("USD")),
                                              statementLine(300, 0, 300, QStringLiteral("SDG"))};
    const ContactTexts::StatementTotals both = ContactTexts::statementTotals(mixed);
    EXPECT_EQ(both.tone, Tone::Normal) << "balances of two currencies have no one sign";
    const QStringList lines = both.text.split(QLatin1Char('\n'));
    // Asserted before the reads by index, which are out of range on a shorter list.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).contains(QStringLiteral("300.00"))) << "pounds come first";
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("10.00")));

    EXPECT_EQ(ContactTexts::statementTotals({}).tone, Tone::Normal);
}

} // namespace
} // namespace ledrovo
