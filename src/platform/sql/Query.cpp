#include "platform/sql/Query.h"

namespace ledrovo::sql
{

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
        QStringList selected;
        auto addColumns = [&](const TableInfo& table) {
            for (const Column& column : table.columns()) {
                selected << quoteName(table.aliasedName()) + QLatin1Char('.') + quoteName(column.sqlName())
                        + QStringLiteral(" AS ") + quoteName(table.aliasedName() + QLatin1Char('.') + column.sqlName());
            }
        };
        addColumns(*_table);
        for (const Join& join : _joins)
            addColumns(*join.table);
        columns = selected.join(QStringLiteral(", "));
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
