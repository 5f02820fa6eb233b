/*
 * Reads and records exchange rates through the currency repository. The repository and the tenant
 * are taken from the container once, at construction, so an object kept across a change of tenant
 * goes on reading for the former one. The two reads turn a missing tenant or a std::exception into
 * an empty list. Recording does not invalidate anything itself: the caller follows it with
 * readRatesAgain for the pairs on show.
 */
#include "providers/rates/ExchangeRateActions.h"

#include "platform/services/AppLogger.h"
#include "platform/services/Clock.h"
#include "platform/state/ProviderContainer.h"
#include "providers/DataProviders.h"
#include "providers/DatabaseProviders.h"

namespace ledrovo
{

ExchangeRateActions::ExchangeRateActions(ProviderContainer& container)
    : _currencies(container.read(currencyRepositoryProvider))
    , _tenantId(container.read(currentTenantIdProvider))
{
}

QCoro::Task<QList<ExchangeRate>> ExchangeRateActions::today() const
{
    if (!_tenantId)
        co_return {};
    // The repository and the tenant are copied into the coroutine before it suspends, so the read
    // can finish even if this object is destroyed meanwhile.
    std::shared_ptr<CurrencyRepository> currencies = _currencies;
    const QString tenant = *_tenantId;
    const QDateTime now = Clock::now();
    try {
        co_return co_await currencies->getRatesForDate(tenant, now);
    } catch (const std::exception& error) {
        AppLogger::e(QStringLiteral("Error reading today's exchange rates"), error);
    }
    co_return {};
}

QCoro::Task<QList<ExchangeRate>> ExchangeRateActions::history(QString fromCurrency, QString toCurrency) const
{
    if (!_tenantId)
        co_return {};
    std::shared_ptr<CurrencyRepository> currencies = _currencies;
    const QString tenant = *_tenantId;
    try {
        co_return co_await currencies->getRateHistory(tenant, fromCurrency, toCurrency);
    } catch (const std::exception& error) {
        AppLogger::e(QStringLiteral("Error reading an exchange-rate history"), error);
    }
    co_return {};
}

QCoro::Task<> ExchangeRateActions::record(NewExchangeRate rate) const
{
    std::shared_ptr<CurrencyRepository> currencies = _currencies;
    // Unlike the reads, nothing is caught here: a failed write reaches whoever awaits it and
    // cannot pass for a success.
    co_await currencies->recordRate(std::move(rate));
}

void ExchangeRateActions::readRatesAgain(ProviderContainer& container, const QList<std::pair<QString, QString>>& pairs)
{
    for (const auto& [from, to] : pairs)
        container.invalidate(exchangeRateProvider(CurrencyPair {from, to}));
}

} // namespace ledrovo
