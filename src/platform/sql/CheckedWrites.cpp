#include "platform/sql/CheckedWrites.h"

namespace ledrovo::sql
{

namespace
{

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
    insertOrUpsert(executor, values, _inserts, false);
}

void CheckedWrites::upsert(Executor& executor, const CheckedValues& values)
{
    insertOrUpsert(executor, values, _upserts, true);
}

void CheckedWrites::insertOrUpsert(Executor& executor,
                                   const CheckedValues& values,
                                   QHash<QByteArray, QString>& texts,
                                   bool upserting)
{
    throwWhenRefused(_table, values);
    if (!values.inserting)
        throw InvalidDataException(
            QStringLiteral("Values checked for an update cannot be inserted into %1.").arg(_table.tableName()),
            InvalidDataException::Reason::Invalid);
    const QByteArray& shape = shapeOf(values.present);
    auto text = texts.constFind(shape);
    if (text == texts.cend())
        text = texts.insert(shape, insertText(shape, values.present, upserting));
    executor.execute(*text, argumentsOf(_table, values.present));
}

const QByteArray& CheckedWrites::shapeOf(const QList<std::optional<SqlValue>>& present)
{
    // One character per column, 'x' for a column written: the shape a statement's text follows. Made in place, as
    // each row of a page asks for it.
    _shape.resize(present.size());
    for (qsizetype index = 0; index < present.size(); ++index)
        _shape[index] = present.at(index) ? 'x' : '-';
    return _shape;
}

QString
CheckedWrites::insertText(const QByteArray& shape, const QList<std::optional<SqlValue>>& present, bool upserting) const
{
    QStringList names;
    QStringList marks;
    for (qsizetype index = 0; index < shape.size(); ++index) {
        if (shape.at(index) == 'x') {
            names << quoteName(_table.columns().at(index).sqlName());
            marks << QStringLiteral("?");
        }
    }
    for (const QString& form : formNames(_table, present)) {
        names << form;
        marks << QStringLiteral("?");
    }
    if (names.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(_table.tableName()));
    QString text
        = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(quoteName(_table.tableName()), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (!upserting)
        return text;
    // Every column written takes the proposed value but the key's own; the normal forms follow their columns.
    QStringList keys;
    for (const QString& key : _table.primaryKey())
        keys << quoteName(key);
    QStringList assignments;
    qsizetype index = 0;
    for (qsizetype column = 0; column < shape.size(); ++column) {
        if (shape.at(column) != 'x')
            continue;
        const QString& name = _table.columns().at(column).sqlName();
        if (!_table.primaryKey().contains(name))
            assignments << names.at(index) + QStringLiteral(" = excluded.") + names.at(index);
        ++index;
    }
    for (; index < names.size(); ++index)
        assignments << names.at(index) + QStringLiteral(" = excluded.") + names.at(index);
    text += QStringLiteral(" ON CONFLICT (%1) DO ").arg(keys.join(QStringLiteral(", ")));
    text += assignments.isEmpty() ? QStringLiteral("NOTHING")
                                  : QStringLiteral("UPDATE SET ") + assignments.join(QStringLiteral(", "));
    return text;
}

int CheckedWrites::update(Executor& executor, const CheckedValues& values, const Condition& condition)
{
    throwWhenRefused(_table, values);
    const QByteArray& shape = shapeOf(values.present);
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
