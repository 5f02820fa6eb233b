/*
 * Turns checked values into INSERT, upsert and UPDATE statements with bound arguments, keeping
 * each text for later rows that write the same columns. A write first throws if the check reported
 * anything, then reduces the present values to a shape, looks up or builds the text for it, and
 * binds the arguments. The text and the arguments are made separately, so both must keep one
 * order: the columns in table order, then the form columns. The shape buffer and the text caches
 * change with each use and have no lock.
 */
#include "platform/sql/CheckedWrites.h"

namespace ledrovo::sql
{

namespace
{

// The values written, then the normal form of each identifying column among them (Column::identifying), in the
// order formNames gives their columns.
SqlValues argumentsOf(const TableInfo& table, const QList<std::optional<SqlValue>>& present)
{
    // The count of arguments depends on which slots are present, not on what they hold, because a
    // kept text has a fixed number of marks. With columns id, code (identifying) and name, and the
    // first two present, this gives id, code, form of code.
    SqlValues arguments;
    arguments.reserve(present.size());
    for (const std::optional<SqlValue>& value : present) {
        if (value)
            arguments.append(*value);
    }
    for (qsizetype index = 0; index < present.size(); ++index) {
        // A slot's index is also its column's index. A present NULL still adds its form, which is
        // NULL too, so clearing a code clears the form beside it.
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
            names << formColumnName(table.columns().at(index).sqlName());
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
    // With the first two of three columns present the shape is "xx-", and each later row of that
    // shape reuses the text whatever its values. The reference is to _shape, so it holds only
    // until the next shapeOf call; the key put in the hash is a value of its own and stays as it
    // was.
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
    // Every column written, then the normal forms of those that have one.
    QStringList written;
    for (qsizetype index = 0; index < shape.size(); ++index) {
        if (shape.at(index) == 'x')
            written << _table.columns().at(index).sqlName();
    }
    written += formNames(_table, present);
    // SQL has no insert with an empty column list. This returns before the upsert clause is added,
    // so an upsert without values is a plain insert of defaults.
    if (written.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(_table.tableName()));
    QStringList names;
    QStringList marks;
    for (const QString& name : written) {
        names << quoteName(name);
        marks << QStringLiteral("?");
    }
    QString text
        = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(quoteName(_table.tableName()), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // The written names include the form columns, so the clause is told of a code and its form
    // together.
    if (upserting)
        Executor::appendUpsertClause(text, _table, QStringLiteral("excluded"), written);
    return text;
}

int CheckedWrites::update(Executor& executor, const CheckedValues& values, const Condition& condition)
{
    throwWhenRefused(_table, values);
    const QByteArray& shape = shapeOf(values.present);
    // An UPDATE with nothing to set is no valid SQL, so it ends here without touching the
    // database.
    if (!shape.contains('x'))
        return 0;
    // The condition's text is part of the key because it becomes part of the statement; its
    // arguments are bound and stay out. A shape holds only 'x' and '-', so the first '|' ends it,
    // even if the condition contains another.
    const QString key = QString::fromLatin1(shape) + QLatin1Char('|') + condition.text;
    auto text = _updates.find(key);
    if (text == _updates.end()) {
        QStringList assignments;
        for (qsizetype index = 0; index < values.present.size(); ++index) {
            if (values.present.at(index))
                assignments << quoteName(_table.columns().at(index).sqlName()) + QStringLiteral(" = ?");
        }
        // The forms follow all the plain assignments, as argumentsOf appends their values last.
        for (const QString& form : formNames(_table, values.present))
            assignments << quoteName(form) + QStringLiteral(" = ?");
        QString made = QStringLiteral("UPDATE %1 SET %2")
                           .arg(quoteName(_table.tableName()), assignments.join(QStringLiteral(", ")));
        if (!condition.isEmpty())
            made += QStringLiteral(" WHERE ") + condition.text;
        text = _updates.insert(key, made);
    }
    SqlValues arguments = argumentsOf(_table, values.present);
    // The condition's marks stand in the WHERE, after those of the SET, so its arguments must come
    // last.
    arguments += condition.arguments;
    executor.execute(*text, arguments);
    return executor.changes();
}

} // namespace ledrovo::sql
