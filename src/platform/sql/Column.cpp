/*
 * Builds the SQL that defines a column, and the name and value of the form column beside an
 * identifying one. A ColumnOptions chain collects the default as ready SQL text and one constraint
 * clause; Column copies them and puts them together in definition. Names and text defaults are
 * quoted here because they become part of the statement instead of being bound.
 */
#include "platform/sql/Column.h"

#include "platform/text/IdentifyingText.h"

namespace ledrovo::sql
{

ColumnOptions& ColumnOptions::withDefault(bool value)
{
    _defaultLiteral = value ? QStringLiteral("1") : QStringLiteral("0");
    return *this;
}

ColumnOptions& ColumnOptions::withDefault(int value)
{
    _defaultLiteral = QString::number(value);
    return *this;
}

ColumnOptions& ColumnOptions::withDefault(double value)
{
    _defaultLiteral = formatDouble(value);
    return *this;
}

ColumnOptions& ColumnOptions::withDefault(const QString& text)
{
    QString escaped = text;
    // A quote inside an SQL text is written twice: it's becomes 'it''s'.
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    _defaultLiteral = QLatin1Char('\'') + escaped + QLatin1Char('\'');
    return *this;
}

ColumnOptions& ColumnOptions::references(const QString& tableName)
{
    _constraint = QStringLiteral("REFERENCES %1 (id)").arg(tableName);
    return *this;
}

ColumnOptions& ColumnOptions::autoIncrement()
{
    // There is one constraint slot, shared with references: whichever is called later replaces the
    // other's clause.
    _constraint = QStringLiteral("PRIMARY KEY AUTOINCREMENT");
    _autoIncrement = true;
    return *this;
}

// A boolean column given a constraint of its own keeps that one and gets no CHECK.
Column::Column(QString fieldName, QString sqlName, ValueKind kind, bool nullable, const ColumnOptions& options)
    : _fieldName(std::move(fieldName))
    , _sqlName(std::move(sqlName))
    , _kind(kind)
    , _nullable(nullable)
    , _maxLength(options.maxLengthValue())
    , _defaultLiteral(options.defaultLiteral())
    , _constraint(options.constraint())
    , _autoIncrement(options.isAutoIncrement())
    , _identifying(options.isIdentifying())
{
    // Every boolean column keeps SQLite from storing anything but 0 and 1.
    if (_kind == ValueKind::Boolean && _constraint.isEmpty())
        _constraint = QStringLiteral("CHECK (%1 IN (0, 1))").arg(quoteName(_sqlName));
}

bool Column::isRequiredOnInsert() const
{
    return !_nullable && !_defaultLiteral && !_autoIncrement;
}

QString Column::definition() const
{
    QString text = quoteName(_sqlName) + QLatin1Char(' ') + sqlTypeName(_kind)
        + (_nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
    // The literal goes in unchanged, so withDefault must already have quoted it.
    if (_defaultLiteral)
        text += QStringLiteral(" DEFAULT ") + *_defaultLiteral;
    if (!_constraint.isEmpty())
        text += QLatin1Char(' ') + _constraint;
    return text;
}

QString Column::formDefinition() const
{
    return quoteName(formColumnName(_sqlName)) + QStringLiteral(" TEXT NULL");
}

QString formColumnName(const QString& sqlName)
{
    return sqlName + QStringLiteral("_form");
}

SqlValue formValueOf(const SqlValue& value)
{
    // A number or any other value that is not text has no normal form and gives NULL.
    const auto* text = std::get_if<QString>(&value);
    if (!text)
        return {};
    const QString normal = IdentifyingText::normalForm(*text);
    // NULL instead of an empty text matters for uniqueness: SQLite lets many NULLs stand in a
    // unique index, but only one empty text.
    return normal.isEmpty() ? SqlValue() : SqlValue(normal);
}

QString quoteName(const QString& name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace ledrovo::sql
