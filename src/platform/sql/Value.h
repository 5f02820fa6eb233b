#pragma once

// One slot of a companion (an insert or update record): absent, or present with a value. A
// present slot of a nullable column may hold null (std::nullopt), which writes NULL. sql::null
// makes any slot a present null; the integrity check refuses it in a column that is not nullable.

#include "platform/sql/SqlValue.h"

#include <concepts>
#include <type_traits>
#include <utility>

namespace ledrovo::sql
{

struct NullValue
{
};
inline constexpr NullValue null {};

template <typename T>
class Value
{
public:
    Value() = default;

    template <typename U>
    requires(!std::same_as<std::remove_cvref_t<U>, Value>)
        && std::constructible_from<T, U&&> Value(U&& value)
        : _present(true)
    , _value(std::forward<U>(value))
    {
    }

    Value(NullValue)
        : _present(true)
        , _isNull(true)
    {
    }

    static Value absent() { return Value(); }

    bool isPresent() const { return _present; }
    // Made with sql::null.
    bool isNullMarker() const { return _isNull; }
    const T& value() const { return _value; }
    SqlValue toSql() const { return _isNull ? SqlValue {} : ColumnType<T>::toSql(_value); }

    // "Value(12)" or "Value.absent()": the slot's part of a companion's text form.
    QString toText() const
    {
        if (!_present)
            return QStringLiteral("Value.absent()");
        return QStringLiteral("Value(") + (_isNull ? QStringLiteral("null") : ColumnType<T>::toText(_value))
            + QLatin1Char(')');
    }

private:
    bool _present = false;
    bool _isNull = false;
    T _value {};
};

} // namespace ledrovo::sql
