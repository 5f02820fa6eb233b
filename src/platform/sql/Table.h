#pragma once

// A table object: the SQL name, alias, columns and keys of one declared table, the statements
// that create and alter it, the integrity check that runs before every write, and the mapping of
// result rows to row records. Declare tables with LEDROVO_SQL_TABLE (TableDeclaration.h).

#include "platform/sql/Column.h"
#include "platform/sql/Row.h"
#include "platform/sql/SqlError.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <typeinfo>

namespace ledrovo::sql
{

struct TableKeys
{
    QStringList primaryKey;
    QList<QStringList> uniqueKeys;
};

// One failing column of an integrity check, under its field name.
struct IntegrityReport
{
    QString fieldName;
    QString reason;
    bool isTextTooLong = false;
};
using IntegrityReports = QList<IntegrityReport>;

// The parts of a table object that do not depend on its row type.
class TableInfo
{
public:
    TableInfo(QString tableName, const QList<Column>& columns, TableKeys keys);
    virtual ~TableInfo() = default;
    TableInfo(const TableInfo&) = default;
    TableInfo& operator=(const TableInfo&) = default;

    const QString& tableName() const { return _tableName; }
    // The alias when one is set, else the SQL table name.
    QString aliasedName() const { return _alias.isEmpty() ? _tableName : _alias; }
    bool isAliased() const { return !_alias.isEmpty(); }
    const QList<Column>& columns() const { return *_columns; }
    const Column* columnBySqlName(const QString& sqlName) const;
    const QStringList& primaryKey() const { return _keys.primaryKey; }
    const QList<QStringList>& uniqueKeys() const { return _keys.uniqueKeys; }

    // CREATE TABLE IF NOT EXISTS "name" (column definitions, PRIMARY KEY (...), UNIQUE (...));
    QString createTableStatement() const;
    // ALTER TABLE "name" ADD COLUMN definition;
    QString addColumnStatement(const QString& sqlName) const;
    // The columns that identify a row, each with its normal form beside it (Column::identifying).
    QList<const Column*> identifyingColumns() const;
    // The columns written, followed by the normal form of each identifying column among them: what every write
    // of the query layer stores.
    ColumnValues withForms(const ColumnValues& columns) const;
    // "accounts" or "accounts" AS "a", for FROM and JOIN clauses.
    QString fromClause() const;

    // The checks every write passes before SQL runs; `present` holds, per column in order, the
    // value of each column the record writes (std::nullopt for a column it leaves out).
    IntegrityReports check(const QList<std::optional<SqlValue>>& present, bool inserting) const;

    // Same class and same alias name.
    friend bool operator==(const TableInfo& first, const TableInfo& second)
    {
        return typeid(first) == typeid(second) && first.aliasedName() == second.aliasedName();
    }

protected:
    void setAlias(const QString& alias) { _alias = alias; }

private:
    QString _tableName;
    QString _alias;
    const QList<Column>* _columns;
    TableKeys _keys;
};

size_t qHash(const TableInfo& table, size_t seed = 0);

// "Sorry, <record> cannot be used for that because: \n• field: reason\n..."
InvalidDataException refusal(const QString& recordText, const IntegrityReports& reports);

template <typename R>
class Table : public TableInfo
{
public:
    using Row = R;
    using Companion = typename R::Companion;

    Table()
        : TableInfo(Row::tableName(), Row::columns(), Row::keys())
    {
    }

    IntegrityReports validateIntegrity(const Companion& companion, bool inserting = false) const
    {
        QList<std::optional<SqlValue>> present;
        Companion::forEachSlot(companion, [&](const auto& slot) {
            present.append(slot.isPresent() ? std::optional<SqlValue>(slot.toSql()) : std::nullopt);
        });
        return check(present, inserting);
    }

    // A row record written back whole: its nulls are left out, as for an insert.
    IntegrityReports validateIntegrity(const Row& row, bool inserting = false) const
    {
        QList<std::optional<SqlValue>> present;
        Row::forEachField(row, [&](const auto& field) {
            SqlValue value = toSql(field);
            present.append(isNull(value) ? std::nullopt : std::optional<SqlValue>(std::move(value)));
        });
        return check(present, inserting);
    }

    // Throws the refusal when the check reports anything.
    template <typename Record>
    void verify(const Record& record, bool inserting) const
    {
        const IntegrityReports reports = validateIntegrity(record, inserting);
        if (!reports.isEmpty())
            throw refusal(record.toString(), reports);
    }

    // Reads each column under "<prefix>.<sql name>" (or the bare name without a prefix).
    Row map(const SqlRow& result, const QString& tablePrefix = {}) const
    {
        return mapAt(result, columnIndexes(result, tablePrefix));
    }

    // Where each column stands in a result; rows of one result share it, so a long result looks
    // the names up once.
    QList<int> columnIndexes(const SqlRow& result, const QString& tablePrefix = {}) const
    {
        const QString prefix = tablePrefix.isEmpty() ? QString() : tablePrefix + QLatin1Char('.');
        QList<int> indexes;
        for (const Column& column : Row::columns())
            indexes.append(result.indexOf(prefix + column.sqlName()));
        return indexes;
    }

    Row mapAt(const SqlRow& result, const QList<int>& indexes) const
    {
        const QList<Column>& columns = Row::columns();
        Row row;
        int index = 0;
        Row::forEachField(row, [&](auto& field) {
            using Field = std::remove_cvref_t<decltype(field)>;
            const Column& column = columns.at(index);
            const SqlValue& value = result.value(indexes.at(index));
            ++index;
            requireReadable(column, value);
            field = ColumnType<Field>::fromSql(value);
        });
        return row;
    }

    // Throws MappingError for a NULL in a column that holds none: no row is read from such a result.
    void requireReadable(const Column& column, const SqlValue& value) const
    {
        if (isNull(value) && !column.isNullable())
            throw MappingError(
                QStringLiteral("Column %1 of %2 holds NULL but is not nullable.").arg(column.sqlName(), aliasedName()));
    }

    // Null when the key columns under the prefix are all NULL: the missing side of an outer join.
    std::optional<Row> mapOrNull(const SqlRow& result, const QString& tablePrefix) const
    {
        const QString prefix = tablePrefix.isEmpty() ? QString() : tablePrefix + QLatin1Char('.');
        for (const QString& key : primaryKey()) {
            if (!isNull(result.value(prefix + key)))
                return map(result, tablePrefix);
        }
        return std::nullopt;
    }

    // The same table under another name, e.g. "excluded" in an insert-or-update.
    Table createAlias(const QString& alias) const
    {
        Table copy(*this);
        copy.setAlias(alias);
        return copy;
    }
};

} // namespace ledrovo::sql
