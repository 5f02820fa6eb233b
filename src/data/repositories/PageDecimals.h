#pragma once

// The decimals of the currency of each row of a page, read once for each currency on it, for lists that show every
// amount at its own currency's unit.
//
//     QList<DebtWithContact> rows = ...;
//     pagedecimals::fill(executor, rows, [](const DebtWithContact& row) { return row.debt.currency; });

#include "data/database/tables/Currencies.h"
#include "data/repositories/ContactWithBalance.h"
#include "data/repositories/CurrencyRepository.h"

#include <QHash>
#include <QList>
#include <QString>

namespace ledrovo::pagedecimals
{

// The decimals of the currencies a read meets, each looked up the first time only.
class Lookup
{
public:
    explicit Lookup(sql::Executor& executor)
        : _executor(executor)
    {
    }

    int of(const QString& currency)
    {
        auto found = _byCurrency.constFind(currency);
        if (found == _byCurrency.cend())
            found
                = _byCurrency.insert(currency, CurrencyRepository::decimalsOf(_executor, CurrenciesTable(), currency));
        return *found;
    }

private:
    sql::Executor& _executor;
    QHash<QString, int> _byCurrency;
};

// Sets each row's `decimals` to those of the currency `currencyOf` names for it.
template <typename Row, typename CurrencyOf>
void fill(sql::Executor& executor, QList<Row>& rows, CurrencyOf currencyOf)
{
    Lookup lookup(executor);
    for (Row& row : rows)
        row.decimals = lookup.of(currencyOf(row));
}

// Sets the decimals of each open balance of each contact to those of its currency.
inline void fillBalances(sql::Executor& executor, QHash<QString, ContactWithBalance>& contacts)
{
    Lookup lookup(executor);
    for (ContactWithBalance& contact : contacts) {
        for (CurrencyBalance& open : contact.byCurrency)
            open.decimals = lookup.of(open.currency);
    }
}

} // namespace ledrovo::pagedecimals
