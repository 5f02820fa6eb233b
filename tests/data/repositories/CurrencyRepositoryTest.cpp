/*
 * Checks how exchange rates are recorded, queued and read back by pair, by day and as a history,
 * and that the list of active currencies follows changes. A rate carries two times, the date it
 * takes effect and the moment it was recorded, and the reads differ in which one they go by and in
 * whether they show soft-deleted rows. The fixture's record sets the book's clock before it
 * writes, so a test controls both times. Deletions and currency changes are written straight to
 * the tables.
 */
#include "RepositoryBook.h"

#include <gtest/gtest.h>

namespace ledrovo::testing
{
namespace
{

const QString usd = QStringLiteral("USD");
const QString sdg = QStringLiteral("SDG");

class CurrencyRepositoryTest : public ::testing::Test
{
protected:
    // Records a rate at the given moment of the clock; returns it.
    ExchangeRate record(const QString& tenantId,
                        const QString& from,
                        const QString& to,
                        double rate,
                        const QDateTime& effectiveDate,
                        const QDateTime& recordedAt = RepositoryBook::now())
    {
        // Runs on each call, so a test that gives no moment gets the default again and not the
        // time left by the previous rate.
        book.clock().setTime(recordedAt);
        return RepositoryBook::wait(book.currencies().recordRate(NewExchangeRate {
            .tenantId = tenantId,
            .fromCurrency = from,
            .toCurrency = to,
            .rate = rate,
            .effectiveDate = effectiveDate,
        }));
    }

    void softDelete(const ExchangeRate& rate)
    {
        // Marks the row as deleted and keeps it in the table, so a read that ignores the mark
        // still finds it.
        RepositoryBook::wait(
            book.database().update(book.database().exchangeRates(),
                                   ExchangeRatesCompanion {.deletedAt = std::optional(RepositoryBook::now())},
                                   sql::where(QStringLiteral("id = ?"), rate.id)));
    }

    RepositoryBook book;
};

// Keeps the order of the rows, so comparing the result checks the sorting as well as the
// selection.
QList<double> ratesOf(const QList<ExchangeRate>& rows)
{
    QList<double> rates;
    for (const ExchangeRate& row : rows)
        rates.append(row.rate);
    return rates;
}

TEST_F(CurrencyRepositoryTest, recordsAManualRateAndQueuesItWithoutTenant)
{
    const ExchangeRate rate = record(tenantA, usd, sdg, 600.5, RepositoryBook::at(2026, 3, 15, 0, 0, 0));

    EXPECT_EQ(rate.source, QStringLiteral("manual"));
    EXPECT_EQ(rate.version, 1);
    EXPECT_FALSE(rate.isSynced);
    EXPECT_FALSE(rate.deletedAt.has_value());
    const PendingSync queued = book.pendingSyncs().last();
    EXPECT_EQ(queued.entityType, QStringLiteral("exchange_rate"));
    EXPECT_EQ(queued.operation, QStringLiteral("create"));
    EXPECT_EQ(queued.entityId, rate.id);
    // Compared as text, so the order of the keys counts. The date has milliseconds and no zone,
    // and the tenant does not appear.
    EXPECT_EQ(queued.payload,
              QStringLiteral("{\"id\":\"%1\",\"from_currency\":\"USD\",\"to_currency\":\"SDG\",\"rate\":600.5,"
                             "\"effective_date\":\"2026-03-15T00:00:00.000\",\"source\":\"manual\",\"notes\":null}")
                  .arg(rate.id));
}

enum class DayRead
{
    ForDate, // by effective date, live rows only
    ByDate, // by the day the rate was recorded, deleted rows included
};

// Local date and time of the argument, kept apart until the test's time zone is in force.
struct DayWindowCase
{
    // Used as part of the test's name: letters and digits only, and unique in the table.
    const char* name;
    DayRead read;
    QDate day;
    QTime time;
    bool passedAsUtc;
    QList<double> expected;

