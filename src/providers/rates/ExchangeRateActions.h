#pragma once

// What the exchange-rates screen and its dialogs read and record, without a widget: the current tenant's rates of
// today, a pair's history, and a rate the user records (stored and queued for the server together). A read that
// fails is logged and comes back empty: the screen shows a day without rates, a pair without history.
//
//     ExchangeRateActions rates(container);
//     const QList<ExchangeRate> today = co_await rates.today();
//     co_await rates.record(typedRate);

#include "data/database/tables/ExchangeRates.h"
#include "data/repositories/NewExchangeRate.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <memory>
#include <optional>

namespace ledrovo
{

class CurrencyRepository;
class ProviderContainer;

class ExchangeRateActions
{
public:
    explicit ExchangeRateActions(ProviderContainer& container);

    // The rates effective today, newest first; none without a tenant.
    QCoro::Task<QList<ExchangeRate>> today() const;
    // At most 50 rates of the pair, newest first; none without a tenant.
    QCoro::Task<QList<ExchangeRate>> history(QString fromCurrency, QString toCurrency) const;
    QCoro::Task<> record(NewExchangeRate rate) const;
    // The latest rates are read once per pair: after a new rate the pairs shown read theirs again.
    static void readRatesAgain(ProviderContainer& container, const QList<std::pair<QString, QString>>& pairs);

private:
    std::shared_ptr<CurrencyRepository> _currencies;
    std::optional<QString> _tenantId;
};

} // namespace ledrovo
