#pragma once

// The words and checks the debts screen and its dialogs share, apart from any widget so that tests can read
// them directly.
//
//     const AmountCheck typed = DebtEntry::checkPaymentAmount(field->text(), debt.remainingAmount);
//     field->setError(typed.error);      // none when typed.amount holds the number to store

#include "data/repositories/DebtTotals.h"
#include "data/repositories/DebtWithContact.h"
#include "gui/ui/Tone.h"

#include <QMap>
#include <QString>

#include <optional>

namespace ledrovo::DebtEntry
{

// A typed amount: the number to store, or the sentence to show under its field.
struct AmountCheck
{
    std::optional<double> amount;
    std::optional<QString> error;
};

// The amount of a new debt: "مطلوب" when empty, "رقم غير صحيح" when it is no number, "مبلغ غير صحيح" when it is
// 0 or less (the store refuses those, so they are refused where they are typed).
AmountCheck checkDebtAmount(const QString& text);
// A payment on a debt in a currency of `decimals`, held at its unit: "مطلوب", "مبلغ غير صحيح" for no number, 0 or
// less, "أكبر من المتبقي" above what is left.
AmountCheck checkPaymentAmount(const QString& text, double remaining, int decimals);

// "1500.00 SDG", with the decimals of the debt's currency.
QString amountWithCurrency(double amount, const QString& currency, int decimals);
// "1500.00 ج.س".
QString amountInPounds(double amount);
// One line per currency at its decimals, pounds as "7500.00 ج.س", others as "499.98 USD" or "4.125 KWD"; "0.00 ج.س"
// when nothing is owed.
QString totalsText(const QList<CurrencyTotal>& totals);
// The open amounts per currency as totalsText shows them, each with its currency's decimals (`decimals`, by code; the
// default two for a code it lacks): pounds first, then the other currencies by code.
QList<CurrencyTotal> currencyTotals(const QMap<QString, double>& byCurrency, const QMap<QString, int>& decimals);
// "2026-03-07".
QString day(const QDateTime& moment);
// The contact's name (the Arabic one when there is one), or "غير معروف".
QString contactName(const DebtWithContact& debt);
// The first letter of the contact's name in capitals, or "?".
QString initial(const DebtWithContact& debt);

// "مفتوح", "جزئي", "مسدد", "ملغي", or the stored word itself.
QString statusLabel(const QString& status);
Tone statusTone(const QString& status);
// Whether a payment can still be recorded: every status but "paid".
bool isPayable(const Debt& debt);
// A due date that has passed on a debt that is not paid.
bool isOverdue(const Debt& debt, const QDateTime& now);

} // namespace ledrovo::DebtEntry
