#pragma once

// Money a server row brings, held at the unit of its currency before the book writes it: the wire carries doubles,
// and a server (another one, a broken or hostile one) may send 100.004 of a two-decimal currency, which the book
// holds as 100.00, as a typed amount would be. The check of a row's figures (an invoice's total against its lines,
// an entry's debits against its credits) then sees the amounts the book will hold.
//
//     std::optional<DebtsCompanion> row = pulledmoney::held(server.row, {QStringLiteral("original_amount")}, 2);

#include "data/database/tables/Currencies.h"
#include "data/repositories/CurrencyRepository.h"
#include "platform/money/Money.h"
#include "platform/sql/Executor.h"

#include <QPair>
#include <QStringList>

#include <optional>
#include <type_traits>

namespace ledrovo::pulledmoney
{

// The row with each of the named columns it gives a number for held at the unit of a currency of `decimals`; none
// when each of them is held so already (the row is copied only when one changes).
template <typename Companion>
std::optional<Companion> held(const Companion& row, const QStringList& columns, int decimals)
{
    if (columns.isEmpty())
        return std::nullopt;
    const QList<sql::Column>& all = Companion::Row::columns();
    // Where a number changes, and what it becomes.
    QList<QPair<int, double>> changes;
    int index = 0;
    Companion::forEachSlot(row, [&](const auto& slot) {
        const int at = index++;
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(slot)>, sql::Value<double>>) {
            if (!slot.isPresent() || slot.isNullMarker() || !columns.contains(all.at(at).sqlName()))
                return;
            const double rounded = Money::rounded(slot.value(), decimals);
            if (rounded != slot.value())
                changes.append({at, rounded});
        }
    });
    if (changes.isEmpty())
        return std::nullopt;
    std::optional<Companion> copy(row);
    index = 0;
    qsizetype next = 0;
    Companion::forEachSlot(*copy, [&](auto& slot) {
        const int at = index++;
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(slot)>, sql::Value<double>>) {
            if (next < changes.size() && changes.at(next).first == at)
                slot = changes.at(next++).second;
        }
    });
    return copy;
}

// Where the named columns stand among a companion's slots, those of them that hold a number: the columns `held`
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
