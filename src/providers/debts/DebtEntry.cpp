/*
 * Checks typed debt and payment amounts and gives the texts and tones that debts are shown with.
 * Both amount checks share one path: the text is read, held at the currency's unit and required to
 * be above zero; a payment is then also measured against what is left. A check hands back either
 * an amount or an error, never both. Totals are put in order by currencyTotals and turned into
 * lines by totalsText.
 */
#include "providers/debts/DebtEntry.h"

#include "platform/money/BookCurrency.h"
#include "platform/money/Money.h"
#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"

#include <QCoreApplication>

namespace ledrovo::DebtEntry
{

namespace
{

QString debtEntryText(const char* text)
{
    // Translations are looked up by this context together with the text, so changing either one
    // detaches the sentence from its translation and shows it as written here.
    return QCoreApplication::translate("DebtEntry", text);
}

// A typed amount above zero at the unit of a currency of `decimals`, or why it is not one (`notANumber` for a text
// that reads as no number).
AmountCheck checkPositiveAmount(const QString& text, const QString& notANumber, int decimals)
{
    if (text.trimmed().isEmpty())
        return {std::nullopt, debtEntryText("مطلوب")};
    const InputLimits::AmountReading reading = InputLimits::readTypedAmount(text);
    // Tested before the missing number, so an amount that is too large gets its own message
    // whether or not the reading holds a value.
    if (reading.problem == InputLimits::AmountProblem::TooLarge)
        return {std::nullopt, InputLimits::tooLargeAmountMessage()};
    if (!reading.typed)
        return {std::nullopt, notANumber};
    // Held at the currency's unit, as the debt stores it: 0.004 pounds is no amount, 99.995 is 100.00.
    const Money::Amount amount = Money::Amount::fromDecimal(*reading.typed, decimals);
    // Tested after rounding, because the unit decides: 0.004 is nothing at two decimals but four
    // units at three.
    if (!amount.isPositive())
        return {std::nullopt, debtEntryText("مبلغ غير صحيح")};
    return {amount.toDouble(), std::nullopt};
}

} // namespace

AmountCheck checkDebtAmount(const QString& text)
{
    return checkPositiveAmount(text, debtEntryText("رقم غير صحيح"), Money::defaultDecimals);
}

AmountCheck checkPaymentAmount(const QString& text, double remaining, int decimals)
{
    const AmountCheck typed = checkPositiveAmount(text, debtEntryText("مبلغ غير صحيح"), decimals);
    // Both sides are held at the same unit, so stray binary digits in `remaining` cannot refuse a
    // full payment. With 100.00 left at two decimals, a typed 100.004 passes as 100.00 and 100.01
    // is refused.
    if (typed.amount && Money::held(*typed.amount, decimals) > Money::held(remaining, decimals))
        return {std::nullopt, debtEntryText("أكبر من المتبقي")};
    return typed;
}

QString amountWithCurrency(double amount, const QString& currency, int decimals)
{
    return Formatters::money(amount, currency, decimals);
}

QString amountInPounds(double amount)
{
    return Formatters::fixed(amount, 2) + debtEntryText(" ج.س");
}

QString totalsText(const QList<CurrencyTotal>& totals)
{
    if (totals.isEmpty())
        return amountInPounds(0.0);
    QStringList lines;
    for (const CurrencyTotal& total : totals)
        lines.append(amountWithCurrency(total.amount, total.currency, total.decimals));
    return lines.join(QLatin1Char('\n'));
}

QList<CurrencyTotal> currencyTotals(const QMap<QString, double>& byCurrency, const QMap<QString, int>& decimals)
{
    static const QString pounds = QString(BookCurrency::defaultCode);
    const auto totalOf = [&decimals](const QString& code, double amount) {
        return CurrencyTotal {code, amount, decimals.value(code, Money::defaultDecimals)};
    };
    QList<CurrencyTotal> totals;
    // Tests for the key, not the amount: pounds at 0 still get a line, and a map without pounds
    // gets none.
    if (byCurrency.contains(pounds))
        totals.append(totalOf(pounds, byCurrency.value(pounds)));
    // QMap walks its keys in ascending order, so USD, EUR and pounds come out as pounds, EUR, USD.
    for (auto total = byCurrency.cbegin(); total != byCurrency.cend(); ++total) {
        if (total.key() != pounds)
            totals.append(totalOf(total.key(), total.value()));
    }
    return totals;
}

QString day(const QDateTime& moment)
{
    return Formatters::day(moment);
}

QString contactName(const DebtWithContact& debt)
{
    if (!debt.contact)
        return debtEntryText("غير معروف");
    const std::optional<QString>& nameAr = debt.contact->nameAr;
    return nameAr && !nameAr->isEmpty() ? *nameAr : debt.contact->name;
}

QString initial(const DebtWithContact& debt)
{
    // A debt without a contact skips contactName's placeholder, whose first letter would otherwise
    // pass for an initial.
    const QString name = debt.contact ? contactName(debt) : QString();
    if (name.isEmpty())
        return QStringLiteral("?");
    return name.left(1).toUpper();
}

QString statusLabel(const QString& status)
{
    if (status == QLatin1String("open"))
        return debtEntryText("مفتوح");
    if (status == QLatin1String("partial"))
        return debtEntryText("جزئي");
    if (status == QLatin1String("paid"))
        return debtEntryText("مسدد");
    if (status == QLatin1String("cancelled"))
        return debtEntryText("ملغي");
    return status;
}

Tone statusTone(const QString& status)
{
    if (status == QLatin1String("open"))
        return Tone::Warning;
    if (status == QLatin1String("partial"))
        return Tone::Normal;
    if (status == QLatin1String("paid"))
        return Tone::Success;
    return Tone::Normal;
}

bool isPayable(const Debt& debt)
{
    return debt.status != QLatin1String("paid");
}

bool isOverdue(const Debt& debt, const QDateTime& now)
{
    // A debt without a due date is never overdue; that test comes first because the next one reads
    // the date.
    return debt.dueDate && *debt.dueDate < now && isPayable(debt);
}

} // namespace ledrovo::DebtEntry
