#pragma once

// The active currencies and the daily exchange rates: records a rate entered by the user
// (queued for the server in the same database transaction) and answers the rate questions.
// Rates serve display and conversion: an invoice in another currency than the book's posts its entry
// converted at its day's rate, but no stored amount is ever converted afterwards.
//
// A day's window runs from local midnight of that calendar day (inclusive) to 86,400 seconds
// later (exclusive): a rate at 00:00:00 belongs to the day that starts there, one at 23:59:59 to
// the day before.

#include "data/database/dao/SyncDao.h"
#include "data/database/tables/Currencies.h"
#include "data/database/tables/ExchangeRates.h"
#include "data/database/tables/Tenants.h"
#include "data/repositories/NewExchangeRate.h"
#include "data/sync/SyncRun.h"
#include "platform/http/Json.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace ledrovo
{

class AppDatabase;
class HttpClient;

class CurrencyRepository
{
public:
    // Without an HTTP client the repository works locally only.
    explicit CurrencyRepository(AppDatabase& database, HttpClient* http = nullptr);

    // The active currencies by display order (shared by all tenants), again after every change,
    // until `context` is deleted.
    sql::Subscription* watchCurrencies(QObject* context,
                                       std::function<void(const QList<Currency>&)> onData,
                                       std::function<void(const QString&)> onError = {}) const;

    // Every currency row, active or withdrawn (a record stored in a withdrawn one keeps its unit), by display order,
    // again after every change, until `context` is deleted.
    sql::Subscription* watchAllCurrencies(QObject* context,
                                          std::function<void(const QList<Currency>&)> onData,
                                          std::function<void(const QString&)> onError = {}) const;

    // Stores a "manual" rate and queues ("exchange_rate", "create"), both or neither.
    QCoro::Task<ExchangeRate> recordRate(NewExchangeRate rate);

    // The rate of the pair's live row with the newest effective date; none when there is none.
    // Only the exact pair is read, never its reverse.
    QCoro::Task<std::optional<double>> getLatestRate(QString tenantId, QString fromCurrency, QString toCurrency);
    // Live rates whose effective date falls in the day's window, newest effective date first.
    QCoro::Task<QList<ExchangeRate>> getRatesForDate(QString tenantId, QDateTime date);
    // The same inside a transaction the caller runs.
    QList<ExchangeRate> getRatesForDate(sql::Executor& executor, const QString& tenantId, const QDateTime& date) const;
    // What one unit of `fromCurrency` is worth in `toCurrency` by the given rates (a day's, newest first): the
    // first positive finite rate of the pair either way round, 1 over it when recorded the other way; none
    // when there is none.
    static std::optional<double>
    rateBetween(const QList<ExchangeRate>& rates, const QString& fromCurrency, const QString& toCurrency);
    // The decimals of the currency's row (its smallest unit), which every rule of Money takes; for a currency the book
    // does not list, or whose stored decimals are out of range, those its code is known by (Money::decimalsOf).
    static int decimalsOf(sql::Executor& executor, const CurrenciesTable& currencies, const QString& code);
    // The same of a currency's row as read; none when the book does not list the currency.
    static int decimalsOf(const QString& code, const std::optional<Currency>& currency);
    // The decimals of the currency's row, read on the database worker.
    QCoro::Task<int> getDecimals(QString code);
    // The business's own currency, which its ledger is kept in: the currency of its tenants row, or
    // BookCurrency::defaultCode while its profile is not stored or names none.
    static QString bookCurrencyOf(sql::Executor& executor, const TenantsTable& tenants, const QString& tenantId);
    // The same, again after every write to the business's row (its profile saved here or pulled from the server),
    // until `context` is deleted.
    sql::Subscription* watchBookCurrency(const QString& tenantId,
                                         QObject* context,
                                         std::function<void(const QString&)> onData,
                                         std::function<void(const QString&)> onError = {}) const;
    // Rates recorded (created) in the day's window whatever their effective date, deleted ones
    // included, newest first.
    QCoro::Task<QList<ExchangeRate>> getRatesByDate(QString tenantId, QDateTime date);
    // At most 50 rates of the pair, deleted ones included, newest effective date first.
    QCoro::Task<QList<ExchangeRate>> getRateHistory(QString tenantId, QString fromCurrency, QString toCurrency);

private:
    AppDatabase& _database;
    HttpClient* _http = nullptr;
    SyncDao _syncDao;
};

} // namespace ledrovo
