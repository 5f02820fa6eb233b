#pragma once

// A shop-sized book for the benchmarks: the ledger of LedgerBenchmark (200 accounts, posted two-line entries
// ten minutes apart from 2020-01-01 with one draft per hundred) and, in proportion to its entries, the
// commerce rows of a real shop: per 100,000 entries 20,000 contacts, 60,000 debts (with their payments),
// 10,000 products, 25,000 stock items and 50,000 invoices of three lines each. It is written once with raw
// SQL in one database transaction and kept in the temporary folder, so later runs reuse it:
//
//     const ShopBook book = ShopBook::open(100'000);   // <temp>/ledrovo-shop-book-v2-<schema>-100000.db
//
// The schema and indexes come from AppDatabase (the file is opened through it before the rows go in). <schema> marks
// the schema this build gives a new file, so a build whose schema differs (a newer version, a table more) writes a
// book of its own instead of timing the upgrade of an older one.

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

namespace ledrovo::bench
{

struct ShopBook
{
    static const QString tenantId;
    static const QDateTime firstEntryDate;

    // The book of that many posted entries, in `folderPath` (the temporary folder when empty), written now when
    // no earlier run left it there whole.
    static ShopBook open(int entryCount, const QString& folderPath = {});

    QString path;
    int entryCount = 0;
    int contactCount = 0;
    int debtCount = 0;
    int productCount = 0;
    int stockItemCount = 0;
    int invoiceCount = 0;

    // A copy of the book in `folder`, so that what a run writes (settings, a tenant's defaults) stays out of the
    // kept book; empty when it cannot be made.
    QString copyInto(const QTemporaryDir& folder) const;

    QDateTime lastEntryDate() const;
    // One contact with debts and payments, and one invoice with its lines, both from the middle of the book.
    QString sampleContactId() const;
    QString sampleInvoiceId() const;
    // One record of each other kind a details screen shows: an account with its share of the lines (every account
    // has about as many), a product and an entry from the middle of the book, and the warehouse holding
    // the most stock items.
    QString sampleAccountId() const;
    QString sampleProductId() const;
    QString sampleEntryId() const;
    QString sampleWarehouseId() const;
};

} // namespace ledrovo::bench
