/*
 * Converts values between SQLite's storage types and C++ field types, and finds the values of a
 * fetched row by column name. The fromSql conversions try the field's own type first, then related
 * ones, and end in a fallback instead of an error, while toSql refuses a double that is not
 * finite. The rows of a result share one ResultColumns, whose hash turns a name into a position in
 * a row's own list of values.
 */
#include "platform/sql/SqlValue.h"

#include "platform/sql/SqlError.h"

#include <charconv>
#include <cmath>

namespace ledrovo::sql
{

// The wording matters beyond messages: ColumnType<QString>::fromSql returns it for numbers, and
// companionHash hashes it. Blobs of equal size therefore hash alike, and only companionsEqual
// tells them apart.
QString describe(const SqlValue& value)
{
    struct Describer
    {
        QString operator()(std::monostate) const { return QStringLiteral("NULL"); }
        QString operator()(qint64 number) const { return QString::number(number); }
        QString operator()(double number) const { return formatDouble(number); }
        QString operator()(const QString& text) const { return text; }
        QString operator()(const QByteArray& blob) const { return QStringLiteral("<%1 bytes>").arg(blob.size()); }
    };
    return std::visit(Describer {}, value);
}

QString formatDouble(double value)
{
    // NaN and infinities leave early, since to_chars would write "inf" and the last step would
    // make it "inf.0".
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // The shortest form of a double takes far fewer than 64 characters, so to_chars cannot run out
    // of room.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // 15.0 comes out as "15" and becomes "15.0", while "1e+22" already reads as a real and stays
    // as it is.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QString sqlTypeName(ValueKind kind)
{
    // With no default label, a compiler can warn when a new kind is not handled.
    switch (kind) {
    case ValueKind::Text:
        return QStringLiteral("TEXT");
    case ValueKind::Integer:
    case ValueKind::Boolean:
    case ValueKind::DateTime:
        return QStringLiteral("INTEGER");
    case ValueKind::Real:
        return QStringLiteral("REAL");
    case ValueKind::Blob:
        return QStringLiteral("BLOB");
    }
    return {};
}

QString ColumnType<QString>::fromSql(const SqlValue& value)
{
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    if (const auto* blob = std::get_if<QByteArray>(&value))
        return QString::fromUtf8(*blob);
    return describe(value);
}

qint64 ColumnType<qint64>::fromSql(const SqlValue& value)
{
    if (const auto* number = std::get_if<qint64>(&value))
        return *number;
    // The fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (const auto* real = std::get_if<double>(&value))
        return qint64(*real);
    // The whole text has to be an integer: " 42 " gives 42, but "12.5" gives 0, as does NULL or a
    // blob.
    if (const auto* text = std::get_if<QString>(&value))
        return text->trimmed().toLongLong();
    return 0;
}

SqlValue ColumnType<double>::toSql(double value)
{
    if (!std::isfinite(value))
        throw InvalidDataException(
            QStringLiteral("A number that is not finite (%1) cannot be stored.").arg(formatDouble(value)));
    return value;
}

double ColumnType<double>::fromSql(const SqlValue& value)
{
    if (const auto* real = std::get_if<double>(&value))
        return *real;
    if (const auto* number = std::get_if<qint64>(&value))
        return double(*number);
    if (const auto* text = std::get_if<QString>(&value))
        return text->trimmed().toDouble();
    return 0.0;
}

SqlValue ColumnType<QDateTime>::toSql(const QDateTime& value)
{
    // Integer division truncates towards zero; floor keeps dates before 1970 on their own second too.
    const qint64 milliseconds = value.toMSecsSinceEpoch();
    qint64 seconds = milliseconds / 1000;
    // For -1500 ms the division gives -1 with remainder -500, so the result is -2; -2000 ms leaves
    // no remainder and stays at -2.
    if (milliseconds % 1000 < 0)
        --seconds;
    return seconds;
}

QDateTime ColumnType<QDateTime>::fromSql(const SqlValue& value)
{
    // Going through qint64 lets reals and numeric text read as seconds too. A NULL not caught by
    // std::optional becomes second 0, the epoch.
    return QDateTime::fromSecsSinceEpoch(ColumnType<qint64>::fromSql(value));
}

QString ColumnType<QDateTime>::toText(const QDateTime& value)
{
    return value.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QByteArray ColumnType<QByteArray>::fromSql(const SqlValue& value)
{
    if (const auto* blob = std::get_if<QByteArray>(&value))
        return *blob;
    if (const auto* text = std::get_if<QString>(&value))
        return text->toUtf8();
    return {};
}

ResultColumns::ResultColumns(QStringList columnNames)
    : names(std::move(columnNames))
{
    // insert replaces an earlier entry, so for columns id, name, id the name "id" leads to index
    // 2; the first one is reachable by index only.
    for (int index = 0; index < names.size(); ++index)
        indexByName.insert(names.at(index), index);
}

SqlRow::SqlRow(std::shared_ptr<const ResultColumns> columns, SqlValues values)
    : _columns(std::move(columns))
    , _values(std::move(values))
{
}

const QStringList& SqlRow::columnNames() const
{
    // A default-constructed row has no columns, and the returned reference needs a list that
    // outlives the call.
    static const QStringList none;
    return _columns ? _columns->names : none;
}

bool SqlRow::contains(const QString& columnName) const
{
    return _columns && _columns->indexByName.contains(columnName);
}

const SqlValue& SqlRow::value(const QString& columnName) const
{
    // Names and values are matched by position alone, so the constructor must be given values in
    // column order.
    return _values.at(indexOf(columnName));
}

int SqlRow::indexOf(const QString& columnName) const
{
    const auto found = _columns ? _columns->indexByName.constFind(columnName) : QHash<QString, int>::const_iterator {};
    // The null test has to come first, as cend() goes through _columns. A default-constructed row
    // thus throws MappingError for any name.
    if (!_columns || found == _columns->indexByName.cend())
        throw MappingError(QStringLiteral("The result has no column \"%1\".").arg(columnName));
    return *found;
}

} // namespace ledrovo::sql
