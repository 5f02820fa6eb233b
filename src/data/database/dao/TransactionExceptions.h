#pragma once

// The refusals of the double-entry rules: each a kind of DataError (the sentence the user reads comes from the
// error mapper), with the rules' own English text as what().

#include "data/errors/DataError.h"

#include <stdexcept>
#include <string>

namespace ledrovo
{

// Common base: callers that only need "the rules said no" catch this one.
class TransactionException : public DataRefusal
{
public:
    TransactionException(DataErrorKind kind, const std::string& message, QStringList values = {});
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
