/*
 * Turns the books of two installations into text and compares them, so that a test can assert
 * equality and print what differs. For each table in a fixed list, the rows of both sides are read
 * in full and each becomes one line of text. The lines are then matched as whole strings, in both
 * directions. The result keeps row counts per table for a short summary and the unmatched lines
 * for a failure message.
 */
#include "BookComparison.h"

#include "support/WaitForTask.h"

#include <QSet>

namespace ledrovo::testing
{

namespace
{

// Any column not named here takes part in the comparison, so a new column that each installation
// fills in its own way must be added, or rows that agree otherwise will be reported as differing.
const QSet<QString>& bookkeepingColumns()
{
    static const QSet<QString> columns {QStringLiteral("is_synced"),
                                        QStringLiteral("version"),
                                        QStringLiteral("server_version"),
                                        QStringLiteral("created_at"),
                                        QStringLiteral("updated_at")};
    return columns;
}

// Quotes keep text apart from the other kinds: the text "5" does not match the number 5, nor the
// text "null" a missing value.
QString valueText(const sql::SqlValue& value)
{
    if (std::holds_alternative<std::monostate>(value))
        return QStringLiteral("null");
    if (const auto* number = std::get_if<qint64>(&value))
        return QString::number(*number);
    // Seventeen significant digits are enough to tell any two doubles apart, so 0.1 + 0.2 does not
    // pass for 0.3. A whole double prints without a fraction: 5.0 gives 5, the same as the integer
    // 5.
    if (const auto* number = std::get_if<double>(&value))
        return QString::number(*number, 'g', 17);
    if (const auto* text = std::get_if<QString>(&value))
        return QLatin1Char('"') + *text + QLatin1Char('"');
    return QStringLiteral("<bytes>");
}

// Each row as one line of its business columns, in id order.
QStringList rowsOf(SyncInstallation& installation, const QString& table)
{
    // A table name cannot be a bound parameter, so it goes into the statement itself. There is no
    // filter on deleted rows: they are read and compared too.
    const QList<sql::SqlRow> rows = testsupport::waitForTask(
        installation.database().customSelect(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table)));
    QStringList lines;
    for (const sql::SqlRow& row : rows) {
        QStringList fields;
        for (int index = 0; index < row.size(); ++index) {
            const QString column = row.columnNames().at(index);
            if (bookkeepingColumns().contains(column))
                continue;
            // Only the fact of deletion is kept: a row deleted at 10:00 on one side and at 10:05
            // on the other gives "deleted=yes" on both.
            if (column == QLatin1String("deleted_at")) {
                fields.append(QStringLiteral("deleted=")
                              + (std::holds_alternative<std::monostate>(row.value(index)) ? QStringLiteral("no")
                                                                                          : QStringLiteral("yes")));
                continue;
            }
            // Fields follow the table's own column order, so two lines can match only if both
            // databases declare the columns in the same order.
            fields.append(column + QLatin1Char('=') + valueText(row.value(index)));
        }
        lines.append(fields.join(QStringLiteral(", ")));
    }
    return lines;
}

} // namespace

// Stock movements are not among them: each stays in the book where it was made, and its item carries the count.
const QStringList& syncedBusinessTables()
{
    static const QStringList tables {QStringLiteral("accounts"),
                                     QStringLiteral("journals"),
                                     QStringLiteral("transactions"),
                                     QStringLiteral("transaction_lines"),
                                     QStringLiteral("contacts"),
                                     QStringLiteral("products"),
                                     QStringLiteral("invoices"),
                                     QStringLiteral("invoice_lines"),
                                     QStringLiteral("debts"),
                                     QStringLiteral("debt_payments"),
                                     QStringLiteral("exchange_rates"),
                                     QStringLiteral("warehouses"),
                                     QStringLiteral("inventory_categories"),
                                     QStringLiteral("inventory_items")};
    return tables;
}

QString BookDifference::summary() const
{
    QStringList lines;
    // Tables without differences are listed as well, for example "contacts: 3 / 3 / 0".
    for (const TableComparison& table : tables) {
        lines.append(QStringLiteral("%1: %2 / %3 / %4")
                         .arg(table.table)
                         .arg(table.firstRows)
                         .arg(table.secondRows)
                         .arg(table.differingRows));
    }
    return lines.join(QLatin1Char('\n'));
}

// A row present on both sides with different content counts twice, once for each version: if one
// of three contacts has another phone on the second side, the table gives 3 / 3 / 2 and two lines
// of text.
BookDifference compareBooks(SyncInstallation& first, SyncInstallation& second)
{
    BookDifference difference;
    QStringList differing;
    for (const QString& table : syncedBusinessTables()) {
        const QStringList firstRows = rowsOf(first, table);
        const QStringList secondRows = rowsOf(second, table);
        TableComparison comparison {table, firstRows.size(), secondRows.size(), 0};
        // The id is part of each line, so rows with distinct ids never collapse into one entry of
        // the set.
        const QSet<QString> firstSet(firstRows.begin(), firstRows.end());
        const QSet<QString> secondSet(secondRows.begin(), secondRows.end());
        for (const QString& row : firstRows) {
            if (!secondSet.contains(row)) {
                ++comparison.differingRows;
                differing.append(table + QStringLiteral(" only on the first: ") + row);
            }
        }
        for (const QString& row : secondRows) {
            if (!firstSet.contains(row)) {
                ++comparison.differingRows;
                differing.append(table + QStringLiteral(" only on the second: ") + row);
            }
        }
        difference.tables.append(comparison);
    }
    // Stays empty exactly when no row differed, which is what isEmpty() relies on.
    difference.text = differing.join(QLatin1Char('\n'));
    return difference;
}

} // namespace ledrovo::testing
