/*
 * Checks how three forms, for a new debt, a debt payment and a quick contact, turn typed drafts
 * into records ready to store. A reading holds either the record or, when a field is refused, no
 * record and an error for that field. A missing tenant also gives no record, and for a debt it
 * marks none of the fields. The new debt tests start from one complete draft and change parts of
 * it, so a result can be traced to the change.
 */
#include "providers/debts/DebtForms.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

// Half past two differs from the start of the day, so a date that keeps the opening moment can be
// told from one that begins at midnight.
const QDateTime opened(QDate(2026, 3, 7), QTime(14, 30));
const std::optional<QString> tenant = QStringLiteral("t1");

// A draft that passes as it stands, on the day of opening, with neither a due day nor a
// description.
NewDebtDraft filledDebt()
{
    return NewDebtDraft {.contactId = QStringLiteral("c1"),
                         .debtType = QStringLiteral("payable"),
                         .amount = QStringLiteral("150.5"),
                         .debtDay = opened.date()};
}

TEST(NewDebtFormTest, aDayLeftAsOpenedKeepsTheMomentAndPickedDaysStartAtMidnight)
{
    const NewDebtReading kept = NewDebtForm::read(filledDebt(), tenant, opened);
    ASSERT_TRUE(kept.debt.has_value());
    EXPECT_EQ(kept.debt->debtDate, opened);
    EXPECT_EQ(kept.debt->tenantId, QStringLiteral("t1"));
    EXPECT_EQ(kept.debt->debtType, QStringLiteral("payable"));
    EXPECT_EQ(kept.debt->amount, 150.5);
    EXPECT_EQ(kept.debt->dueDate, std::nullopt);
    EXPECT_EQ(kept.debt->description, std::nullopt) << "an empty description is left out";

    // The picked day, 1 March, is not the day of opening, so 14:30 is no longer carried over to
    // the debt's date.
    NewDebtDraft picked = filledDebt();
    picked.debtDay = QDate(2026, 3, 1);
    picked.dueDay = QDate(2026, 4, 1);
    const NewDebtReading moved = NewDebtForm::read(picked, tenant, opened);
    ASSERT_TRUE(moved.debt.has_value());
    // startOfDay gives the first moment that exists on the day, also where a clock change skips
    // midnight.
    EXPECT_EQ(moved.debt->debtDate, QDate(2026, 3, 1).startOfDay());
    EXPECT_EQ(moved.debt->dueDate, QDate(2026, 4, 1).startOfDay());
}

// One flag for each field's error; all three false while no debt is given means that the refusal
// belongs to no field.
struct RefusedDebtCase
{
    const char* name;
    std::function<void(NewDebtDraft&)> change;
    std::optional<QString> tenantId;
    bool isContactRefused;
    bool isAmountRefused;
    bool isDescriptionRefused;
};

class NewDebtFormRefusals : public ::testing::TestWithParam<RefusedDebtCase>
{
};

TEST_P(NewDebtFormRefusals, giveNoDebtAndMarkOnlyTheRefusedFields)
{
    NewDebtDraft draft = filledDebt();
    // The noTenant row passes an empty function, and calling an empty std::function throws, so it
    // is tested first.
    if (GetParam().change)
        GetParam().change(draft);
    const NewDebtReading reading = NewDebtForm::read(draft, GetParam().tenantId, opened);
    EXPECT_FALSE(reading.debt.has_value());
    EXPECT_EQ(reading.contactError.has_value(), GetParam().isContactRefused);
    EXPECT_EQ(reading.amountError.has_value(), GetParam().isAmountRefused);
    EXPECT_EQ(reading.descriptionError.has_value(), GetParam().isDescriptionRefused);
}

