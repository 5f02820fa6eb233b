/*
 * Keeps grouped invoice counts and sums in step with the invoices table, using SQLite triggers and
 * a recount on demand. An insert, delete or relevant update only records the tenant and date
 * stretch it touches. bringUpToDate later replaces the sums of the recorded stretches and empties
 * the record. prepare must come first on a writable file, because bringUpToDate queries the tables
 * there without checking that they exist.
 */
#include "data/database/InvoiceSums.h"

#include <QStringList>

namespace ledrovo
{

namespace
{

// The UNIQUE pair lets INSERT OR IGNORE record a stretch once however many of its invoices change.
// invoice_sums has no such constraint, so old rows must be deleted before a stretch is added up
// again.
const QStringList invoiceSumsTables {
    // Read by tenant in the order of the totals' groups; a stretch's rows go together when it is added up again.
    QStringLiteral("CREATE TABLE IF NOT EXISTS invoice_sums (tenant_id TEXT, stretch INTEGER, invoice_type TEXT, "
                   "status TEXT, currency TEXT, invoice_count INTEGER NOT NULL, total REAL NOT NULL, "
                   "paid REAL NOT NULL)"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS invoice_sums_groups "
                   "ON invoice_sums (tenant_id, invoice_type, status, currency)"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS invoice_sums_stretch ON invoice_sums (tenant_id, stretch)"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS invoice_changed_stretches (tenant_id TEXT, stretch INTEGER, "
                   "UNIQUE (tenant_id, stretch))"),
};

// The stretch of an invoice date held in Unix seconds; rounds down for dates before 1970 as well.
QString stretchOf(const QString& date)
{
    // SQLite division truncates toward zero, which would put date -1 in stretch 0. Here the
    // remainder is first made non-negative: for -1 it is 2591999, and (-1 - 2591999) / 2592000
    // gives -1.
    return QStringLiteral("((%1) - (((%1) % %2) + %2) % %2) / %2").arg(date).arg(InvoiceSums::stretchSeconds);
}

// Marks the stretch of an invoice (`row` is NEW or OLD).
QString markStretchSql(const QString& row)
{
    return QStringLiteral("INSERT OR IGNORE INTO invoice_changed_stretches (tenant_id, stretch) VALUES (%1.tenant_id, "
                          "%2);")
        .arg(row, stretchOf(row + QStringLiteral(".invoice_date")));
}

QStringList invoiceSumsTriggers()
{
    // Whatever the recount filters, groups or adds up by must be listed here, or an edit to it
    // would leave the stored sums stale.
    static const QStringList counted {QStringLiteral("tenant_id"),
                                      QStringLiteral("invoice_date"),
                                      QStringLiteral("invoice_type"),
                                      QStringLiteral("status"),
                                      QStringLiteral("currency"),
                                      QStringLiteral("total_amount"),
                                      QStringLiteral("paid_amount"),
                                      QStringLiteral("deleted_at")};
    // IS NOT also compares NULLs, so setting or clearing deleted_at counts as a change, where <>
    // would yield NULL and skip the trigger.
    QStringList changes;
    for (const QString& column : counted)
        changes << QStringLiteral("OLD.%1 IS NOT NEW.%1").arg(column);
    // An update marks both OLD and NEW, since an invoice moved to another date or tenant alters
    // the stretch it left and the one it joined. IF NOT EXISTS keeps a trigger already in the
    // file, even if its text here differs.
    return {
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS invoice_sums_added AFTER INSERT ON invoices BEGIN %1 END")
            .arg(markStretchSql(QStringLiteral("NEW"))),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS invoice_sums_removed AFTER DELETE ON invoices BEGIN %1 END")
            .arg(markStretchSql(QStringLiteral("OLD"))),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS invoice_sums_changed AFTER UPDATE OF %1 ON invoices WHEN %2 "
                       "BEGIN %3 %4 END")
            .arg(counted.join(QStringLiteral(", ")),
                 changes.join(QStringLiteral(" OR ")),
                 markStretchSql(QStringLiteral("OLD")),
                 markStretchSql(QStringLiteral("NEW"))),
    };
}

const QString markEveryStretchSql
    = QStringLiteral("INSERT OR IGNORE INTO invoice_changed_stretches (tenant_id, stretch) "
                     "SELECT DISTINCT tenant_id, %1 FROM invoices")
          .arg(stretchOf(QStringLiteral("invoice_date")));
const QString hasChangedStretchesSql
    = QStringLiteral("SELECT EXISTS (SELECT 1 FROM invoice_changed_stretches) AS has_changed");
const QString clearChangedInvoiceSumsSql
    = QStringLiteral("DELETE FROM invoice_sums WHERE EXISTS (SELECT 1 FROM invoice_changed_stretches c "
                     "WHERE c.tenant_id = invoice_sums.tenant_id AND c.stretch = invoice_sums.stretch)");
// Each marked stretch's invoices through the index of a tenant's invoices by date.
const QString addUpChangedStretchesSql
    = QStringLiteral("INSERT INTO invoice_sums (tenant_id, stretch, invoice_type, status, currency, invoice_count, "
                     "total, paid) "
                     "SELECT c.tenant_id, c.stretch, i.invoice_type, i.status, i.currency, COUNT(*), "
                     "TOTAL(i.total_amount), TOTAL(i.paid_amount) "
                     "FROM invoice_changed_stretches c CROSS JOIN invoices i INDEXED BY invoices_tenant_date "
                     "WHERE i.tenant_id = c.tenant_id AND i.invoice_date >= c.stretch * %1 "
                     "  AND i.invoice_date < (c.stretch + 1) * %1 AND i.deleted_at IS NULL "
                     "GROUP BY c.tenant_id, c.stretch, i.invoice_type, i.status, i.currency")
          .arg(InvoiceSums::stretchSeconds);
// Run last: the two statements before it find their stretches through these marks.
const QString clearChangedStretchesSql = QStringLiteral("DELETE FROM invoice_changed_stretches");

bool hasInvoiceSums(sql::Executor& executor)
{
    return executor
               .select(QStringLiteral("SELECT COUNT(*) AS tables FROM sqlite_master WHERE type = 'table' AND name IN "
                                      "('invoice_sums', 'invoice_changed_stretches')"))
               .constFirst()
               .read<qint64>(QStringLiteral("tables"))
        == 2;
}

bool hasChangedStretches(sql::Executor& executor)
{
    return executor.select(hasChangedStretchesSql).constFirst().read<qint64>(QStringLiteral("has_changed")) != 0;
}

} // namespace

void InvoiceSums::prepare(sql::Executor& executor)
{
    // Read before the statements below create the tables, after which every file would look
    // complete.
    const bool isNew = !hasInvoiceSums(executor);
    for (const QString& statement : invoiceSumsTables + invoiceSumsTriggers())
        executor.execute(statement);
    // Invoices written before the triggers existed left no marks, so all their stretches are
    // marked once.
    if (isNew) {
        executor.execute(markEveryStretchSql);
        bringUpToDate(executor);
    }
}

bool InvoiceSums::bringUpToDate(sql::Executor& executor)
{
    // The table check goes first because querying the marks fails when their table is absent.
    if (executor.isReadOnly())
        return hasInvoiceSums(executor) && !hasChangedStretches(executor);
    if (!hasChangedStretches(executor))
        return true;
    executor.transaction([](sql::Executor& inside) {
        inside.execute(clearChangedInvoiceSumsSql);
        inside.execute(addUpChangedStretchesSql);
        inside.execute(clearChangedStretchesSql);
    });
    return true;
}

} // namespace ledrovo
