#pragma once

// What every row record and companion can do, written once for all tables. The declaration
// macro (TableDeclaration.h) gives each row and companion a field visitor and a column list;
// these templates build equality, hash, text form, JSON form and column maps from them.

#include "platform/sql/Column.h"
#include "platform/sql/SqlValue.h"
#include "platform/sql/Value.h"

#include <QHash>
#include <QHashFunctions>

namespace ledrovo::sql
{

// Date-times are equal when they are the same instant and both local or both UTC.
template <typename T>
bool fieldsEqual(const T& first, const T& second)
{
    return first == second;
}
inline bool fieldsEqual(const QDateTime& first, const QDateTime& second)
{
    return first == second && first.timeSpec() == second.timeSpec();
}
template <typename T>
bool fieldsEqual(const std::optional<T>& first, const std::optional<T>& second)
{
    if (first.has_value() != second.has_value())
        return false;
    return !first || fieldsEqual(*first, *second);
}

template <typename T>
size_t fieldHash(const T& value, size_t seed)
{
    return qHash(value, seed);
}
template <typename T>
size_t fieldHash(const std::optional<T>& value, size_t seed)
{
    return value ? fieldHash(*value, seed) : qHash(0x6e756c6cULL, seed);
}

// One column of a write: its SQL name and the value to bind.
struct ColumnValue
{
    QString sqlName;
    SqlValue value;
};
using ColumnValues = QList<ColumnValue>;

template <typename Row>
bool rowsEqual(const Row& first, const Row& second)
{
    bool equal = true;
    Row::forEachFieldPair(first, second, [&](const auto& a, const auto& b) { equal = equal && fieldsEqual(a, b); });
    return equal;
}

template <typename Row>
size_t rowHash(const Row& row, size_t seed)
{
    QtPrivate::QHashCombine combine;
    Row::forEachField(row, [&](const auto& field) { seed = combine(seed, fieldHash(field, 0)); });
    return seed;
}

// "Account(id: 1, code: 1110, nameAr: null, isActive: true, createdAt: 2025-01-31 14:05:00.000)"
template <typename Row>
QString rowText(const Row& row)
{
    const QList<Column>& columns = Row::columns();
    QStringList parts;
    int index = 0;
    Row::forEachField(row, [&](const auto& field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        parts << columns.at(index++).fieldName() + QStringLiteral(": ") + ColumnType<Field>::toText(field);
    });
    return Row::className() + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

template <typename Row>
nlohmann::ordered_json rowJson(const Row& row)
{
    const QList<Column>& columns = Row::columns();
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    int index = 0;
    Row::forEachField(row, [&](const auto& field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        json[columns.at(index++).fieldName().toStdString()] = ColumnType<Field>::toJson(field);
    });
    return json;
}

// Every column of a row record; with nullsLeftOut, nullable columns holding null are omitted.
template <typename Row>
ColumnValues rowColumns(const Row& row, bool nullsLeftOut)
{
    const QList<Column>& columns = Row::columns();
    ColumnValues result;
    int index = 0;
    Row::forEachField(row, [&](const auto& field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        const Column& column = columns.at(index++);
        SqlValue value = ColumnType<Field>::toSql(field);
        if (!(nullsLeftOut && isNull(value)))
            result.append({column.sqlName(), std::move(value)});
    });
    return result;
}

// The present slots of a companion, in column order; a present rowid comes last as "rowid".
template <typename Companion>
ColumnValues companionColumns(const Companion& companion)
{
    const QList<Column>& columns = Companion::Row::columns();
    ColumnValues result;
    int index = 0;
    Companion::forEachSlot(companion, [&](const auto& slot) {
        const Column& column = columns.at(index++);
        if (slot.isPresent())
            result.append({column.sqlName(), slot.toSql()});
    });
    if constexpr (Companion::hasRowIdSlot) {
        if (companion.rowid.isPresent())
            result.append({QStringLiteral("rowid"), companion.rowid.value()});
    }
    return result;
}

template <typename Companion>
QString companionText(const Companion& companion)
{
    const QList<Column>& columns = Companion::Row::columns();
    QStringList parts;
    int index = 0;
    Companion::forEachSlot(companion, [&](const auto& slot) {
        parts << columns.at(index++).fieldName() + QStringLiteral(": ") + slot.toText();
    });
    if constexpr (Companion::hasRowIdSlot)
        parts << QStringLiteral("rowid: ") + companion.rowid.toText();
    return Companion::className() + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

template <typename Companion>
bool companionsEqual(const Companion& first, const Companion& second)
{
    bool equal = true;
    Companion::forEachSlotPair(first, second, [&](const auto& a, const auto& b) {
        equal = equal && a.isPresent() == b.isPresent() && a.isNullMarker() == b.isNullMarker()
            && (!a.isPresent() || fieldsEqual(a.value(), b.value()));
    });
    if constexpr (Companion::hasRowIdSlot) {
        equal = equal && first.rowid.isPresent() == second.rowid.isPresent()
            && (!first.rowid.isPresent() || first.rowid.value() == second.rowid.value());
    }
    return equal;
}

template <typename Companion>
size_t companionHash(const Companion& companion, size_t seed)
{
    QtPrivate::QHashCombine combine;
    for (const ColumnValue& column : companionColumns(companion)) {
        seed = combine(seed, qHash(column.sqlName));
        seed = combine(seed, qHash(describe(column.value)));
    }
    return seed;
}

} // namespace ledrovo::sql
