/*
 * Builds queries over the currencies, exchange rates and tenants tables and hands them to the
 * database, either once as a task or repeatedly as a subscription. The one write stores a
 * hand-entered rate together with its entry in the sync queue. Day questions go through one window
 * helper, so they agree on where a day starts and ends. Conversion takes two steps: a caller reads
 * the rates of a day, then passes that list to a pure lookup whose answer depends on the list's
 * order. Decimals and the book currency fall back to known values when no row supplies them.
 */
#include "data/repositories/CurrencyRepository.h"

#include "data/database/AppDatabase.h"
#include "data/repositories/AmountChecks.h"
#include "data/repositories/QueuedWrite.h"
#include "data/sync/PullRequest.h"
#include "data/sync/PushLoop.h"
#include "data/sync/ServerJson.h"
#include "data/sync/SyncedTables.h"
#include "data/sync/VersionedUpsert.h"
#include "platform/money/BookCurrency.h"
#include "platform/money/KnownCurrencies.h"
#include "platform/money/Money.h"
#include "platform/services/Clock.h"

#include <QUuid>

#include <cmath>

namespace ledrovo
{

namespace
{

// A business without a stored profile, or whose profile names no currency, keeps its book in the default one.
QString bookCurrencyOfRow(const std::optional<Tenant>& tenant)
{
    // Trimming comes before the emptiness test, so a currency of blanks counts as none, and " USD
    // " is returned as "USD", fit for comparing with stored codes.
    const QString currency = tenant ? tenant->currency.trimmed() : QString();
    return currency.isEmpty() ? QString(BookCurrency::defaultCode) : currency;
}

constexpr qint64 secondsPerDay = 86400;
constexpr qint64 rateHistoryLimit = 50;

// Half-open, so that a rate at exactly midnight falls in one day and not in two neighbouring ones.
struct DayWindow
{
    QDateTime start; // inclusive
    QDateTime end; // exclusive
};

DayWindow dayWindowOf(const QDateTime& date)
{
    // The calendar day is picked after the change to local time. At UTC+2, 22:30 UTC on 1 March is
    // 00:30 on 2 March, so the window starts at local midnight of 2 March; taking the date
    // straight from the UTC value would choose 1 March.
    const QDateTime midnight(date.toLocalTime().date(), QTime(0, 0), Qt::LocalTime);
    return {midnight, midnight.addSecs(secondsPerDay)};
}

// Live rates whose effective date falls in the day's window, newest effective date first.
auto ratesOfDay(AppDatabase& database, const QString& tenantId, const QDateTime& date)
{
    // Only the query is built here; running it is left to the caller, so the task and the
    // transaction overload of getRatesForDate share one filter and one order. rateBetween relies
    // on that order to prefer the newest rate.
    const DayWindow day = dayWindowOf(date);
    return sql::select(database.exchangeRates())
        .where(QStringLiteral("tenant_id = ? AND effective_date >= ? AND effective_date < ? AND deleted_at IS NULL"),
               tenantId,
               day.start,
               day.end)
        .orderBy(QStringLiteral("effective_date DESC"));
}

} // namespace

CurrencyRepository::CurrencyRepository(AppDatabase& database, HttpClient* http)
    : _database(database)
    , _http(http)
    , _syncDao(database)
{
}

sql::Subscription* CurrencyRepository::watchCurrencies(QObject* context,
                                                       std::function<void(const QList<Currency>&)> onData,
                                                       std::function<void(const QString&)> onError) const
{
    return _database.watch(sql::select(_database.currencies())
                               .where(QStringLiteral("is_active = ?"), true)
                               .orderBy(QStringLiteral("display_order ASC")),
                           context,
                           std::move(onData),
                           std::move(onError));
}

sql::Subscription* CurrencyRepository::watchAllCurrencies(QObject* context,
                                                          std::function<void(const QList<Currency>&)> onData,
                                                          std::function<void(const QString&)> onError) const
{
    return _database.watch(sql::select(_database.currencies()).orderBy(QStringLiteral("display_order ASC")),
                           context,
                           std::move(onData),
                           std::move(onError));
}

QCoro::Task<ExchangeRate> CurrencyRepository::recordRate(NewExchangeRate rate)
{
    // Checked before the id and the row are made. This is an ordinary function that passes on a
    // task, not a coroutine, so the check runs at the call itself and not when the task is
    // awaited.
    amountchecks::requireFinite(rate.rate, "Rate");
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // One reading of the clock serves both the row's creation time and the queued write. The
    // creation time is also what getRatesByDate later selects by.
    const QDateTime now = Clock::now();
    const QString source = QStringLiteral("manual");
    const ExchangeRatesCompanion row {
        .id = id,
        .tenantId = rate.tenantId,
        .fromCurrency = rate.fromCurrency,
        .toCurrency = rate.toCurrency,
        .rate = rate.rate,
        .effectiveDate = rate.effectiveDate,
        .source = std::optional<QString>(source),
        .notes = rate.notes,
        .createdAt = now,
    };
    // The server takes the tenant from the request, so the payload carries none.
    return writeQueuedCreate(
        _database,
        _syncDao,
        syncedtables::exchangeRates(),
        row,
        now,
        [rates = _database.exchangeRates(), row](sql::Executor& executor) { executor.insert(rates, row); });
}

// The arguments are taken by value because a coroutine can outlive the caller's variables while it
// is suspended.
QCoro::Task<std::optional<double>>
CurrencyRepository::getLatestRate(QString tenantId, QString fromCurrency, QString toCurrency)
{
    // A soft-deleted rate was withdrawn by its author: it must never be offered as current.
    const std::optional<ExchangeRate> latest = co_await _database.getSingleOrNull(
        sql::select(_database.exchangeRates())
            .where(QStringLiteral("tenant_id = ? AND from_currency = ? AND to_currency = ? AND deleted_at IS NULL"),
                   tenantId,
                   fromCurrency,
                   toCurrency)
            .orderBy(QStringLiteral("effective_date DESC"))
            .limit(1));
    if (!latest)
        co_return std::nullopt;
    co_return latest->rate;
}

QCoro::Task<QList<ExchangeRate>> CurrencyRepository::getRatesForDate(QString tenantId, QDateTime date)
{
    return _database.get(ratesOfDay(_database, tenantId, date));
}

QList<ExchangeRate>
CurrencyRepository::getRatesForDate(sql::Executor& executor, const QString& tenantId, const QDateTime& date) const
{
    return executor.get(ratesOfDay(_database, tenantId, date));
}

int CurrencyRepository::decimalsOf(sql::Executor& executor, const CurrenciesTable& currencies, const QString& code)
{
    const std::optional<Currency> currency
        = executor.getSingleOrNull(sql::select(currencies).where(QStringLiteral("code = ?"), code));
    return decimalsOf(code, currency);
}

int CurrencyRepository::decimalsOf(const QString& code, const std::optional<Currency>& currency)
{
    // A missing row is passed on as an empty optional instead of a number, which leaves the
    // fallback by code to Money.
    return Money::decimalsOf(code.toStdString(),
                             currency ? std::optional<long long>(currency->decimals) : std::nullopt);
}

QCoro::Task<int> CurrencyRepository::getDecimals(QString code)
{
    // The job owns a copy of the code and makes its own table description, so it needs nothing
    // from the repository while it runs on the worker.
    auto read = [code](sql::Executor& executor) { return decimalsOf(executor, CurrenciesTable(), code); };
    co_return co_await _database.run(std::move(read));
}

QString
CurrencyRepository::bookCurrencyOf(sql::Executor& executor, const TenantsTable& tenants, const QString& tenantId)
{
    return bookCurrencyOfRow(executor.getSingleOrNull(sql::select(tenants).where(QStringLiteral("id = ?"), tenantId)));
}

sql::Subscription* CurrencyRepository::watchBookCurrency(const QString& tenantId,
                                                         QObject* context,
                                                         std::function<void(const QString&)> onData,
                                                         std::function<void(const QString&)> onError) const
{
    std::function<void(const QList<Tenant>&)> onRows = [onData = std::move(onData)](const QList<Tenant>& rows) {
        // No row is a normal result here: it becomes an empty optional and ends in the default
        // code, so the listener receives a usable currency even before the profile is stored.
        onData(bookCurrencyOfRow(rows.isEmpty() ? std::nullopt : std::optional<Tenant>(rows.first())));
    };
    return _database.watch(sql::select(_database.tenants()).where(QStringLiteral("id = ?"), tenantId).limit(1),
                           context,
                           std::move(onRows),
                           std::move(onError));
}

// List order decides, not direction: a newer reversed rate wins over an older direct one. Equal
// codes get no special treatment, so without a matching row the result is none, not 1.
std::optional<double> CurrencyRepository::rateBetween(const QList<ExchangeRate>& rates,
                                                      const QString& fromCurrency,
                                                      const QString& toCurrency)
{
    for (const ExchangeRate& rate : rates) {
        // Zero would make the reversed case divide by zero. The finite test is needed as well,
        // since NaN passes the comparison and infinity would turn into a reversed rate of 0.
        if (rate.rate <= 0.0 || !std::isfinite(rate.rate))
            continue;
        if (rate.fromCurrency == fromCurrency && rate.toCurrency == toCurrency)
            return rate.rate;
        // With a recorded rate of 4 from A to B, asking for B to A gives 1 / 4 = 0.25.
        if (rate.fromCurrency == toCurrency && rate.toCurrency == fromCurrency)
            return 1.0 / rate.rate;
    }
    return std::nullopt;
}

QCoro::Task<QList<ExchangeRate>> CurrencyRepository::getRatesByDate(QString tenantId, QDateTime date)
{
    // The same window as in getRatesForDate, but held against the creation time: a rate entered
    // today and effective yesterday is found here under today, and there under yesterday.
    const DayWindow day = dayWindowOf(date);
    return _database.get(
        sql::select(_database.exchangeRates())
            .where(QStringLiteral("tenant_id = ? AND created_at >= ? AND created_at < ?"), tenantId, day.start, day.end)
            .orderBy(QStringLiteral("created_at DESC")));
}

QCoro::Task<QList<ExchangeRate>>
CurrencyRepository::getRateHistory(QString tenantId, QString fromCurrency, QString toCurrency)
{
    // The limit applies after the sort, so a long history loses its oldest effective dates first.
    return _database.get(sql::select(_database.exchangeRates())
                             .where(QStringLiteral("tenant_id = ? AND from_currency = ? AND to_currency = ?"),
                                    tenantId,
                                    fromCurrency,
                                    toCurrency)
                             .orderBy(QStringLiteral("effective_date DESC"))
                             .limit(rateHistoryLimit));
}

} // namespace ledrovo
