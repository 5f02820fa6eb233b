#pragma once

// The sheet of one day: the day's revenue and expenses and the lines of every entry posted that day (drafts and
// void entries are left out), the exchange rates recorded that day and the payments made that day on the
// tenant's debts, those an invoice's payment made on its debt included, added up per currency. A day runs from its
// local midnight to the next, the next midnight excluded. Read in one job on the database worker; watched, it is read
// again after every write to a table it reads.
//
//     DailySummaryReader reader(database);
//     reader.watchDay(tenantId, QDate(2025, 7, 3), this, [this](const DailySummaryData& day) { show(day); });

#include "platform/sql/Database.h"
#include "platform/sql/Query.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

namespace ledrovo
{

class AppDatabase;

// One side of one journal line.
struct TransactionSummary
{
    QString description; // the entry's description, "" when it has none
    double amount = 0.0;
    // Whether the line adds to its account as money coming in: a debit on an asset account (cash received),
    // a credit on any other account.
    bool isIncome = false;
    std::optional<QString> accountName {}; // Arabic, else English; none for an unknown account

    bool operator==(const TransactionSummary&) const = default;
};

struct ExchangeRateSummary
{
    QString fromCurrency;
    QString toCurrency;
    double rate = 0.0;

    bool operator==(const ExchangeRateSummary&) const = default;
};

struct DailySummaryData
{
    double totalRevenue = 0.0; // credits less debits on revenue accounts
    double totalExpenses = 0.0; // debits less credits on expense accounts
    QList<TransactionSummary> transactions {}; // newest entry first, its lines in their order
    QList<ExchangeRateSummary> exchangeRates {}; // newest first
    // Payments on debts in the sheet's own currency (sheetCurrency, the one its amounts are written in): on
    // receivable debts, an invoice's debt included, and on every other debt.
    double collected = 0.0;
    double paidOut = 0.0;
    // Payments on debts in other currencies, by currency code: never added to the figures above or to each other.
    QMap<QString, double> collectedInOtherCurrencies {};
    QMap<QString, double> paidOutInOtherCurrencies {};
    // The decimals of each currency the debt figures are in, by code (the sheet's own among them once it has any).
    QMap<QString, int> decimals {};

    // The decimals of a currency of the debt figures; Money::defaultDecimals for one the sheet does not hold.
    int decimalsOf(const QString& currency) const;

    bool operator==(const DailySummaryData&) const = default;
};

class DailySummaryReader
{
public:
    // The currency the sheet's amounts are written in (" ج.س").
    static const QString sheetCurrency;

    explicit DailySummaryReader(AppDatabase& database);

    QCoro::Task<DailySummaryData> readDay(QString tenantId, QDate day);
    sql::Subscription* watchDay(const QString& tenantId,
                                const QDate& day,
                                QObject* context,
                                std::function<void(const DailySummaryData&)> onData,
                                std::function<void(const QString&)> onError) const;

    // Thread: the database worker.
    static DailySummaryData read(sql::Executor& executor, const QString& tenantId, const QDate& day);

    // The read of the day's payments, for the tests that pin its plan.
    static sql::Statement dayPaymentsStatement(const QString& tenantId, const QDate& day);

private:
    AppDatabase& _database;
};

} // namespace ledrovo
