#pragma once

// Fills a book with made-up records for benchmarks, screen tests and screenshots: a cash and a revenue account,
// the general journal, and then as many posted entries, contacts and products as asked, all through the
// repositories. The records are the same on every run (names, amounts and dates follow their number), so
// pictures and timings can be compared.
//
//     const SeededBook book = waitForTask(seedBook(database, {.entries = 100'000}));

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

namespace ledrovo
{
class AppDatabase;
}

namespace testsupport
{

struct SeedCounts
{
    int entries = 0;
    int contacts = 0;
    int products = 0;
    // Also the sales account 4000 that sales post to: a book that keeps its own sales account (4100 here) gets
    // none made for it, so a test that sells from it needs this one.
    bool salesAccount = false;
};

struct SeededBook
{
    QString tenantId;
    QString journalId;
    QString cashAccountId;
    QString revenueAccountId;
};

// The amount of the seeded entry with this number (0-based): 10.25 to 1009.75, never round.
double seededEntryAmount(int number);

// Entries are dated one hour apart going back from `now` and written in batches of one database transaction
// each; contacts and products go through their repositories one by one.
QCoro::Task<SeededBook> seedBook(ledrovo::AppDatabase& database,
                                 SeedCounts counts,
                                 QString tenantId = QStringLiteral("seed-tenant"),
                                 QDateTime now = QDateTime(QDate(2026, 3, 15), QTime(10, 30)));

} // namespace testsupport
