#pragma once

// Inserts and updates of one table for a writer of many rows of one shape (a pull writes hundreds in a
// page): each companion is checked once, and a row that passed is written without a second check; each
// statement's text is made once per set of columns written, not once per row.
//
//     sql::CheckedWrites writes(table);
//     const sql::CheckedValues values = sql::checkedValues(table, row, true);
//     if (values.reports.isEmpty())
//         writes.insert(executor, values);   // else say why the row was refused

#include "platform/sql/Executor.h"
#include "platform/sql/Table.h"

#include <QByteArray>
#include <QHash>

#include <optional>

namespace ledrovo::sql
{

// A companion's values in column order (none for an absent slot), and what the table's check said of them
// for an insert or for an update.
struct CheckedValues
{
    QList<std::optional<SqlValue>> present {};
    IntegrityReports reports {};
    bool inserting = false;
};

template <typename R>
CheckedValues checkedValues(const Table<R>& table, const typename R::Companion& companion, bool inserting)
{
    CheckedValues values;
    values.inserting = inserting;
    values.present.reserve(table.columns().size());
    R::Companion::forEachSlot(companion, [&](const auto& slot) {
        values.present.append(slot.isPresent() ? std::optional<SqlValue>(slot.toSql()) : std::nullopt);
    });
    values.reports = table.check(values.present, inserting);
    // The writes name columns only: a row id given would be lost without a word.
    if constexpr (R::Companion::hasRowIdSlot) {
        if (companion.rowid.isPresent())
            values.reports.append(
                {QStringLiteral("rowid"), QStringLiteral("A row id is not written with these writes.")});
    }
    return values;
}

class CheckedWrites
{
public:
    // The table outlives the writes.
    explicit CheckedWrites(const TableInfo& table);

    // Inserts the present values. Throws the check's refusal when it reported anything, or when the values
    // were checked for an update (an insert asks more of them).
    void insert(Executor& executor, const CheckedValues& values);
    // Inserts the present values, or, where a row holds their primary key, sets them on it (all but the key's).
    // Throws as insert does.
    void upsert(Executor& executor, const CheckedValues& values);
    // Sets the present values on the rows the condition matches; returns their count (none without a present
    // value). Throws the check's refusal when it reported anything.
    int update(Executor& executor, const CheckedValues& values, const Condition& condition);

private:
    void
    insertOrUpsert(Executor& executor, const CheckedValues& values, QHash<QByteArray, QString>& texts, bool upserting);
    // The text of an insert of the columns `shape` marks; with `upserting`, its update of a row that holds the key.
    QString insertText(const QByteArray& shape, const QList<std::optional<SqlValue>>& present, bool upserting) const;
    // The shape of the present values, in _shape.
    const QByteArray& shapeOf(const QList<std::optional<SqlValue>>& present);

    const TableInfo& _table;
    // Statement texts by the columns they write (and the condition of an update).
    QHash<QByteArray, QString> _inserts;
    QHash<QByteArray, QString> _upserts;
    QHash<QString, QString> _updates;
    QByteArray _shape;
};

} // namespace ledrovo::sql
