#pragma once

#include "platform/money/Money.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace ledrovo::Money
{

// The decimals of a currency by its code alone, for a currency the book holds no row of, and for the server stand-in,
// which keeps no currency rows: the smallest unit the currency is counted in (three for the dinars of the Gulf and of
// North Africa, none for the yen), defaultDecimals for any code not listed here.
//
//     Money::knownDecimals("KWD")   // 3
//     Money::knownDecimals("SDG")   // 2
inline int knownDecimals(std::string_view code)
{
    struct Known
    {
        std::string_view code;
        int decimals;
    };
    static constexpr std::array<Known, 22> known {{
        {"BHD", 3}, {"BIF", 0}, {"CLP", 0}, {"DJF", 0}, {"GNF", 0}, {"IQD", 3}, {"ISK", 0}, {"JOD", 3},
        {"JPY", 0}, {"KMF", 0}, {"KRW", 0}, {"KWD", 3}, {"LYD", 3}, {"OMR", 3}, {"PYG", 0}, {"RWF", 0},
        {"TND", 3}, {"UGX", 0}, {"VND", 0}, {"XAF", 0}, {"XOF", 0}, {"XPF", 0},
    }};
    const auto found
        = std::find_if(known.begin(), known.end(), [code](const Known& entry) { return entry.code == code; });
    return found == known.end() ? defaultDecimals : found->decimals;
}

// The decimals a currency's money is counted in: those stored in its row when the book holds one and they are usable
// (0 to 6), else those its code is known by. Every floor and the stand-in decide a currency's unit by it.
//
//     Money::decimalsOf("KWD", 3)              // 3: the row's
//     Money::decimalsOf("KWD", std::nullopt)   // 3: no row, the code's
//     Money::decimalsOf("USD", 9)              // 2: out of range, the code's
inline int decimalsOf(std::string_view code, std::optional<long long> storedDecimals)
{
    if (storedDecimals && areUsableDecimals(*storedDecimals))
        return static_cast<int>(*storedDecimals);
    return knownDecimals(code);
}

} // namespace ledrovo::Money
