/*
 * Composes the English detail of the posting refusals, hands it with an error kind to DataRefusal,
 * and keeps the same facts as typed fields for whoever words the message.
 */
#include "data/errors/PostingRefusals.h"

#include "platform/text/Formatters.h"

namespace ledrovo
{

namespace
{

// Lists only the codes, in the order given: problems on 1100 and 4000 end the detail with "1100,
// 4000".
std::string fixedAccountsDetail(const QList<FixedAccountProblem>& problems)
{
    QStringList accounts;
    for (const FixedAccountProblem& problem : problems)
        accounts.append(problem.code);
    return ("A fixed account the posting needs is of another type: " + accounts.join(QStringLiteral(", ")))
        .toStdString();
}

} // namespace

// The base is built before the member, so the codes are joined into the detail while the list is
// still whole; only then is it moved into _problems.
FixedAccountException::FixedAccountException(QList<FixedAccountProblem> problems)
    : DataRefusal(DataErrorKind::FixedAccountsUnfit, fixedAccountsDetail(problems))
    , _problems(std::move(problems))
{
}

PaymentAboveRemainingException::PaymentAboveRemainingException(double remaining, const QString& currency, int decimals)
    : DataRefusal(DataErrorKind::PaymentAboveRemaining,
                  (QStringLiteral("The payment is above what remains on the invoice: ")
                   + Formatters::fixed(remaining, decimals) + QLatin1Char(' ') + currency)
                      .toStdString())
    , _remaining(remaining)
    , _currency(currency)
    , _decimals(decimals)
{
}

MissingRateException::MissingRateException(const QString& fromCurrency, const QString& toCurrency, const QDateTime& day)
    : DataRefusal(
        DataErrorKind::NoRateForDay,
        ("No exchange rate for " + fromCurrency + " to " + toCurrency + " on " + Formatters::day(day)).toStdString())
    , _fromCurrency(fromCurrency)
    , _toCurrency(toCurrency)
    , _day(day)
{
}

} // namespace ledrovo
