#pragma once

#include "data/database/tables/TransactionLines.h"
#include "data/database/tables/Transactions.h"

#include <QList>

namespace ledrovo
{

// A journal entry with its lines, by line order.
struct TransactionWithLines
{
    Transaction transaction;
    QList<TransactionLine> lines;

    bool operator==(const TransactionWithLines&) const = default;
};

} // namespace ledrovo
