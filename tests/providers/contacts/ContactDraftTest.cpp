/*
 * Checks how a contact draft, which holds the text as typed, becomes the values to store. Numbers
 * that cannot be read turn into zero instead of an error, and texts are trimmed, with blanks
 * counting as nothing. The same draft type serves new contacts through toNew and edits through
 * toUpdate.
 */
#include "providers/contacts/ContactDraft.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

struct DraftCase
{
    // Used as the test's name, so it must be a plain identifier and unique in the table.
    const char* name;
    QString creditLimit;
    QString paymentTerm;
    double storedLimit;
    qint64 storedTerm;
};

class ContactDraftNumbersTest : public ::testing::TestWithParam<DraftCase>
{
};

TEST_P(ContactDraftNumbersTest, readsTheLimitAndTheTermOrZero)
{
    ContactDraft draft;
    draft.name = QStringLiteral("Omer");
    draft.creditLimit = GetParam().creditLimit;
    draft.paymentTermDays = GetParam().paymentTerm;
    const NewContact contact = draft.toNew(QStringLiteral("t"));
    EXPECT_EQ(contact.creditLimit, GetParam().storedLimit);
    EXPECT_EQ(contact.paymentTermDays, GetParam().storedTerm);
}

// The term is read as a whole number, so 30.5 days gives 0 and not 30, while the limit accepts a
// fraction such as 1500.5.
INSTANTIATE_TEST_SUITE_P(
    Numbers,
    ContactDraftNumbersTest,
    ::testing::Values(DraftCase {"empty", QString(), QString(), 0.0, 0},
                      DraftCase {"numbers", QStringLiteral("1500.5"), QStringLiteral("30"), 1500.5, 30},
                      DraftCase {"letters", QStringLiteral("abc"), QStringLiteral("x"), 0.0, 0},
                      DraftCase {"fractionOfADay", QStringLiteral("10"), QStringLiteral("30.5"), 10.0, 0}),
    [](const ::testing::TestParamInfo<DraftCase>& row) { return std::string(row.param.name); });

TEST(ContactDraftTest, aNameOfBlanksIsNoNameAndEmptyTextsAreCleared)
{
    ContactDraft draft;
    draft.name = QStringLiteral("   ");
    EXPECT_EQ(draft.nameError(), QStringLiteral("الاسم مطلوب"));
    draft.name = QStringLiteral("  Omer ");
    draft.city = QStringLiteral("  ");
    draft.phone = QStringLiteral(" 0912 ");
    EXPECT_FALSE(draft.nameError().has_value());
    const ContactUpdate update = draft.toUpdate(QStringLiteral("id"));
    EXPECT_EQ(update.name, QStringLiteral("Omer"));
    // Two questions are kept apart: whether the update carries the field at all, and which value
    // it carries. The blank city is carried with no value.
    EXPECT_TRUE(update.city.isPresent()) << "an emptied field is written, as none";
    EXPECT_EQ(editedValue(update.city), std::nullopt);
    EXPECT_EQ(editedValue(update.phone), QStringLiteral("0912"));
}

} // namespace
} // namespace ledrovo
