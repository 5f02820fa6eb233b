#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace ledrovo::Money
{

// The decimals of a currency the book does not list, or whose stored decimals are out of range.
inline constexpr int defaultDecimals = 2;
inline constexpr int largestDecimals = 6;

// True when a currency row's stored decimals are ones money can be counted in (0 to 6).
inline constexpr bool areUsableDecimals(long long storedDecimals)
{
    return storedDecimals >= 0 && storedDecimals <= largestDecimals;
}

// A currency row's stored decimals when they are usable, else defaultDecimals.
inline constexpr int usableDecimals(long long storedDecimals)
{
    return areUsableDecimals(storedDecimals) ? static_cast<int>(storedDecimals) : defaultDecimals;
}

// Whole numbers wide enough for any amount a book holds times any quantity, percentage or rate typed against it.
__extension__ typedef __int128 Wide;

inline constexpr Wide powerOfTen(int exponent)
{
    Wide power = 1;
    for (int step = 0; step < exponent; ++step)
        power *= 10;
    return power;
}

// numerator ÷ divisor (divisor > 0) to the nearest whole number, a half away from zero: 5 ÷ 2 → 3, −5 ÷ 2 → −3.
inline constexpr Wide dividedRounded(Wide numerator, Wide divisor)
{
    const Wide quotient = numerator / divisor;
    const Wide rest = numerator % divisor;
    const Wide restSize = rest < 0 ? -rest : rest;
    if (2 * restSize < divisor)
        return quotient;
    return numerator < 0 ? quotient - 1 : quotient + 1;
}

// "-1234.5" from its digits and where the point goes; no trailing zeros are added or taken away.
inline std::string decimalText(Wide digits, int scale)
{
    const bool isNegative = digits < 0;
    std::string text;
    for (Wide rest = isNegative ? -digits : digits; rest > 0 || static_cast<int>(text.size()) <= scale; rest /= 10)
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
    if (scale > 0)
        text.insert(text.end() - scale, '.');
    return isNegative ? '-' + text : text;
}

// A number as it was typed: a quantity (1.5), a percentage (10), an exchange rate (0.000385). Held as whole digits
// and a count of decimal places, so that it reads, prints and multiplies exactly: "2" prints "2", "1.5" prints
// "1.5", never "2.0" or 1.4999…. Past largestScale places a typed number rounds, a half away from zero.
//
//     Decimal::parse("0.000385")->text()   // "0.000385"
//     Decimal::fromDouble(1.5).text()      // "1.5": the shortest text that reads back as the double
class Decimal
{
public:
    static constexpr int largestScale = 18;
    // Digits past this many are not a number any book holds: 10^36, with up to largestScale of them decimals.
    static constexpr Wide digitBound = powerOfTen(36);

    constexpr Decimal() = default;
    static constexpr Decimal whole(long long value) { return Decimal(value, 0); }
    static constexpr Decimal ofDigits(Wide digits, int scale) { return Decimal(digits, scale); }

    // An optional sign, digits, at most one ".", and nothing else: "12", "-0.5", ".25", "3.". Anything else (blanks,
    // grouping, an exponent, words) and numbers of more than 18 whole digits are nullopt.
    static std::optional<Decimal> parse(std::string_view text)
    {
        bool isNegative = false;
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            isNegative = text.front() == '-';
            text.remove_prefix(1);
        }
        const std::size_t pointAt = text.find('.');
        const std::string_view wholePart = text.substr(0, pointAt);
        const std::string_view fraction
            = pointAt == std::string_view::npos ? std::string_view() : text.substr(pointAt + 1);
        if (wholePart.empty() && fraction.empty())
            return std::nullopt;
        const auto isDigit = [](char letter) { return letter >= '0' && letter <= '9'; };
        if (!std::all_of(wholePart.begin(), wholePart.end(), isDigit)
            || !std::all_of(fraction.begin(), fraction.end(), isDigit))
            return std::nullopt;
        Wide digits = 0;
        for (const char letter : wholePart) {
            digits = digits * 10 + (letter - '0');
            if (digits > digitBound / powerOfTen(largestScale))
                return std::nullopt;
        }
        int scale = 0;
        for (const char letter : fraction) {
            if (scale == largestScale) {
                // The first digit left out decides the rounding: five or more is at least a half.
                if (letter >= '5')
                    digits += 1;
                break;
            }
            digits = digits * 10 + (letter - '0');
            ++scale;
        }
        return Decimal(isNegative ? -digits : digits, scale);
    }

    // The number a double holds as its shortest text reads it: 1.005 → 1.005 (not the 1.00499… the double is),
    // 0.1 + 0.2 → 0.30000000000000004. Not a number and infinities are zero; sizes past 10^18 stop there.
    static Decimal fromDouble(double value)
    {
        if (!std::isfinite(value))
            return {};
        const double bound = 1e18;
        value = std::clamp(value, -bound, bound);
        char text[64];
        const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
        return parse(std::string_view(text, written.ptr)).value_or(Decimal());
    }

    Wide digits() const { return _digits; }
    int scale() const { return _scale; }
    bool isZero() const { return _digits == 0; }
    bool isNegative() const { return _digits < 0; }
    Decimal negated() const { return Decimal(-_digits, _scale); }
    // The number as a share: 10 (percent) → 0.1.
    Decimal percentage() const { return Decimal(_digits, _scale + 2); }

    // The nearest double: the way back to a column or the wire.
    double toDouble() const
    {
        const std::string text = this->text();
        double value = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }

    // As typed, without trailing zeros: "2", "1.5", "-0.000385".
    std::string text() const { return decimalText(_digits, _scale); }

    friend bool operator==(const Decimal& first, const Decimal& second)
    {
        return first._digits == second._digits && first._scale == second._scale;
    }

private:
    constexpr Decimal(Wide digits, int scale)
        : _digits(digits)
        , _scale(scale)
    {
        // One way to write each number, so == compares values: 1.50 is 1.5, 2.0 is 2.
        while (_scale > 0 && _digits % 10 == 0) {
            _digits /= 10;
            --_scale;
        }
        while (_scale > largestScale + 2) {
            _digits = dividedRounded(_digits, 10);
            --_scale;
        }
    }

    Wide _digits = 0;
    int _scale = 0;
};

