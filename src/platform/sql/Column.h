#pragma once

// The description of one table column, built from its declaration (see TableMacros.h).

#include "platform/sql/SqlValue.h"

#include <QList>
#include <QString>

#include <optional>

namespace ledrovo::sql
{

// What a column declaration says beyond its name and type, written as a chain:
// sql::maxLength(36), sql::withDefault(true), sql::maxLength(20).withDefault(u"general"_s),
// sql::references(u"journals"_s), sql::autoIncrement(), sql::plain().
class ColumnOptions
{
public:
    ColumnOptions& maxLength(int characters)
    {
        _maxLength = characters;
        return *this;
    }
    ColumnOptions& withDefault(bool value);
    ColumnOptions& withDefault(int value);
    ColumnOptions& withDefault(double value);
    ColumnOptions& withDefault(const QString& text);
    ColumnOptions& references(const QString& tableName);
    ColumnOptions& autoIncrement();

    std::optional<int> maxLengthValue() const { return _maxLength; }
    std::optional<QString> defaultLiteral() const { return _defaultLiteral; }
    const QString& constraint() const { return _constraint; }
    bool isAutoIncrement() const { return _autoIncrement; }

private:
    std::optional<int> _maxLength;
    std::optional<QString> _defaultLiteral;
    QString _constraint;
    bool _autoIncrement = false;
};

inline ColumnOptions plain()
{
    return {};
}
inline ColumnOptions maxLength(int characters)
{
    return ColumnOptions().maxLength(characters);
}
template <typename T>
ColumnOptions withDefault(const T& value)
{
    return ColumnOptions().withDefault(value);
}
inline ColumnOptions references(const QString& tableName)
{
    return ColumnOptions().references(tableName);
}
inline ColumnOptions autoIncrement()
{
    return ColumnOptions().autoIncrement();
}

class Column
{
public:
    Column(QString fieldName, QString sqlName, ValueKind kind, bool nullable, const ColumnOptions& options);

    template <typename Field>
    static Column of(const char* fieldName, const char* sqlName, const ColumnOptions& options)
    {
        return Column(QString::fromLatin1(fieldName),
                      QString::fromLatin1(sqlName),
                      ColumnType<Field>::kind,
                      isNullableField<Field>,
                      options);
    }

    // snake_case, as stored.
    const QString& sqlName() const { return _sqlName; }
    // lowerCamelCase: the row field, the companion slot, the JSON key and the integrity report.
    const QString& fieldName() const { return _fieldName; }
    ValueKind kind() const { return _kind; }
    bool isNullable() const { return _nullable; }
    std::optional<int> maxLength() const { return _maxLength; }
    std::optional<QString> defaultLiteral() const { return _defaultLiteral; }
    const QString& constraint() const { return _constraint; }
    bool isAutoIncrement() const { return _autoIncrement; }
    // Not null, no SQL default and not assigned by SQLite: an insert must give it.
    bool isRequiredOnInsert() const;

    // "\"is_active\" INTEGER NOT NULL DEFAULT 1 CHECK (\"is_active\" IN (0, 1))"
    QString definition() const;

private:
    QString _fieldName;
    QString _sqlName;
    ValueKind _kind;
    bool _nullable;
    std::optional<int> _maxLength;
    std::optional<QString> _defaultLiteral;
    QString _constraint;
    bool _autoIncrement;
};

QString quoteName(const QString& name);

} // namespace ledrovo::sql
