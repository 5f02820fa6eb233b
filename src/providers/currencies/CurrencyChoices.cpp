#include "providers/currencies/CurrencyChoices.h"

#include "platform/money/BookCurrency.h"
#include "providers/DataProviders.h"
#include "providers/DatabaseProviders.h"
#include "providers/WatchedStream.h"

#include <algorithm>

namespace ledrovo::CurrencyChoices
{

QList<CurrencyChoice> of(const QList<Currency>& currencies)
{
    QList<CurrencyChoice> choices;
    choices.reserve(currencies.size());
    for (const Currency& currency : currencies)
        choices.append({currency.code, currency.code + QStringLiteral(" - ") + currency.nameAr});
    return choices;
}

QList<CurrencyChoice> keeping(QList<CurrencyChoice> choices, const QString& code)
{
    const bool isOffered = std::any_of(
        choices.cbegin(), choices.cend(), [&](const CurrencyChoice& choice) { return choice.code == code; });
    if (!code.isEmpty() && !isOffered)
        choices.append({code, code});
    return choices;
}

QList<CurrencyChoice> build(Ref& ref)
{
    return of(ref.watch(currenciesProvider).valueOr({}));
}

Stream<QString> bookCurrency(Ref& ref)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<CurrencyRepository> currencies = ref.watch(currencyRepositoryProvider);
    if (!tenantId)
        return Stream<QString>::just(QString(BookCurrency::defaultCode));
    return watchedStream<QString>(
        currencies,
        [tenant = *tenantId](const CurrencyRepository& source, QObject* context, auto onData, auto onError) {
            source.watchBookCurrency(tenant, context, onData, onError);
        });
}

} // namespace ledrovo::CurrencyChoices
