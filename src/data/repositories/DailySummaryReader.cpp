#include "data/repositories/DailySummaryReader.h"

#include "data/database/AppDatabase.h"
#include "data/repositories/CurrencyRepository.h"
#include "platform/money/BookCurrency.h"
#include "platform/money/Money.h"
#include "platform/sql/ResultCursor.h"

namespace ledrovo
{

namespace
{

// Every line of the tenant's posted entries of the day (drafts and void entries are not in the books), newest
// entry first and its lines in order, with the name and the type of the line's account (any tenant, deleted or
// not, as a lookup by id finds it). Read by position: the columns stay in this order.
const QString dayLinesSql
    = QStringLiteral("SELECT t.description AS description, l.debit AS debit, l.credit AS credit, "
                     "       a.id AS account_id, a.name_ar AS name_ar, a.name_en AS name_en, "
                     "       at.code AS account_type "
                     "FROM transactions t "
                     "JOIN transaction_lines l ON l.transaction_id = t.id "
                     "LEFT JOIN accounts a ON a.id = l.account_id "
                     "LEFT JOIN account_types at ON at.id = a.account_type_id "
                     "WHERE t.tenant_id = ? AND t.transaction_date >= ? AND t.transaction_date < ? "
                     "  AND t.status = 'posted' "
                     "ORDER BY t.transaction_date DESC, t.created_at DESC, t.rowid DESC, l.line_order ASC");

// The day's payments by their date, each looked up in its debt: a day holds few payments, a business many debts.
const QString dayPaymentsSql = QStringLiteral("SELECT p.amount AS amount, d.debt_type AS debt_type, "
                                              "  d.currency AS currency "
                                              "FROM debt_payments p "
                                              "  CROSS JOIN debts d ON d.id = p.debt_id "
                                              "WHERE d.tenant_id = ? AND p.payment_date >= ? AND p.payment_date < ?");

const QString dayRatesSql = QStringLiteral("SELECT from_currency, to_currency, rate FROM exchange_rates "
                                           "WHERE tenant_id = ? AND created_at >= ? AND created_at < ? "
                                           "ORDER BY created_at DESC");

} // namespace

const QString DailySummaryReader::sheetCurrency = QString(BookCurrency::defaultCode);

DailySummaryReader::DailySummaryReader(AppDatabase& database)
    : _database(database)
{
}

DailySummaryData DailySummaryReader::read(sql::Executor& executor, const QString& tenantId, const QDate& day)
{
    const QDateTime start = day.startOfDay();
    const QDateTime end = day.addDays(1).startOfDay();
    const sql::SqlValues window = sql::values(tenantId, start, end);

    DailySummaryData summary;
    // Counted exactly, each amount held at its unit: the ledger's, and for payments in any currency, the finest any
    // currency has (every stored amount is whole there), so the sums are exact.
    const auto ledger = [](double amount) { return Money::held(amount, Money::ledgerDecimals); };
    const auto anyCurrency = [](double amount) { return Money::held(amount, Money::largestDecimals); };
    Money::Amount revenue = ledger(0.0);
    Money::Amount expenses = ledger(0.0);
    // Read in place, column by position: a busy day has hundreds of lines.
    executor.selectEach(dayLinesSql, window, [&](const sql::ResultCursor& line) {
        const QString description = line.read<std::optional<QString>>(0).value_or(QString());
        const double debit = line.read<double>(1);
        const double credit = line.read<double>(2);
        std::optional<QString> accountName;
        if (!line.isNull(3)) {
            const std::optional<QString> nameAr = line.read<std::optional<QString>>(4);
            accountName = nameAr && !nameAr->isEmpty() ? *nameAr : line.read<QString>(5);
        }
        const QString accountType = line.read<std::optional<QString>>(6).value_or(QString());
        // Money and other assets come in on the debit side; every other account gains on the credit side.
        const bool isAsset = accountType == QLatin1String("asset");
        if (debit > 0)
            summary.transactions.append({description, debit, isAsset, accountName});
        if (credit > 0)
            summary.transactions.append({description, credit, !isAsset, accountName});
        if (accountType == QLatin1String("revenue"))
            revenue += ledger(credit) - ledger(debit);
        else if (accountType == QLatin1String("expense"))
            expenses += ledger(debit) - ledger(credit);
    });
    summary.totalRevenue = revenue.toDouble();
    summary.totalExpenses = expenses.toDouble();
    Money::Amount collected = anyCurrency(0.0);
    Money::Amount paidOut = anyCurrency(0.0);
    QMap<QString, Money::Amount> collectedElsewhere;
    QMap<QString, Money::Amount> paidOutElsewhere;
    const sql::Statement payments = dayPaymentsStatement(tenantId, day);
    for (const sql::SqlRow& payment : executor.select(payments.text, payments.arguments)) {
        const double amount = payment.read<double>(QStringLiteral("amount"));
        const bool isCollected = payment.read<QString>(QStringLiteral("debt_type")) == QStringLiteral("receivable");
        const QString currency = payment.read<QString>(QStringLiteral("currency"));
        if (currency == sheetCurrency)
            (isCollected ? collected : paidOut) += anyCurrency(amount);
        else
            (isCollected ? collectedElsewhere : paidOutElsewhere)[currency] += anyCurrency(amount);
    }
    summary.collected = collected.toDouble();
    summary.paidOut = paidOut.toDouble();
    QStringList held {sheetCurrency};
    held << collectedElsewhere.keys() << paidOutElsewhere.keys();
    for (const QString& currency : std::as_const(held))
        summary.decimals.insert(currency, CurrencyRepository::decimalsOf(executor, CurrenciesTable(), currency));
    for (auto total = collectedElsewhere.cbegin(); total != collectedElsewhere.cend(); ++total)
        summary.collectedInOtherCurrencies.insert(total.key(), total.value().toDouble());
    for (auto total = paidOutElsewhere.cbegin(); total != paidOutElsewhere.cend(); ++total)
        summary.paidOutInOtherCurrencies.insert(total.key(), total.value().toDouble());
    for (const sql::SqlRow& rate : executor.select(dayRatesSql, window))
        summary.exchangeRates.append({rate.read<QString>(QStringLiteral("from_currency")),
                                      rate.read<QString>(QStringLiteral("to_currency")),
                                      rate.read<double>(QStringLiteral("rate"))});
    return summary;
}

int DailySummaryData::decimalsOf(const QString& currency) const
{
    return decimals.value(currency, Money::defaultDecimals);
}

sql::Statement DailySummaryReader::dayPaymentsStatement(const QString& tenantId, const QDate& day)
{
    return {dayPaymentsSql, sql::values(tenantId, day.startOfDay(), day.addDays(1).startOfDay())};
}

QCoro::Task<DailySummaryData> DailySummaryReader::readDay(QString tenantId, QDate day)
{
    auto readOnWorker = [tenantId, day](sql::Executor& executor) { return read(executor, tenantId, day); };
    co_return co_await _database.run(std::move(readOnWorker));
}

sql::Subscription* DailySummaryReader::watchDay(const QString& tenantId,
                                                const QDate& day,
                                                QObject* context,
                                                std::function<void(const DailySummaryData&)> onData,
                                                std::function<void(const QString&)> onError) const
{
    return _database.watchJob<DailySummaryData>(
        [tenantId, day](sql::Executor& executor) { return read(executor, tenantId, day); },
        context,
        std::move(onData),
        std::move(onError));
}

} // namespace ledrovo
