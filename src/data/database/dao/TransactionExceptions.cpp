/*
 * Turns a failed debit and credit comparison into a refusal whose kind, English message and
 * display values are all fixed before the DataRefusal base is built.
 */
#include "data/database/dao/TransactionExceptions.h"

#include "platform/text/Formatters.h"

#include <QString>

#include <cmath>

namespace ledrovo
{

// Adds no state of its own: kind, message and values go straight to DataRefusal.
TransactionException::TransactionException(DataErrorKind kind, const std::string& message, QStringList values)
    : DataRefusal(kind, message, std::move(values))
{
}

// The difference is absolute, so 100 against 90.5 and 90.5 against 100 both report "9.5"; only the
// two totals, not the difference, go into the value list.
UnbalancedTransactionException::UnbalancedTransactionException(double totalDebit, double totalCredit)
    // Totals in their shortest round-trip form with ".0" on whole numbers: 100 → "100.0".
    : TransactionException(
        DataErrorKind::EntryUnbalanced,
        QStringLiteral("Transaction is not balanced. Total Debit: %1, Total Credit: %2, Difference: %3")
            .arg(Formatters::shortest(totalDebit),
                 Formatters::shortest(totalCredit),
                 Formatters::shortest(std::abs(totalDebit - totalCredit)))
            .toStdString(),
        {Formatters::shortest(totalDebit), Formatters::shortest(totalCredit)})
    , _totalDebit(totalDebit)
    , _totalCredit(totalCredit)
{
}

} // namespace ledrovo
