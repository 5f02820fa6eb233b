#pragma once

// The smallest unit of every currency of the book, for the screens that count money while it is typed (the invoice
// form, the point of sale, the quick invoice): the decimals of each row of the currencies table, withdrawn rows
// included, as CurrencyRepository::decimalsOf gives them to the repositories that store the same amounts.
//
//     container.listen(currencyUnitsProvider, this, [this](const AsyncValue<CurrencyUnits>& units) {
//         show(units.valueOr({}).decimalsOf(QStringLiteral("KWD")));   // 3 once the table is read
//     }, true);

#include "data/database/tables/Currencies.h"
#include "platform/state/Providers.h"

#include <QHash>
#include <QList>
#include <QString>

namespace ledrovo
{

struct CurrencyUnits
{
    // The stored decimals of each row, by code.
    QHash<QString, qint64> decimals {};

    static CurrencyUnits of(const QList<Currency>& rows);
    // The currency's decimals; for one the book does not list (or while it is read), those its code is known by.
    int decimalsOf(const QString& code) const;

    bool operator==(const CurrencyUnits&) const = default;
};

namespace CurrencyChoices
{
Stream<CurrencyUnits> units(Ref& ref);
} // namespace CurrencyChoices

// Again after every write to the currencies table (a row pulled from the server, say).
inline const StreamProvider<CurrencyUnits> currencyUnitsProvider(&CurrencyChoices::units);

} // namespace ledrovo
