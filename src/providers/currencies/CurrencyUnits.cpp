/*
 * Turns each reading of the currency rows into a map of decimals by code, and sends every lookup
 * through CurrencyRepository's rule, whether or not the map holds the code.
 */
#include "providers/currencies/CurrencyUnits.h"

#include "data/repositories/CurrencyRepository.h"
#include "providers/RepositoryProviders.h"
#include "providers/WatchedStream.h"

namespace ledrovo
{

CurrencyUnits CurrencyUnits::of(const QList<Currency>& rows)
{
    CurrencyUnits units;
    for (const Currency& row : rows)
        units.decimals.insert(row.code, row.decimals);
    return units;
}

int CurrencyUnits::decimalsOf(const QString& code) const
{
    // Found by iterator rather than read with a default, so stored decimals of 0 stay distinct
    // from a missing code, which leaves `row` empty for the repository to decide.
    const auto found = decimals.constFind(code);
    std::optional<Currency> row;
    if (found != decimals.cend())
        row = Currency {.code = code, .decimals = *found};
    return CurrencyRepository::decimalsOf(code, row);
}

Stream<CurrencyUnits> CurrencyChoices::units(Ref& ref)
{
    std::shared_ptr<CurrencyRepository> repository = ref.watch(currencyRepositoryProvider);
    return watchedStream<CurrencyUnits>(
        repository, [](const CurrencyRepository& source, QObject* context, auto onData, auto onError) {
            source.watchAllCurrencies(
                context, [onData](const QList<Currency>& rows) { onData(CurrencyUnits::of(rows)); }, onError);
        });
}

} // namespace ledrovo
