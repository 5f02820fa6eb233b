#include "data/database/dao/TransactionExceptions.h"

#include "core/utils/Formatters.h"

#include <QString>

#include <cmath>

namespace ledrovo
{

TransactionException::TransactionException(const std::string& message)
    : std::runtime_error(message)
{
}

TransactionException::TransactionException(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

UnbalancedTransactionException::UnbalancedTransactionException(double totalDebit, double totalCredit)
    // Totals in their shortest round-trip form with ".0" on whole numbers: 100 → "100.0".
    : TransactionException(
        QStringLiteral("Transaction is not balanced. Total Debit: %1, Total Credit: %2, Difference: %3")
            .arg(Formatters::shortest(totalDebit),
                 Formatters::shortest(totalCredit),
                 Formatters::shortest(std::abs(totalDebit - totalCredit))))
    , _totalDebit(totalDebit)
    , _totalCredit(totalCredit)
{
}

} // namespace ledrovo
