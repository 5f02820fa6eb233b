#pragma once

// The refusals of postings to the ledger, each with the facts its sentence needs as fields; the error mapper
// (ErrorMessages) words them for the user, and what() keeps the English detail for the log.

#include "data/errors/DataError.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace ledrovo
{

// One fixed account a posting needs that cannot be used: its code is held by an account of another type.
struct FixedAccountProblem
{
    QString code; // "1100"
    QString name; // the fixed account's Arabic name, "الصندوق"
    QString neededType; // the Arabic name of the type it must be of, "الأصول"
    QString storedType; // the Arabic name of the type the account under the code is of; empty when unknown

    bool operator==(const FixedAccountProblem&) const = default;
};

// Fixed accounts the posting needs (cash 1100, receivables 1200, sales 4000 ...) whose codes are held by accounts
// of other types: one problem per account.
class FixedAccountException : public DataRefusal
{
public:
    explicit FixedAccountException(QList<FixedAccountProblem> problems);

    const QList<FixedAccountProblem>& problems() const { return _problems; }

private:
    QList<FixedAccountProblem> _problems;
};

// A payment above what an invoice still asks.
class PaymentAboveRemainingException : public DataRefusal
{
public:
    PaymentAboveRemainingException(double remaining, const QString& currency, int decimals);

    double remaining() const { return _remaining; }
    const QString& currency() const { return _currency; }
    // The currency's decimals, which the remainder is told with.
    int decimals() const { return _decimals; }

private:
    double _remaining;
    QString _currency;
    int _decimals;
};

// No exchange rate on the day an entry in another currency than the book's is posted.
class MissingRateException : public DataRefusal
{
public:
    MissingRateException(const QString& fromCurrency, const QString& toCurrency, const QDateTime& day);

    const QString& fromCurrency() const { return _fromCurrency; }
    const QString& toCurrency() const { return _toCurrency; }
    const QDateTime& day() const { return _day; }

private:
    QString _fromCurrency;
    QString _toCurrency;
    QDateTime _day;
};

} // namespace ledrovo