    QDateTime date() const
    {
        const QDateTime local(day, time, Qt::LocalTime);
        // The instant stays the same but may fall on another calendar day. At UTC+2, 00:30 on
        // March 15 is 22:30 UTC on March 14, so a read that took the day from the argument without
        // converting it to local time would look at the wrong day.
        return passedAsUtc ? local.toUTC() : local;
    }
};

class DayWindow : public CurrencyRepositoryTest, public ::testing::WithParamInterface<DayWindowCase>
{
protected:
    // Rate n is effective and recorded as follows (day D is 2026-03-15, local time UTC+2):
    //   1: effective D 00:00:00,   recorded D-1 23:59:59
    //   2: effective D 23:59:59,   recorded D 00:00:00
    //   3: effective D-1 23:59:59, recorded D 23:59:59
    //   4: effective D+1 00:00:00, recorded D+1 00:00:00
    //   5: effective D 12:00:00,   recorded D 12:00:00, then soft-deleted
    //   6: like 2, but of another tenant
    void SetUp() override
    {
        // Rates 1 and 3 have their two times on different days, so a read that goes by the wrong
        // one returns the wrong rate. The others sit on the first or last second of a day, or test
        // the deletion mark and the tenant.
        record(tenantA,
               usd,
               sdg,
               1,
               RepositoryBook::at(2026, 3, 15, 0, 0, 0),
               RepositoryBook::at(2026, 3, 14, 23, 59, 59));
        record(tenantA,
               usd,
               sdg,
               2,
               RepositoryBook::at(2026, 3, 15, 23, 59, 59),
               RepositoryBook::at(2026, 3, 15, 0, 0, 0));
        record(tenantA,
               usd,
               sdg,
               3,
               RepositoryBook::at(2026, 3, 14, 23, 59, 59),
               RepositoryBook::at(2026, 3, 15, 23, 59, 59));
        record(
            tenantA, usd, sdg, 4, RepositoryBook::at(2026, 3, 16, 0, 0, 0), RepositoryBook::at(2026, 3, 16, 0, 0, 0));
        softDelete(record(tenantA,
                          usd,
                          sdg,
                          5,
                          RepositoryBook::at(2026, 3, 15, 12, 0, 0),
                          RepositoryBook::at(2026, 3, 15, 12, 0, 0)));
        record(tenantB,
               usd,
               sdg,
               6,
               RepositoryBook::at(2026, 3, 15, 23, 59, 59),
               RepositoryBook::at(2026, 3, 15, 0, 0, 0));
    }
};

TEST_P(DayWindow, holdsTheRatesOfThatLocalDay)
{
    // For day D, the read by effective date gives 2 and 1, latest first; 5 is deleted and 6
    // belongs to the other tenant. The read by recording time gives 3, 5 and 2, since it keeps the
    // deleted rate.
    const DayWindowCase& c = GetParam();
    const QList<ExchangeRate> rows = c.read == DayRead::ForDate
        ? RepositoryBook::wait(book.currencies().getRatesForDate(tenantA, c.date()))
        : RepositoryBook::wait(book.currencies().getRatesByDate(tenantA, c.date()));
    EXPECT_EQ(ratesOf(rows), c.expected);
}

// The time of day in the argument varies from midnight to 23:59:59 without moving the window: only
// the local day counts.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    DayWindow,
    ::testing::Values(
        DayWindowCase {"forDateFromMidnightTo235959", DayRead::ForDate, {2026, 3, 15}, {12, 0}, false, {2, 1}},
        DayWindowCase {"forDateTheDayBefore", DayRead::ForDate, {2026, 3, 14}, {12, 0}, false, {3}},
        DayWindowCase {"forDateTheDayAfter", DayRead::ForDate, {2026, 3, 16}, {23, 59, 59}, false, {4}},
        DayWindowCase {"forDateGivenInUtc", DayRead::ForDate, {2026, 3, 15}, {0, 30}, true, {2, 1}},
        DayWindowCase {
            "byDateKeepsDeletedNewestRecordedFirst", DayRead::ByDate, {2026, 3, 15}, {12, 0}, false, {3, 5, 2}},
        DayWindowCase {"byDateTheDayBefore", DayRead::ByDate, {2026, 3, 14}, {0, 0}, false, {1}},
        DayWindowCase {"byDateTheDayAfter", DayRead::ByDate, {2026, 3, 16}, {12, 0}, false, {4}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(CurrencyRepositoryTest, latestRateSkipsSoftDeletedRowsAndReadsOnlyTheExactPair)
{
    EXPECT_FALSE(RepositoryBook::wait(book.currencies().getLatestRate(tenantA, usd, sdg)).has_value());

    record(tenantA, usd, sdg, 600, RepositoryBook::at(2026, 3, 13));
    record(tenantA, usd, sdg, 610, RepositoryBook::at(2026, 3, 14));
    // The newest rate of the pair is deleted, so the latest one has to fall back to 610.
    softDelete(record(tenantA, usd, sdg, 620, RepositoryBook::at(2026, 3, 15)));
    // Later than the tenant's own rates, so it would win if the tenant were not checked.
    record(tenantB, usd, sdg, 999, RepositoryBook::at(2026, 3, 20));

    EXPECT_EQ(RepositoryBook::wait(book.currencies().getLatestRate(tenantA, usd, sdg)), 610.0);
    // The opposite direction has no rate of its own, and none is worked out from the stored one.
    EXPECT_FALSE(RepositoryBook::wait(book.currencies().getLatestRate(tenantA, sdg, usd)).has_value());
    // The history still shows what was recorded, deleted rows included.
    EXPECT_EQ(ratesOf(RepositoryBook::wait(book.currencies().getRateHistory(tenantA, usd, sdg))),
              (QList<double> {620, 610, 600}));
}

TEST_F(CurrencyRepositoryTest, historyHoldsTheFiftyNewestRates)
{
    // Each rate equals its day number, so the values show which rows were kept. Of 52 rates the
    // newest 50 remain, from 52 down to 3. They share one recording time, so that can't be what
    // orders them.
    for (int day = 1; day <= 52; ++day)
        record(tenantA, usd, sdg, day, RepositoryBook::at(2026, 1, 1).addDays(day));

    const QList<ExchangeRate> history = RepositoryBook::wait(book.currencies().getRateHistory(tenantA, usd, sdg));
    ASSERT_EQ(history.size(), 50);
    EXPECT_EQ(history.first().rate, 52);
    EXPECT_EQ(history.last().rate, 3);
}

TEST_F(CurrencyRepositoryTest, watchesTheActiveCurrenciesInDisplayOrder)
{
    QObject context;
    QStringList codes;
    // Each result is the full list and not a change to the last one, hence the clear before
    // filling.
    book.currencies().watchCurrencies(&context, [&](const QList<Currency>& currencies) {
        codes.clear();
        for (const Currency& currency : currencies)
            codes.append(currency.code);
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return !codes.isEmpty(); }));
    // The test adds no currencies: these five come with the book. Their order is not alphabetical,
    // so sorting by code would fail here.
    EXPECT_EQ(codes, (QStringList {sdg, usd, QStringLiteral("SAR"), QStringLiteral("AED"), QStringLiteral("EGP")}));

    RepositoryBook::wait(book.database().update(book.database().currencies(),
                                                CurrenciesCompanion {.isActive = false},
                                                sql::where(QStringLiteral("code = ?"), usd)));
    // The watch has to deliver again by itself after the update, with one currency fewer.
    ASSERT_TRUE(testsupport::waitUntil([&] { return codes.size() == 4; }));
    EXPECT_FALSE(codes.contains(usd));
}

} // namespace
} // namespace ledrovo::testing
