#pragma once

// Select statements over declared tables. Conditions and orderings are SQL fragments whose
// values are always bound as parameters (never spliced into the text):
//
//     auto query = sql::select(db.accounts())
//                      .where(u"tenant_id = ? AND deleted_at IS NULL"_s, tenantId)
//                      .orderBy(u"code"_s)
//                      .limit(100);
//     QList<Account> accounts = co_await db.get(query);
//
// A joined select names columns by table ("transactions.status = ?") and reads each table's
// part of a result row with JoinedRow::read / readOrNull (null for the missing side of a left
// outer join):
//
//     auto query = sql::select(db.transactionLines())
//                      .innerJoin(db.transactions(), u"transactions.id = transaction_lines.transaction_id"_s)
//                      .where(u"transactions.status = ?"_s, u"posted"_s);
//     for (const sql::JoinedRow& row : co_await db.getJoined(query))
//         use(row.read(db.transactionLines()), row.read(db.transactions()));

#include "platform/sql/Table.h"

#include <memory>

namespace ledrovo::sql
{

// A WHERE fragment with its bound values; empty means every row.
struct Condition
{
    QString text;
    SqlValues arguments;
    bool isEmpty() const { return text.isEmpty(); }
};

// sql::where(u"id = ? AND tenant_id = ?"_s, id, tenantId)
template <typename... Args>
Condition where(const QString& text, const Args&... arguments)
{
    return Condition {text, values(arguments...)};
}

// The SQL text of a statement with its bound values, ready to run.
struct Statement
{
    QString text;
    SqlValues arguments;
};

// One result row of a joined select.
class JoinedRow
{
public:
    explicit JoinedRow(SqlRow row)
        : _row(std::move(row))
    {
    }

    template <typename R>
    R read(const Table<R>& table) const
    {
        return table.map(_row, table.aliasedName());
    }
    template <typename R>
    std::optional<R> readOrNull(const Table<R>& table) const
    {
        return table.mapOrNull(_row, table.aliasedName());
    }
    const SqlRow& raw() const { return _row; }

private:
    SqlRow _row;
};

enum class JoinKind
{
    Inner,
    LeftOuter
};

// The parts of a select that do not depend on the row type.
class SelectBase
{
public:
    bool isJoined() const { return !_joins.isEmpty(); }
    Statement statement() const;

protected:
    explicit SelectBase(std::shared_ptr<const TableInfo> table);
    void addCondition(Condition condition);
    void addJoin(JoinKind kind, std::shared_ptr<const TableInfo> table, const QString& on);
    void addOrdering(const QString& terms);
    void setLimit(qint64 count, std::optional<qint64> offset);

private:
    struct Join
    {
        JoinKind kind;
        std::shared_ptr<const TableInfo> table;
        QString on;
    };
    std::shared_ptr<const TableInfo> _table;
    QList<Join> _joins;
    QList<Condition> _conditions;
    QStringList _orderings;
    std::optional<qint64> _limit;
    std::optional<qint64> _offset;
};

template <typename R>
class Select : public SelectBase
{
public:
    explicit Select(const Table<R>& table)
        : SelectBase(std::make_shared<Table<R>>(table))
        , _table(table)
    {
    }

    // Conditions of several calls are joined with AND.
    template <typename... Args>
    Select& where(const QString& text, const Args&... arguments)
    {
        addCondition(sql::where(text, arguments...));
        return *this;
    }
    Select& where(Condition condition)
    {
        addCondition(std::move(condition));
        return *this;
    }
    // SQL ordering terms, e.g. u"transaction_date DESC"_s; several calls append.
    Select& orderBy(const QString& terms)
    {
        addOrdering(terms);
        return *this;
    }
    Select& limit(qint64 count, std::optional<qint64> offset = std::nullopt)
    {
        setLimit(count, offset);
        return *this;
    }
    template <typename J>
    Select& innerJoin(const Table<J>& table, const QString& on)
    {
        addJoin(JoinKind::Inner, std::make_shared<Table<J>>(table), on);
        return *this;
    }
    template <typename J>
    Select& leftOuterJoin(const Table<J>& table, const QString& on)
    {
        addJoin(JoinKind::LeftOuter, std::make_shared<Table<J>>(table), on);
        return *this;
    }

    const Table<R>& table() const { return _table; }

    // The main table's rows of a result.
    QList<R> mapRows(const QList<SqlRow>& rows) const
    {
        QList<R> mapped;
        if (rows.isEmpty())
            return mapped;
        const QList<int> indexes = _table.columnIndexes(rows.first(), isJoined() ? _table.aliasedName() : QString());
        mapped.reserve(rows.size());
        for (const SqlRow& row : rows)
            mapped.append(_table.mapAt(row, indexes));
        return mapped;
    }

private:
    Table<R> _table;
};

template <typename R>
Select<R> select(const Table<R>& table)
{
    return Select<R>(table);
}

} // namespace ledrovo::sql
