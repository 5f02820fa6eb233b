/*
 * Builds the SQL text that creates and extends a declared table, and checks a record's values
 * before they are written. One column list drives both: the statements walk it for definitions,
 * and the check walks it in step with the values a record supplies. Normal forms of identifying
 * columns are appended after the ordinary ones, both in the created table and in the values to be
 * stored. Problems found by the check are gathered as reports, which `refusal` turns into one
 * exception.
 */
#include "platform/sql/Table.h"

namespace ledrovo::sql
{

namespace
{

QString quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << quoteName(name);
    return quoted.join(QStringLiteral(", "));
}

} // namespace

// Only the address of `columns` is kept, so the list must outlive this object and its copies.
// `Table` passes the function-local static list of its row type, which meets this.
TableInfo::TableInfo(QString tableName, const QList<Column>& columns, TableKeys keys)
    : _tableName(std::move(tableName))
    , _columns(&columns)
    , _keys(std::move(keys))
{
}

// The pointer returned points into the shared column list; an unknown name gives nullptr, which
// `addColumnStatement` turns into a MappingError. The match is exact, including case.
const Column* TableInfo::columnBySqlName(const QString& sqlName) const
{
    for (const Column& column : columns()) {
        if (column.sqlName() == sqlName)
            return &column;
    }
    return nullptr;
}

QString TableInfo::createTableStatement() const
{
    QStringList parts;
    bool hasAutoIncrement = false;
    for (const Column& column : columns()) {
        parts << column.definition();
        hasAutoIncrement = hasAutoIncrement || column.isAutoIncrement();
    }
    // After every declared column, where an older book gets them too when they are added to it.
    for (const Column* column : identifyingColumns())
        parts << column->formDefinition();
    // An auto-increment column is the key already; a second PRIMARY KEY clause would be refused.
    if (!_keys.primaryKey.isEmpty() && !hasAutoIncrement)
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(quotedList(_keys.primaryKey));
    // Each inner list becomes one constraint over its columns together: {{"a", "b"}, {"c"}} gives
    // UNIQUE over a and b, then UNIQUE over c.
    for (const QStringList& unique : _keys.uniqueKeys)
        parts << QStringLiteral("UNIQUE (%1)").arg(quotedList(unique));
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2);")
        .arg(quoteName(_tableName), parts.join(QStringLiteral(", ")));
}

QString TableInfo::addColumnStatement(const QString& sqlName) const
{
    const Column* column = columnBySqlName(sqlName);
    if (!column)
        throw MappingError(QStringLiteral("Table %1 declares no column %2.").arg(_tableName, sqlName));
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2;").arg(quoteName(_tableName), column->definition());
}

QList<const Column*> TableInfo::identifyingColumns() const
{
    QList<const Column*> identifying;
    for (const Column& column : columns()) {
        if (column.isIdentifying())
            identifying.append(&column);
    }
    return identifying;
}

ColumnValues TableInfo::withForms(const ColumnValues& columns) const
{
    ColumnValues written = columns;
    for (const Column& declared : this->columns()) {
        if (!declared.isIdentifying())
            continue;
        // Reads the input while appending to the copy, so added forms are not scanned themselves.
        // An identifying column that is not being written gets no form, which leaves a partial
        // update partial.
        for (const ColumnValue& column : columns) {
            if (column.sqlName == declared.sqlName())
                written.append({formColumnName(column.sqlName), formValueOf(column.value)});
        }
    }
    return written;
}

QString TableInfo::fromClause() const
{
    if (_alias.isEmpty())
        return quoteName(_tableName);
    return quoteName(_tableName) + QStringLiteral(" AS ") + quoteName(_alias);
}

IntegrityReports TableInfo::check(const QList<std::optional<SqlValue>>& present, bool inserting) const
{
    static const QString notNullable = QStringLiteral(
        "This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.");
    static const QString missing = QStringLiteral("This value was required, but isn't present");

    IntegrityReports reports;
    for (int index = 0; index < columns().size(); ++index) {
        const Column& column = columns().at(index);
        // `QList::value` yields an empty optional past the end, so a list that is too short counts
        // as leaving out the remaining columns.
        const std::optional<SqlValue>& value = present.value(index);
        if (value) {
            if (isNull(*value)) {
                if (!column.isNullable())
                    reports.append({column.fieldName(), notNullable});
            } else if (column.maxLength()) {
                // Lengths count UTF-16 code units, so one Arabic letter counts one.
                const auto* text = std::get_if<QString>(&*value);
                // The limit is inclusive: with a maximum of 36, a text of 36 units passes and 37
                // is reported.
                if (text && text->size() > *column.maxLength())
                    reports.append({column.fieldName(),
                                    QStringLiteral("Must at most be %1 characters long.").arg(*column.maxLength()),
                                    true});
            }
        } else if (inserting && column.isRequiredOnInsert()) {
            reports.append({column.fieldName(), missing});
        }
    }
    return reports;
}

size_t qHash(const TableInfo& table, size_t seed)
{
    // Equality compares class and aliased name; `Table` takes its table name from the row type, so
    // equal tables also hash equally here.
    return qHashMulti(seed, table.aliasedName(), table.tableName());
}

InvalidDataException refusal(const QString& recordText, const IntegrityReports& reports)
{
    QString message = QStringLiteral("Sorry, ") + recordText + QStringLiteral(" cannot be used for that because: \n");
    bool isTextTooLong = false;
    for (const IntegrityReport& report : reports) {
        message += QStringLiteral("• ") + report.fieldName + QStringLiteral(": ") + report.reason + QLatin1Char('\n');
        isTextTooLong = isTextTooLong || report.isTextTooLong;
    }
    // One over-long text is enough to choose TextTooLong, even when other columns failed for
    // different reasons.
    return InvalidDataException(
        message, isTextTooLong ? InvalidDataException::Reason::TextTooLong : InvalidDataException::Reason::Invalid);
}

} // namespace ledrovo::sql
