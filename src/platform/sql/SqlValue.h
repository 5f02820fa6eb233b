#pragma once

// The values that travel between C++ and SQLite, and their conversions.
//
// A SqlValue is what SQLite stores: NULL, a 64-bit integer, a double, text or a blob. Typed
// fields are converted with ColumnType<T> (below): booleans are stored 0/1 and read back true
// for any non-zero number, date-times are stored as whole Unix seconds and read back as local
// date-times, std::optional<T> stands for a nullable column.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

namespace ledrovo::sql
{

using SqlValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;
using SqlValues = QList<SqlValue>;

inline bool isNull(const SqlValue& value)
{
    return std::holds_alternative<std::monostate>(value);
}

// How a SqlValue reads in messages and logs (never used to build SQL).
QString describe(const SqlValue& value);

// Shortest text that reads back as the same double, with ".0" on whole numbers ("15.0", "0.5").
QString formatDouble(double value);

// The kinds of value a column can hold, with their SQL types.
enum class ValueKind
{
    Text,
    Integer,
    Boolean,
    DateTime,
    Real,
    Blob
};

QString sqlTypeName(ValueKind kind);

// Conversion of one C++ field type to and from SQLite, JSON and the text form of rows.
template <typename T>
struct ColumnType;

template <>
struct ColumnType<QString>
{
    static constexpr ValueKind kind = ValueKind::Text;
    static SqlValue toSql(const QString& value) { return value; }
    static QString fromSql(const SqlValue& value);
    static nlohmann::ordered_json toJson(const QString& value) { return value.toStdString(); }
    static QString toText(const QString& value) { return value; }
};

template <>
struct ColumnType<qint64>
{
    static constexpr ValueKind kind = ValueKind::Integer;
    static SqlValue toSql(qint64 value) { return value; }
    static qint64 fromSql(const SqlValue& value);
    static nlohmann::ordered_json toJson(qint64 value) { return value; }
    static QString toText(qint64 value) { return QString::number(value); }
};

template <>
struct ColumnType<bool>
{
    static constexpr ValueKind kind = ValueKind::Boolean;
    static SqlValue toSql(bool value) { return qint64(value ? 1 : 0); }
    static bool fromSql(const SqlValue& value) { return ColumnType<qint64>::fromSql(value) != 0; }
    static nlohmann::ordered_json toJson(bool value) { return value; }
    static QString toText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
};

template <>
struct ColumnType<double>
{
    static constexpr ValueKind kind = ValueKind::Real;
    // Throws InvalidDataException for NaN and infinities: SQLite would store NULL for them.
    static SqlValue toSql(double value);
    static double fromSql(const SqlValue& value);
    static nlohmann::ordered_json toJson(double value) { return value; }
    static QString toText(double value) { return formatDouble(value); }
};

template <>
struct ColumnType<QDateTime>
{
    static constexpr ValueKind kind = ValueKind::DateTime;
    // Whole seconds since the epoch: the fraction of a second is dropped, never rounded up.
    static SqlValue toSql(const QDateTime& value);
    static QDateTime fromSql(const SqlValue& value);
    static nlohmann::ordered_json toJson(const QDateTime& value) { return value.toMSecsSinceEpoch(); }
    // "2025-01-31 14:05:00.000", local time.
    static QString toText(const QDateTime& value);
};

template <>
struct ColumnType<QByteArray>
{
    static constexpr ValueKind kind = ValueKind::Blob;
    static SqlValue toSql(const QByteArray& value) { return value; }
    static QByteArray fromSql(const SqlValue& value);
    static nlohmann::ordered_json toJson(const QByteArray& value) { return value.toBase64().toStdString(); }
    static QString toText(const QByteArray& value) { return QString::fromLatin1(value.toHex()); }
};

template <typename T>
struct ColumnType<std::optional<T>>
{
    static constexpr ValueKind kind = ColumnType<T>::kind;
    static SqlValue toSql(const std::optional<T>& value) { return value ? ColumnType<T>::toSql(*value) : SqlValue {}; }
    static std::optional<T> fromSql(const SqlValue& value)
    {
        if (isNull(value))
            return std::nullopt;
        return ColumnType<T>::fromSql(value);
    }
    static nlohmann::ordered_json toJson(const std::optional<T>& value)
    {
        return value ? ColumnType<T>::toJson(*value) : nlohmann::ordered_json(nullptr);
    }
    static QString toText(const std::optional<T>& value)
    {
        return value ? ColumnType<T>::toText(*value) : QStringLiteral("null");
    }
};

template <typename T>
inline constexpr bool isNullableField = false;
template <typename T>
inline constexpr bool isNullableField<std::optional<T>> = true;

// Binds any supported argument: sql::toSql(tenantId), sql::toSql(date), sql::toSql(true).
inline SqlValue toSql(const SqlValue& value)
{
    return value;
}
inline SqlValue toSql(std::nullptr_t)
{
    return SqlValue {};
}
inline SqlValue toSql(const char16_t* text)
{
    return QString::fromUtf16(text);
}
inline SqlValue toSql(int value)
{
    return qint64(value);
}
template <typename T>
SqlValue toSql(const T& value) requires requires
{
    ColumnType<T>::toSql(value);
}
{
    return ColumnType<T>::toSql(value);
}

template <typename... Args>
SqlValues values(const Args&... args)
{
    return SqlValues {toSql(args)...};
}

// The column names of one result, shared by all its rows.
struct ResultColumns
{
    explicit ResultColumns(QStringList columnNames);
    QStringList names;
    QHash<QString, int> indexByName;
};

// One row of a result, its values read by column name.
class SqlRow
{
public:
    SqlRow() = default;
    SqlRow(std::shared_ptr<const ResultColumns> columns, SqlValues values);

    const QStringList& columnNames() const;
    bool contains(const QString& columnName) const;
    // Throws MappingError when the result has no such column.
    const SqlValue& value(const QString& columnName) const;
    int indexOf(const QString& columnName) const;
    const SqlValue& value(int index) const { return _values.at(index); }
    int size() const { return int(_values.size()); }

    template <typename T>
    T read(const QString& columnName) const
    {
        return ColumnType<T>::fromSql(value(columnName));
    }

private:
    std::shared_ptr<const ResultColumns> _columns;
    SqlValues _values;
};

} // namespace ledrovo::sql
