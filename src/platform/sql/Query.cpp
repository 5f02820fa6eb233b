#include "platform/sql/Query.h"

#include <QMutex>

namespace ledrovo::sql
{

namespace
{

// '"<table>"."<column>" AS "<table>.<column>"' for every column of a table, joined with commas. Every table of one
// row type shares its column list, so the text is written once for each list and name and kept: a joined page of
// two tables names some seventy columns, and writing them out again was a good part of reading a page.
QString joinedColumns(const TableInfo& table)
{
    static QMutex mutex;
    static QHash<QPair<const void*, QString>, QString> written;
    const QString name = table.aliasedName();
    const QPair<const void*, QString> key {&table.columns(), name};
    QMutexLocker locker(&mutex);
    if (const auto found = written.constFind(key); found != written.cend())
        return *found;
    QStringList selected;
    for (const Column& column : table.columns()) {
        selected << quoteName(name) + QLatin1Char('.') + quoteName(column.sqlName()) + QStringLiteral(" AS ")
                + quoteName(name + QLatin1Char('.') + column.sqlName());
    }
    return *written.insert(key, selected.join(QStringLiteral(", ")));
}

} // namespace

SelectBase::SelectBase(std::shared_ptr<const TableInfo> table)
    : _table(std::move(table))
{
}

void SelectBase::addCondition(Condition condition)
{
    if (!condition.isEmpty())
        _conditions.append(std::move(condition));
}

void SelectBase::addJoin(JoinKind kind, std::shared_ptr<const TableInfo> table, const QString& on)
{
    _joins.append({kind, std::move(table), on});
}

void SelectBase::addOrdering(const QString& terms)
{
    _orderings.append(terms);
}

void SelectBase::setLimit(qint64 count, std::optional<qint64> offset)
{
    _limit = count;
    _offset = offset;
}

Statement SelectBase::statement() const
{
    Statement statement;
    QString columns = QStringLiteral("*");
    if (isJoined()) {
        // Every column is read as "<table>.<column>", so that tables sharing column names
        // ("id", "created_at") stay apart in the result.
        columns = joinedColumns(*_table);
        for (const Join& join : _joins)
            columns += QStringLiteral(", ") + joinedColumns(*join.table);
    }
    statement.text = QStringLiteral("SELECT %1 FROM %2").arg(columns, _table->fromClause());
    for (const Join& join : _joins) {
        statement.text
            += join.kind == JoinKind::Inner ? QStringLiteral(" INNER JOIN ") : QStringLiteral(" LEFT OUTER JOIN ");
        statement.text += join.table->fromClause() + QStringLiteral(" ON ") + join.on;
    }
    if (!_conditions.isEmpty()) {
        QStringList parts;
        for (const Condition& condition : _conditions) {
            parts << QLatin1Char('(') + condition.text + QLatin1Char(')');
            statement.arguments += condition.arguments;
        }
        statement.text += QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    }
    if (!_orderings.isEmpty())
        statement.text += QStringLiteral(" ORDER BY ") + _orderings.join(QStringLiteral(", "));
    if (_limit) {
        statement.text += QStringLiteral(" LIMIT ?");
        statement.arguments.append(*_limit);
        if (_offset) {
            statement.text += QStringLiteral(" OFFSET ?");
            statement.arguments.append(*_offset);
        }
    }
    return statement;
}

} // namespace ledrovo::sql
