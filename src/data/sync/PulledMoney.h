#pragma once

// Money a server row brings, held at the unit of its currency before the book writes it: the wire carries doubles,
// and a server (another one, a broken or hostile one) may send 100.004 of a two-decimal currency, which the book
// holds as 100.00, as a typed amount would be. The check of a row's figures (an invoice's total against its lines,
// an entry's debits against its credits) then sees the amounts the book will hold.
//
//     ServerRow<Debt> held = server;
//     pulledmoney::hold(held.row, {QStringLiteral("original_amount")}, 2);

#include "data/database/tables/Currencies.h"
#include "data/repositories/CurrencyRepository.h"
#include "platform/money/Money.h"
#include "platform/sql/Executor.h"

#include <QStringList>

#include <optional>
#include <type_traits>

namespace ledrovo::pulledmoney
{

// Holds each of the named columns the row gives a number for at the unit of a currency of `decimals`; true when
// one of them changed.
template <typename Companion>
bool hold(Companion& row, const QStringList& columns, int decimals)
{
    if (columns.isEmpty())
        return false;
    const QList<sql::Column>& all = Companion::Row::columns();
    bool changed = false;
    int index = 0;
    Companion::forEachSlot(row, [&](auto& slot) {
        const QString& name = all.at(index++).sqlName();
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(slot)>, sql::Value<double>>) {
            if (!slot.isPresent() || slot.isNullMarker() || !columns.contains(name))
                return;
            const double held = Money::rounded(slot.value(), decimals);
            if (held != slot.value()) {
                slot = held;
                changed = true;
            }
        }
    });
    return changed;
}

// True when hold would change none of the row's numbers: a row whose money is held already is not copied to find
// out.
template <typename Companion>
bool isHeld(const Companion& row, const QStringList& columns, int decimals)
{
    if (columns.isEmpty())
        return true;
    const QList<sql::Column>& all = Companion::Row::columns();
    bool held = true;
    int index = 0;
    Companion::forEachSlot(row, [&](const auto& slot) {
        const QString& name = all.at(index++).sqlName();
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(slot)>, sql::Value<double>>) {
            if (held && slot.isPresent() && !slot.isNullMarker() && columns.contains(name))
                held = Money::rounded(slot.value(), decimals) == slot.value();
        }
    });
    return held;
}

// Where the named columns stand among a companion's slots, those of them that hold a number: the columns hold
// holds, for values laid out in column order (sql::CheckedValues).
template <typename Companion>
QList<int> moneyIndexes(const QStringList& columns)
{
    QList<int> indexes;
    const QList<sql::Column>& all = Companion::Row::columns();
    int index = 0;
    const Companion empty;
    Companion::forEachSlot(empty, [&](const auto& slot) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(slot)>, sql::Value<double>>) {
            if (columns.contains(all.at(index).sqlName()))
                indexes.append(index);
        }
        ++index;
    });
    return indexes;
}

// The values of a row in column order, with the numbers at `money` (moneyIndexes) held at the unit of a currency of
// `decimals`; none when each of them is held so already.
inline std::optional<QList<std::optional<sql::SqlValue>>>
heldValues(const QList<std::optional<sql::SqlValue>>& present, const QList<int>& money, int decimals)
{
    std::optional<QList<std::optional<sql::SqlValue>>> held;
    for (const int index : money) {
        const std::optional<sql::SqlValue>& value = present.at(index);
        const double* number = value ? std::get_if<double>(&*value) : nullptr;
        if (!number)
            continue;
        const double rounded = Money::rounded(*number, decimals);
        if (rounded == *number)
            continue;
        if (!held)
            held.emplace(present);
        std::get<double>(*(*held)[index]) = rounded;
    }
    return held;
}

// The decimals of the currency a row names: the server's when its copy names one, else the row's held here.
inline int
decimalsOfCurrency(sql::Executor& executor, const sql::Value<QString>& named, const std::optional<QString>& held)
{
    const QString code = named.isPresent() && !named.isNullMarker() ? named.value() : held.value_or(QString());
    return CurrencyRepository::decimalsOf(executor, CurrenciesTable(), code);
}

} // namespace ledrovo::pulledmoney
