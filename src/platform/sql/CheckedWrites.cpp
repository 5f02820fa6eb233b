#include "platform/sql/CheckedWrites.h"

namespace ledrovo::sql
{

namespace
{

// One character per column, 'x' for a column written: the shape a statement's text follows.
QByteArray shapeOf(const QList<std::optional<SqlValue>>& present)
{
    QByteArray shape(present.size(), '-');
    for (qsizetype index = 0; index < present.size(); ++index) {
        if (present.at(index))
            shape[index] = 'x';
    }
    return shape;
}

// The values written, then the normal form of each identifying column among them (Column::identifying), in the
// order formNames gives their columns.
SqlValues argumentsOf(const TableInfo& table, const QList<std::optional<SqlValue>>& present)
{
    SqlValues arguments;
    arguments.reserve(present.size());
    for (const std::optional<SqlValue>& value : present) {
        if (value)
            arguments.append(*value);
    }
    for (qsizetype index = 0; index < present.size(); ++index) {
        if (present.at(index) && table.columns().at(index).isIdentifying())
            arguments.append(formValueOf(*present.at(index)));
    }
    return arguments;
}

QStringList formNames(const TableInfo& table, const QList<std::optional<SqlValue>>& present)
{
    QStringList names;
    for (qsizetype index = 0; index < present.size(); ++index) {
        if (present.at(index) && table.columns().at(index).isIdentifying())
            names << quoteName(formColumnName(table.columns().at(index).sqlName()));
    }
    return names;
}

void throwWhenRefused(const TableInfo& table, const CheckedValues& values)
{
    if (!values.reports.isEmpty())
        throw refusal(table.tableName(), values.reports);
}

} // namespace

CheckedWrites::CheckedWrites(const TableInfo& table)
    : _table(table)
{
}

void CheckedWrites::insert(Executor& executor, const CheckedValues& values)
{
    throwWhenRefused(_table, values);
    if (!values.inserting)
        throw InvalidDataException(
            QStringLiteral("Values checked for an update cannot be inserted into %1.").arg(_table.tableName()),
            InvalidDataException::Reason::Invalid);
    const QByteArray shape = shapeOf(values.present);
    auto text = _inserts.find(shape);
    if (text == _inserts.end()) {
        QStringList names;
        QStringList marks;
        for (qsizetype index = 0; index < values.present.size(); ++index) {
            if (values.present.at(index)) {
                names << quoteName(_table.columns().at(index).sqlName());
                marks << QStringLiteral("?");
            }
        }
        for (const QString& form : formNames(_table, values.present)) {
            names << form;
            marks << QStringLiteral("?");
        }
        const QString made = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(_table.tableName()))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoteName(_table.tableName()),
                       names.join(QStringLiteral(", ")),
                       marks.join(QStringLiteral(", ")));
        text = _inserts.insert(shape, made);
    }
    executor.execute(*text, argumentsOf(_table, values.present));
}

int CheckedWrites::update(Executor& executor, const CheckedValues& values, const Condition& condition)
{
    throwWhenRefused(_table, values);
    const QByteArray shape = shapeOf(values.present);
    if (!shape.contains('x'))
        return 0;
    const QString key = QString::fromLatin1(shape) + QLatin1Char('|') + condition.text;
    auto text = _updates.find(key);
    if (text == _updates.end()) {
        QStringList assignments;
        for (qsizetype index = 0; index < values.present.size(); ++index) {
            if (values.present.at(index))
                assignments << quoteName(_table.columns().at(index).sqlName()) + QStringLiteral(" = ?");
        }
        for (const QString& form : formNames(_table, values.present))
            assignments << form + QStringLiteral(" = ?");
        QString made = QStringLiteral("UPDATE %1 SET %2")
                           .arg(quoteName(_table.tableName()), assignments.join(QStringLiteral(", ")));
        if (!condition.isEmpty())
            made += QStringLiteral(" WHERE ") + condition.text;
        text = _updates.insert(key, made);
    }
    SqlValues arguments = argumentsOf(_table, values.present);
    arguments += condition.arguments;
    executor.execute(*text, arguments);
    return executor.changes();
}

} // namespace ledrovo::sql
