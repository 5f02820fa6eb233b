#pragma once

// The floors of the benchmarks over a shop book: rows read with the SQLite C API on a connection of its own,
// every column of every row taken out as SQLite holds it, and the plain reads of the sums the dashboard and the
// daily summary show.

#include <QDateTime>
#include <QStringList>
#include <QVariantList>

#include <sqlite3.h>
#include <stdexcept>

namespace ledrovo::bench
{

class PlainReader
{
public:
    explicit PlainReader(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &_connection, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the book");
    }
    ~PlainReader() { sqlite3_close(_connection); }
    PlainReader(const PlainReader&) = delete;
    PlainReader& operator=(const PlainReader&) = delete;

    // The number of rows. Arguments that are whole numbers are bound as such, the others as texts.
    qint64 readWith(const char* text, const QVariantList& arguments)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_connection, text, -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(_connection));
        for (int index = 0; index < arguments.size(); ++index) {
            const QVariant& argument = arguments.at(index);
            if (argument.typeId() == QMetaType::LongLong) {
                sqlite3_bind_int64(statement, index + 1, argument.toLongLong());
                continue;
            }
            const QByteArray utf8 = argument.toString().toUtf8();
            sqlite3_bind_text(statement, index + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        qint64 rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            const int columns = sqlite3_column_count(statement);
            for (int column = 0; column < columns; ++column) {
                switch (sqlite3_column_type(statement, column)) {
                case SQLITE_INTEGER:
                    _touched += sqlite3_column_int64(statement, column);
                    break;
                case SQLITE_FLOAT:
                    _touched += qint64(sqlite3_column_double(statement, column));
                    break;
                case SQLITE_TEXT:
                    _touched += sqlite3_column_bytes(statement, column) + *sqlite3_column_text(statement, column);
                    break;
                default:
                    break;
                }
            }
        }
        sqlite3_finalize(statement);
        return rows;
    }

    qint64 read(const char* text, const QStringList& texts = QStringList())
    {
        QVariantList arguments;
        for (const QString& value : texts)
            arguments << value;
        return readWith(text, arguments);
    }

    // What the reads took out, so that no compiler drops them.
    qint64 touched() const { return _touched; }

    // The sums the dashboard shows as of `now`: the nine months' sums of the revenue and expense accounts from the
    // day sums (six for the chart, two for the figures, one for the breakdown), the all-time sums of the accounts
    // it groups by name from their lines, and the five newest entries with their debits. The rows of the months.
    qint64 readDashboardSums(const QString& tenantId, const QDateTime& now)
    {
        const QDate today = now.date();
        QList<int> monthsBack {5, 4, 3, 2, 1, 0, 0, 1, 0};
        qint64 rows = 0;
        for (const int back : monthsBack) {
            const QDate first = QDate(today.year(), today.month(), 1).addMonths(-back);
            const QDateTime start = first.startOfDay();
            const QDateTime end(first.addMonths(1).addDays(-1), QTime(23, 59, 59));
            // Days cut at the zone's offset, as the day sums of a book written in this zone are.
            const qint64 zone = start.offsetFromUtc();
            rows += readWith("SELECT account_id, SUM(debit), SUM(credit) FROM ledger_day_sums "
                             "WHERE account_id IN (SELECT a.id FROM accounts a JOIN account_types t "
                             "                     ON t.id = a.account_type_id WHERE a.tenant_id = ? "
                             "                     AND a.deleted_at IS NULL AND t.code IN ('revenue', 'expense')) "
                             "  AND day >= ? AND day <= ? GROUP BY account_id",
                             QVariantList {tenantId,
                                           (start.toSecsSinceEpoch() + zone) / 86400,
                                           (end.toSecsSinceEpoch() + zone) / 86400});
        }
        read("SELECT account_id, SUM(debit), SUM(credit) FROM transaction_lines "
             "WHERE account_id IN (SELECT id FROM accounts WHERE tenant_id = ? AND deleted_at IS NULL "
             "  AND (lower(name_en) LIKE '%cash%' OR lower(name_en) LIKE '%bank%' "
             "       OR lower(name_en) LIKE '%receivable%' OR lower(name_en) LIKE '%payable%')) "
             "GROUP BY account_id",
             {tenantId});
        read("SELECT t.*, (SELECT SUM(debit) FROM transaction_lines l WHERE l.transaction_id = t.id) "
             "FROM transactions t WHERE t.tenant_id = ? ORDER BY t.transaction_date DESC LIMIT 5",
             {tenantId});
        return rows;
    }

    // The rows of one day's sheet: its posted lines with their accounts, its payments with their debts' types and
    // currencies, its exchange rates. The number of lines.
    qint64 readDailySummary(const QString& tenantId, const QDate& day)
    {
        const QVariantList window {
            tenantId, day.startOfDay().toSecsSinceEpoch(), day.addDays(1).startOfDay().toSecsSinceEpoch()};
        const qint64 lines = readWith(
            "SELECT t.description, l.debit, l.credit, a.id, a.name_ar, a.name_en, at.code "
            "FROM transactions t JOIN transaction_lines l ON l.transaction_id = t.id "
            "LEFT JOIN accounts a ON a.id = l.account_id LEFT JOIN account_types at ON at.id = a.account_type_id "
            "WHERE t.tenant_id = ? AND t.transaction_date >= ? AND t.transaction_date < ? AND t.status = 'posted' "
            "ORDER BY t.transaction_date DESC, t.created_at DESC, t.rowid DESC, l.line_order ASC",
            window);
        readWith("SELECT p.amount, d.debt_type, d.currency FROM debt_payments p CROSS JOIN debts d ON d.id = p.debt_id "
                 "WHERE d.tenant_id = ? AND p.payment_date >= ? AND p.payment_date < ?",
                 window);
        readWith("SELECT from_currency, to_currency, rate FROM exchange_rates "
                 "WHERE tenant_id = ? AND created_at >= ? AND created_at < ? ORDER BY created_at DESC",
                 window);
        return lines;
    }

private:
    sqlite3* _connection = nullptr;
    qint64 _touched = 0;
};

} // namespace ledrovo::bench