// An amount of money: a whole number of its currency's smallest units (cents at two decimals, whole pounds at
// none), with those decimals (0 to 6). It adds and subtracts exactly, and multiplies by a quantity, a percentage or
// a rate with one rounding to the unit, a half away from zero, at any size a book holds. Doubles come in once, at
// the column or the wire, to the nearest unit as their shortest text reads, and go back out the same way.
//
//     Amount::fromDouble(16777216.025, 2).text()                        // "16777216.03"
//     Amount::fromDouble(11372954.35, 2).times(*Decimal::parse("1.5"))  // 17059431.53
//     Amount::fromDouble(1.00, 2) - Amount::fromDouble(0.70, 2) - Amount::fromDouble(0.30, 2)   // exactly zero
class Amount
{
public:
    constexpr Amount() = default;
    static constexpr Amount zero(int decimals) { return Amount(0, decimals); }
    static constexpr Amount ofUnits(Wide units, int decimals) { return Amount(units, decimals); }

    // The value at the currency's unit, a half away from zero: 1.005 at 2 → 1.01, 0.0004 at 2 → 0.
    static Amount fromDecimal(const Decimal& value, int decimals)
    {
        const int places = usableDecimals(decimals);
        if (value.scale() <= places)
            return Amount(value.digits() * powerOfTen(places - value.scale()), places);
        return Amount(dividedRounded(value.digits(), powerOfTen(value.scale() - places)), places);
    }

    // A stored or received double at the currency's unit: 2.675 → 2.68, −1.005 → −1.01, 0.005 → 0.01.
    static Amount fromDouble(double value, int decimals) { return fromDecimal(Decimal::fromDouble(value), decimals); }

    Wide units() const { return _units; }
    int decimals() const { return _decimals; }
    bool isZero() const { return _units == 0; }
    bool isPositive() const { return _units > 0; }
    bool isNegative() const { return _units < 0; }
    Decimal value() const { return Decimal::ofDigits(_units, _decimals); }

    // The nearest double to the amount: what the column and the wire hold.
    double toDouble() const { return static_cast<double>(_units) / static_cast<double>(powerOfTen(_decimals)); }
    // With all of the currency's decimals, no grouping: "1234.50", "-0.01", "7" at none.
    std::string text() const { return decimalText(_units, _decimals); }

    // The same amount at other decimals: exact when there are more, rounded to the unit when fewer.
    Amount at(int decimals) const { return fromDecimal(value(), decimals); }

    // quantity × amount, rounded once to the unit.
    Amount times(const Decimal& factor) const { return convertedAt(factor, _decimals); }
    // percent % of the amount, rounded once: 10 % of 123.45 → 12.35.
    Amount percent(const Decimal& percentage) const { return times(percentage.percentage()); }
    // The amount times an exchange rate, in a currency of toDecimals, rounded once to its unit.
    Amount convertedAt(const Decimal& rate, int toDecimals) const
    {
        const int places = usableDecimals(toDecimals);
        Wide product = 0;
        Wide factor = rate.digits();
        int factorScale = rate.scale();
        // Only a factor of more digits than any typed number would overflow; it loses its last ones.
        while (__builtin_mul_overflow(_units, factor, &product)) {
            factor = dividedRounded(factor, 10);
            --factorScale;
        }
        const int shift = places - _decimals - factorScale;
        if (shift >= 0)
            return Amount(product * powerOfTen(shift), places);
        return Amount(dividedRounded(product, powerOfTen(-shift)), places);
    }

    // The share of this amount that part is of whole (whole above zero), rounded once: 100.00 × 1 ÷ 3 → 33.33.
    Amount shareOf(const Amount& part, const Amount& whole) const
    {
        const int places = std::max(part._decimals, whole._decimals);
        return Amount(dividedRounded(_units * part.unitsAt(places), whole.unitsAt(places)), _decimals);
    }

    Amount operator-() const { return Amount(-_units, _decimals); }
    Amount abs() const { return _units < 0 ? -*this : *this; }
    friend Amount operator+(const Amount& first, const Amount& second)
    {
        const int places = std::max(first._decimals, second._decimals);
        return Amount(first.unitsAt(places) + second.unitsAt(places), places);
    }
    friend Amount operator-(const Amount& first, const Amount& second) { return first + -second; }
    Amount& operator+=(const Amount& other) { return *this = *this + other; }
    Amount& operator-=(const Amount& other) { return *this = *this - other; }

    friend bool operator==(const Amount& first, const Amount& second) { return (first - second)._units == 0; }
    friend std::strong_ordering operator<=>(const Amount& first, const Amount& second)
    {
        return (first - second)._units <=> 0;
    }

private:
    constexpr Amount(Wide units, int decimals)
        : _units(units)
        , _decimals(usableDecimals(decimals))
    {
    }

    Wide unitsAt(int places) const { return _units * powerOfTen(places - _decimals); }

    Wide _units = 0;
    int _decimals = defaultDecimals;
};

} // namespace ledrovo::Money