INSTANTIATE_TEST_SUITE_P(
    Fields,
    NewDebtFormRefusals,
    ::testing::Values(
        RefusedDebtCase {"noContact", [](NewDebtDraft& d) { d.contactId.reset(); }, tenant, true, false, false},
        RefusedDebtCase {
            "zeroAmount", [](NewDebtDraft& d) { d.amount = QStringLiteral("0"); }, tenant, false, true, false},
        RefusedDebtCase {"longDescription",
                         [](NewDebtDraft& d) { d.description = QString(5000, QLatin1Char('x')); },
                         tenant,
                         false,
                         false,
                         true},
        // Without a tenant nothing is stored, and no field is to blame.
        RefusedDebtCase {"noTenant", {}, std::nullopt, false, false, false}),
    [](const ::testing::TestParamInfo<RefusedDebtCase>& row) { return std::string(row.param.name); });

TEST(DebtPaymentFormTest, takesUpToWhatRemainsWithItsNotesWhenTheyHoldText)
{
    const QDateTime now(QDate(2026, 3, 8), QTime(9, 0));
    // An amount equal to the 100 left is accepted, so the limit includes the remaining sum itself.
    // The empty notes become none.
    const DebtPaymentReading whole
        = DebtPaymentForm::read({.amount = QStringLiteral("100"), .paymentMethod = QStringLiteral("bank"), .notes = {}},
                                QStringLiteral("d1"),
                                100,
                                2,
                                now);
    ASSERT_TRUE(whole.payment.has_value());
    EXPECT_EQ(whole.payment->debtId, QStringLiteral("d1"));
    EXPECT_EQ(whole.payment->amount, 100.0);
    EXPECT_EQ(whole.payment->paymentMethod, QStringLiteral("bank"));
    EXPECT_EQ(whole.payment->notes, std::nullopt);
    EXPECT_EQ(whole.payment->paymentDate, now);

    const DebtPaymentReading over = DebtPaymentForm::read(
        {.amount = QStringLiteral("100.01"), .notes = QStringLiteral("x")}, QStringLiteral("d1"), 100, 2, now);
    EXPECT_FALSE(over.payment.has_value());
    EXPECT_EQ(over.amountError, QStringLiteral("أكبر من المتبقي"));

    // The amount of 5 is valid, so the notes alone hold the payment back and the amount gets no
    // error.
    const DebtPaymentReading longNotes = DebtPaymentForm::read(
        {.amount = QStringLiteral("5"), .notes = QString(5000, QLatin1Char('n'))}, QStringLiteral("d1"), 100, 2, now);
    EXPECT_FALSE(longNotes.payment.has_value());
    EXPECT_FALSE(longNotes.amountError.has_value());
    EXPECT_TRUE(longNotes.notesError.has_value());
}

TEST(QuickContactFormTest, aNameOfBlanksIsRequiredAndTheTextsAreKeptAsTyped)
{
    // Blanks are ignored when asking whether there is a name, but not removed from what is stored:
    // three blanks count as no name, yet " Omer " below keeps both of its blanks.
    const QuickContactReading blank
        = QuickContactForm::read({.name = QStringLiteral("   "), .contactType = QStringLiteral("vendor")}, tenant);
    EXPECT_FALSE(blank.contact.has_value());
    EXPECT_EQ(blank.nameError, QStringLiteral("مطلوب"));

    const QuickContactReading typed = QuickContactForm::read(
        {.name = QStringLiteral(" Omer "), .phone = {}, .contactType = QStringLiteral("vendor")}, tenant);
    ASSERT_TRUE(typed.contact.has_value());
    EXPECT_EQ(typed.contact->name, QStringLiteral(" Omer "));
    EXPECT_EQ(typed.contact->phone, std::nullopt);
    EXPECT_EQ(typed.contact->contactType, QStringLiteral("vendor"));
    EXPECT_EQ(typed.contact->tenantId, QStringLiteral("t1"));

    EXPECT_FALSE(QuickContactForm::read({.name = QStringLiteral("Omer")}, std::nullopt).contact.has_value())
        << "without a tenant nothing is stored";
    // A phone of 300 characters is refused at its own field although the name is valid.
    EXPECT_TRUE(
        QuickContactForm::read({.name = QStringLiteral("Omer"), .phone = QString(300, QLatin1Char('1'))}, tenant)
            .phoneError.has_value());
}

} // namespace
} // namespace ledrovo
