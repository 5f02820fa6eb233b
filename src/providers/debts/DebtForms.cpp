/*
 * Turns the drafts of three dialogs (a new debt, a payment, a quick contact) into records ready to
 * store, or into errors for their fields. Each read fills in the errors of all its fields before
 * it decides, so the user sees them together, and builds the record only when nothing stands in
 * the way. Amounts go through DebtEntry's checks and texts through the length limits of their
 * tables.
 */
#include "providers/debts/DebtForms.h"

#include "data/database/tables/Contacts.h"
#include "data/database/tables/DebtPayments.h"
#include "data/database/tables/Debts.h"
#include "data/database/tables/TextLimits.h"
#include "platform/text/InputLimits.h"
#include "providers/debts/DebtEntry.h"

#include <QCoreApplication>

namespace ledrovo
{

namespace
{

QString debtFormsText(const char* text)
{
    return QCoreApplication::translate("DebtDialogs", text);
}

std::optional<QString> debtFormsUnlessEmpty(const QString& text)
{
    // Only a text with no characters becomes null; one made of spaces is kept as typed.
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

NewDebtReading
NewDebtForm::read(const NewDebtDraft& draft, const std::optional<QString>& tenantId, const QDateTime& opened)
{
    NewDebtReading reading;
    if (!draft.contactId)
        reading.contactError = debtFormsText("مطلوب");
    const DebtEntry::AmountCheck typed = DebtEntry::checkDebtAmount(draft.amount);
    reading.amountError = typed.error;
    reading.descriptionError = InputLimits::textLengthError(draft.description, textLimit<Debt>("description"));
    // A missing tenant stops the record without setting an error, so the caller must look at
    // `debt` itself and not take the absence of errors for success.
    if (!draft.contactId || !typed.amount || reading.descriptionError || !tenantId)
        return reading;
    // A debt dated the day the form was opened keeps that moment's time, and one moved to another
    // day starts at that day's beginning: opened on 7 March at 14:30, it stores 14:30 for 7 March
    // but the start of the day for 6 March.
    reading.debt = NewDebt {
        .tenantId = *tenantId,
        .contactId = *draft.contactId,
        .debtType = draft.debtType,
        .amount = *typed.amount,
        .debtDate = draft.debtDay == opened.date() ? opened : draft.debtDay.startOfDay(),
        .dueDate = draft.dueDay ? std::optional<QDateTime>(draft.dueDay->startOfDay()) : std::nullopt,
        .description = debtFormsUnlessEmpty(draft.description),
    };
    return reading;
}

DebtPaymentReading DebtPaymentForm::read(
    const DebtPaymentDraft& draft, const QString& debtId, double remaining, int decimals, const QDateTime& now)
{
    DebtPaymentReading reading;
    const DebtEntry::AmountCheck typed = DebtEntry::checkPaymentAmount(draft.amount, remaining, decimals);
    reading.amountError = typed.error;
    reading.notesError = InputLimits::textLengthError(draft.notes, textLimit<DebtPayment>("notes"));
    if (!typed.amount || reading.notesError)
        return reading;
    // The stored amount is the checked one, already rounded to the currency's unit, not the number
    // as typed.
    reading.payment = NewDebtPayment {
        .debtId = debtId,
        .amount = *typed.amount,
        .paymentMethod = draft.paymentMethod,
        .notes = debtFormsUnlessEmpty(draft.notes),
        .paymentDate = now,
    };
    return reading;
}

QuickContactReading QuickContactForm::read(const QuickContactDraft& draft, const std::optional<QString>& tenantId)
{
    QuickContactReading reading;
    // A name of spaces alone counts as missing; the length is measured on the untrimmed text,
    // which is also what gets stored.
    reading.nameError = draft.name.trimmed().isEmpty()
        ? std::optional<QString>(debtFormsText("مطلوب"))
        : InputLimits::textLengthError(draft.name, textLimit<Contact>("name"));
    reading.phoneError = InputLimits::textLengthError(draft.phone, textLimit<Contact>("phone"));
    if (reading.nameError || reading.phoneError || !tenantId)
        return reading;
    reading.contact = NewContact {
        .tenantId = *tenantId,
        .contactType = draft.contactType,
        .name = draft.name,
        .phone = debtFormsUnlessEmpty(draft.phone),
    };
    return reading;
}

} // namespace ledrovo
