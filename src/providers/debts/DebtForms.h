#pragma once

// What the debts screen's dialogs hold, their checks, and the records built from them: a new debt, a payment on
// a debt and a contact added on the spot. Each reading gives the message under every refused field and, once
// every field passed, the record to store. The dialogs lay the fields out; tests read them without widgets.
//
//     const NewDebtReading reading = NewDebtForm::read(draft, tenantId, opened);
//     amountField->setError(reading.amountError);
//     if (reading.debt) co_await DebtWrites::addDebt(container, *reading.debt);

#include "data/repositories/ContactRecords.h"
#include "data/repositories/DebtRecords.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace ledrovo
{

// The new debt's fields as typed and picked.
struct NewDebtDraft
{
    std::optional<QString> contactId {};
    // "receivable" or "payable".
    QString debtType {};
    QString amount {};
    QString description {};
    QDate debtDay {};
    // None: no due date.
    std::optional<QDate> dueDay {};
};

struct NewDebtReading
{
    std::optional<NewDebt> debt {};
    std::optional<QString> contactError {};
    std::optional<QString> amountError {};
    std::optional<QString> descriptionError {};
};

namespace NewDebtForm
{

// A contact must be chosen ("مطلوب"), the amount is checked as DebtEntry::checkDebtAmount and the description
// held to its column. The debt once every field passed and there is a tenant: a day left as it was when the
// dialog `opened` keeps that moment, a picked day starts at its midnight, and so does the due day.
NewDebtReading read(const NewDebtDraft& draft, const std::optional<QString>& tenantId, const QDateTime& opened);

} // namespace NewDebtForm

// A payment's fields as typed and chosen.
struct DebtPaymentDraft
{
    QString amount {};
    // "cash", "bank" or "mobile".
    QString paymentMethod {};
    QString notes {};
};

struct DebtPaymentReading
{
    std::optional<NewDebtPayment> payment {};
    std::optional<QString> amountError {};
    std::optional<QString> notesError {};
};

namespace DebtPaymentForm
{

// The amount is checked against what `remaining` of the debt at the unit of its currency of `decimals`
// (DebtEntry::checkPaymentAmount) and the notes held to their column; the payment is dated `now`, empty notes are
// left out.
DebtPaymentReading
read(const DebtPaymentDraft& draft, const QString& debtId, double remaining, int decimals, const QDateTime& now);

} // namespace DebtPaymentForm

// The contact the debts screen adds on the spot, as typed.
struct QuickContactDraft
{
    QString name {};
    QString phone {};
    // "customer", "vendor" or "both".
    QString contactType {};
};

struct QuickContactReading
{
    std::optional<NewContact> contact {};
    std::optional<QString> nameError {};
    std::optional<QString> phoneError {};
};

namespace QuickContactForm
{

// A name of blanks is "مطلوب"; the name and the phone are held to their columns. The contact once both passed and
// there is a tenant, its texts as typed; an empty phone is left out.
QuickContactReading read(const QuickContactDraft& draft, const std::optional<QString>& tenantId);

} // namespace QuickContactForm

} // namespace ledrovo
