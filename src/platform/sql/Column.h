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
// sql::references(u"journals"_s), sql::autoIncrement(), sql::plain(), sql::maxLength(50).identifying().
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
    // A text that identifies its row (a code, a barcode): the table keeps its normal form (IdentifyingText) in a
    // column beside it, "<name>_form", written with it by every write of the query layer; uniqueness and look-ups
    // compare that column. NULL where the text is NULL or blank once normalised.
    ColumnOptions& identifying()
    {
        _identifying = true;
        return *this;
    }

    std::optional<int> maxLengthValue() const { return _maxLength; }
    std::optional<QString> defaultLiteral() const { return _defaultLiteral; }
    const QString& constraint() const { return _constraint; }
    bool isAutoIncrement() const { return _autoIncrement; }
    bool isIdentifying() const { return _identifying; }

private:
    std::optional<int> _maxLength;
    std::optional<QString> _defaultLiteral;
    QString _constraint;
    bool _autoIncrement = false;
    bool _identifying = false;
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
    bool isIdentifying() const { return _identifying; }
    // Not null, no SQL default and not assigned by SQLite: an insert must give it.
    bool isRequiredOnInsert() const;

    // "\"is_active\" INTEGER NOT NULL DEFAULT 1 CHECK (\"is_active\" IN (0, 1))"
    QString definition() const;
    // "\"code_form\" TEXT NULL", for an identifying column.
    QString formDefinition() const;

private:
    QString _fieldName;
    QString _sqlName;
    ValueKind _kind;
    bool _nullable;
    std::optional<int> _maxLength;
    std::optional<QString> _defaultLiteral;
    QString _constraint;
    bool _autoIncrement;
    bool _identifying;
};

QString quoteName(const QString& name);

// The column beside an identifying column that holds its normal form: "code" -> "code_form".
QString formColumnName(const QString& sqlName);
// What that column holds for a value: its normal form, or NULL for NULL and for a text blank once normalised.
SqlValue formValueOf(const SqlValue& value);

} // namespace ledrovo::sql
