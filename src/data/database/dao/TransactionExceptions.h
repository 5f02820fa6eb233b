#pragma once

// The refusals of the double-entry rules. Screens print what() as it stands, so each
// message is the whole text a user sees.

#include <stdexcept>
#include <string>

class QString;

namespace ledrovo
{

// Common base: callers that only need "the rules said no" catch this one.
class TransactionException : public std::runtime_error
{
public:
    explicit TransactionException(const std::string& message);
    explicit TransactionException(const QString& message);
};

// Too few lines, a malformed line, or posting an entry that is not a draft.
class TransactionValidationException : public TransactionException
{
public:
    using TransactionException::TransactionException;
};

// Total debit and total credit differ by more than the entry tolerance.
class UnbalancedTransactionException : public TransactionException
{
public:
    UnbalancedTransactionException(double totalDebit, double totalCredit);

    double totalDebit() const { return _totalDebit; }
    double totalCredit() const { return _totalCredit; }

private:
    double _totalDebit;
    double _totalCredit;
};

// Posting an id that names no entry.
class TransactionNotFoundException : public TransactionException
{
public:
    using TransactionException::TransactionException;
};

} // namespace ledrovo
