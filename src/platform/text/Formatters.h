#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace ledrovo
{

// The one place that turns numbers and dates into text and amounts back into numbers.
// Numbers use Western digits 0-9, "." as the decimal point and "," for grouping; dates use Arabic month and
// day names with Western digits. Nothing else calls QString::number or QLocale::toString on an amount.
//
//     Formatters::fixed(1500, 2)                      // "1500.00"
//     Formatters::grouped(1234567.5)                  // "1,234,567.50"  (the pattern "#,##0.00")
//     Formatters::date(day, "EEEE، d MMMM yyyy")      // "الأحد، 14 ديسمبر 2026"
//     Formatters::parseTypedAmount("١٬٢٣٤٫٥")         // 1234.5; nullopt for "abc", "nan", "1e5"
namespace Formatters
{

// Fixed decimals, no grouping: 1500 → "1500.00". A negative zero prints without its sign.
QString fixed(double amount, int decimals);

// Fixed decimals with "," between groups of three: 1234567.5 → "1,234,567.50".
QString grouped(double amount, int decimals = 2);

// The shortest text that reads back as the same double, with at least one decimal: 15 → "15.0", 0.1 → "0.1".
QString shortest(double amount);

// A quantity, a percentage or a rate as it was typed: 2 → "2", 1.5 → "1.5", -2 → "-2", never "2.0".
QString quantity(double value);

// An amount as a user types it into any form, read by InputLimits::readTypedAmount: an optional sign and "." as
// the decimal point, "," or "٬" between groups of three (as grouped() writes it) and the digits of any script with
// the Arabic decimal separator, read as Western ones; nothing past InputLimits::maximumAmount.
// "1,234.5" → 1234.5, "١٬٢٣٤٫٥" → 1234.5; "1,23", "12,,345" and twenty digits are refused.
std::optional<double> parseTypedAmount(const QString& text);

// Formats with a pattern of these fields (other letters must be quoted with '...'; every other character is
// copied): yyyy yy MMMM MMM MM M dd d EEEE EEE HH H hh h mm m ss s a.
// MMMM and MMM give the Arabic month name, EEEE and EEE the Arabic day name, a gives "ص" or "م".
QString dateTime(const QDateTime& moment, const QString& pattern);
QString date(const QDate& day, const QString& pattern);

// The one way a day is written on screens and in documents: "2026/12/15" (file names, which cannot hold "/",
// use "yyyy-MM-dd").
inline constexpr const char* dayPattern = "yyyy/MM/dd";
QString day(const QDateTime& moment);

// Hours and minutes, 24-hour clock: "09:05".
QString hoursMinutes(const QDateTime& moment);

// The label shown after an amount in a currency: the Arabic abbreviation of the currencies the book seeds
// ("SDG" → "ج.س", "SAR" → "ر.س", "AED" → "د.إ", "EGP" → "ج.م"), the code itself for any other ("USD").
// An empty code is the book's own currency, the Sudanese pound.
QString currencyLabel(const QString& currencyCode);

// An amount with fixed decimals and its currency label: (1500, "SDG") → "1500.00 ج.س".
QString money(double amount, const QString& currencyCode, int decimals = 2);

// Arabic names: month 1-12, weekday 1 (Monday) - 7 (Sunday) as QDate::dayOfWeek numbers them.
QString arabicMonthName(int month);
QString arabicDayName(int dayOfWeek);

} // namespace Formatters

} // namespace ledrovo
