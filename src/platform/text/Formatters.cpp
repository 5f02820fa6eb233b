/*
 * Builds the text of amounts, dates and currency labels from explicit rules rather than a locale.
 * Amounts meet in fixed(), which rounds and settles the sign; grouped() adds commas to its result
 * and money() a label. The date functions all end in dateTime(), which walks a pattern and hands
 * each run of a field letter to formatField(). Reading goes the other way, through InputLimits,
 * whose own message for a too large amount is written with grouped(), so the two units depend on
 * each other.
 */
#include "platform/text/Formatters.h"

#include "platform/money/BookCurrency.h"
#include "platform/money/Money.h"
#include "platform/text/InputLimits.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace ledrovo
{

namespace Formatters
{

namespace
{

// Pads to a width of two but never cuts: 7 gives "07" and 2026 stays "2026", so a two-digit year
// has to be reduced before the call.
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Inserts "," between groups of three digits of the integral part of an already formatted number.
QString groupIntegralPart(const QString& number)
{
    // The sign is set aside because it would count as a digit: "-123456" would become "-,123,456".
    const bool isNegative = number.startsWith(QLatin1Char('-'));
    const QString unsignedNumber = isNegative ? number.mid(1) : number;
    const qsizetype pointIndex = unsignedNumber.indexOf(QLatin1Char('.'));
    QString integral = pointIndex < 0 ? unsignedNumber : unsignedNumber.left(pointIndex);
    const QString fraction = pointIndex < 0 ? QString() : unsignedNumber.mid(pointIndex);
    // Works from the right, so an insertion never shifts the places still to come: "1234567" takes
    // a comma at 4, then at 1. Stopping at 0 keeps "123456" from starting with one, and leaves
    // "inf" and "nan" whole.
    for (qsizetype index = integral.size() - 3; index > 0; index -= 3)
        integral.insert(index, QLatin1Char(','));
    return (isNegative ? QStringLiteral("-") : QString()) + integral + fraction;
}

// One field of a date pattern: the run of one letter and its length.
QString formatField(QChar letter, qsizetype count, const QDateTime& moment)
{
    const QDate day = moment.date();
    const QTime time = moment.time();
    switch (letter.unicode()) {
    case 'y':
        // Only a run of exactly two letters shortens the year; any other length prints it in full.
        return count == 2 ? twoDigits(day.year() % 100) : QString::number(day.year());
    case 'M':
        // Three letters and four give the same full name, as there is no abbreviated form.
        if (count >= 3)
            return arabicMonthName(day.month());
        return count == 2 ? twoDigits(day.month()) : QString::number(day.month());
    case 'd':
        return count == 2 ? twoDigits(day.day()) : QString::number(day.day());
    case 'E':
        return arabicDayName(day.dayOfWeek());
    case 'H':
        return count == 2 ? twoDigits(time.hour()) : QString::number(time.hour());
    case 'h': {
        // The 12-hour clock has no zero: hours 0 and 12 both show 12, and 13 shows 1.
        const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
        return count == 2 ? twoDigits(hour) : QString::number(hour);
    }
    case 'm':
        return count == 2 ? twoDigits(time.minute()) : QString::number(time.minute());
    case 's':
        return count == 2 ? twoDigits(time.second()) : QString::number(time.second());
    case 'a':
        return time.hour() < 12 ? QStringLiteral("ص") : QStringLiteral("م");
    default:
        return QString(count, letter);
    }
}

} // namespace

QString fixed(double amount, int decimals)
{
    // An amount shows as the book rounds it (1.005 → "1.01", where the double alone prints "1.00"); more decimals
    // than any currency holds (an exchange rate) print as the number reads.
    const bool isCurrencyPlaces = decimals >= 0 && decimals <= Money::largestDecimals;
    // An infinity or NaN has no decimal digits to round, so it goes on to QString::number below.
    if (isCurrencyPlaces && std::isfinite(amount))
        return QString::fromStdString(Money::held(amount, decimals).text());
    QString text = QString::number(amount, 'f', decimals);
    // "-0.00" reads as a debt of nothing; show it as zero.
    if (text.startsWith(QLatin1Char('-')) && text.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        text.remove(0, 1);
    return text;
}

QString grouped(double amount, int decimals)
{
    return groupIntegralPart(fixed(amount, decimals));
}

namespace
{

// "1.2345e-05" → "0.000012345", "1e+21" → "1000000000000000000000": the same digits with the
// point moved, so that every significant digit stays.
QString plainDecimal(const QString& exponentForm)
{
    // Expects a text that holds an "e"; toInt() accepts the exponent's sign and leading zeros, as
    // in "+21" or "-05".
    const qsizetype exponentAt = exponentForm.indexOf(QLatin1Char('e'));
    QString mantissa = exponentForm.left(exponentAt);
    const int exponent = exponentForm.mid(exponentAt + 1).toInt();
    const bool isNegative = mantissa.startsWith(QLatin1Char('-'));
    if (isNegative)
        mantissa.remove(0, 1);
    const qsizetype pointAt = mantissa.indexOf(QLatin1Char('.'));
    const qsizetype integerDigits = pointAt < 0 ? mantissa.size() : pointAt;
    const QString digits = QString(mantissa).remove(QLatin1Char('.'));
    // How many digits stand before the point once the exponent is applied. "1.2345e-05" gives 1 -
    // 5 = -4, so four zeros follow "0."; "1e+21" gives 22, so 21 zeros follow the single digit.
    const qsizetype newPointAt = integerDigits + exponent;

    QString plain;
    if (newPointAt <= 0)
        plain = QStringLiteral("0.") + QString(-newPointAt, QLatin1Char('0')) + digits;
    else if (newPointAt >= digits.size())
        plain = digits + QString(newPointAt - digits.size(), QLatin1Char('0'));
    else
        plain = digits.left(newPointAt) + QLatin1Char('.') + digits.mid(newPointAt);
    return isNegative ? QLatin1Char('-') + plain : plain;
}

} // namespace

QString quantity(double value)
{
    return QString::fromStdString(Money::Decimal::fromDouble(value).text());
}

QString shortest(double amount)
{
    // Returns early because NaN equals nothing, itself included, and ".0" must not be added to a
    // word.
    if (!std::isfinite(amount))
        return QString::number(amount);
    // Seventeen significant digits are enough for any double to read back unchanged, so this
    // stands if no shorter candidate does.
    QString text = QString::number(amount, 'g', std::numeric_limits<double>::max_digits10);
    // 'g' picks the shortest of up to 17 digits only for some values; try fewer digits first.
    for (int precision = 1; precision <= std::numeric_limits<double>::max_digits10; ++precision) {
        const QString candidate = QString::number(amount, 'g', precision);
        // The first precision that reads back exactly has the fewest digits: 0.1 stops at one, 15
        // at two, because one digit gives "2e+01".
        if (candidate.toDouble() == amount) {
            text = candidate;
            break;
        }
    }
    // Short precisions bring exponents even for small round numbers: 100 is found as "1e+02",
    // becomes "100" here and "100.0" below.
    if (text.contains(QLatin1Char('e')))
        text = plainDecimal(text);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

// The reason for a refusal is dropped here; a caller that has to tell an empty text from a too
// large one needs the AmountReading itself.
std::optional<double> parseTypedAmount(const QString& text)
{
    // One reading for every form: the Arabic separators and the amount bound included.
    return InputLimits::readTypedAmount(text).amount;
}

QString dateTime(const QDateTime& moment, const QString& pattern)
{
    QString result;
    for (qsizetype index = 0; index < pattern.size();) {
        const QChar letter = pattern.at(index);
        if (letter == QLatin1Char('\'')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('\''), index + 1);
            // A quote left open takes the rest of the pattern literally; index then lands past the
            // end and the loop stops.
            const qsizetype stop = end < 0 ? pattern.size() : end;
            // Two quotes in a row stand for one quote character.
            result += end == index + 1 ? QStringLiteral("'") : pattern.mid(index + 1, stop - index - 1);
            index = stop + 1;
            continue;
        }
        if (!QStringLiteral("yMdEHhmsa").contains(letter)) {
            result += letter;
            ++index;
            continue;
        }
        // A field ends where its letter changes, so "ddMM" splits into "dd" and "MM" without a
        // separator.
        qsizetype count = 1;
        while (index + count < pattern.size() && pattern.at(index + count) == letter)
            ++count;
        result += formatField(letter, count, moment);
        index += count;
    }
    return result;
}

QString date(const QDate& day, const QString& pattern)
{
    // Hour, minute and second fields in the pattern would print midnight, as a day carries no
    // time.
    return dateTime(QDateTime(day, QTime(0, 0)), pattern);
}

QString day(const QDateTime& moment)
{
    return dateTime(moment, QString::fromLatin1(dayPattern));
}

QString hoursMinutes(const QDateTime& moment)
{
    // Case matters: "mm" is minutes, while "MM" would print the month.
    return dateTime(moment, QStringLiteral("HH:mm"));
}

QString currencyLabel(const QString& currencyCode)
{
    // Also shapes the fallback below: " usd " comes back as "USD".
    const QString code = currencyCode.trimmed().toUpper();
    if (code.isEmpty() || code == BookCurrency::defaultCode)
        return QStringLiteral("ج.س");
    if (code == QLatin1String("SAR"))
        return QStringLiteral("ر.س");
    if (code == QLatin1String("AED"))
        return QStringLiteral("د.إ");
    if (code == QLatin1String("EGP"))
        return QStringLiteral("ج.م");
    return code;
}

QString money(double amount, const QString& currencyCode, int decimals)
{
    // The number is not grouped: 1234567.5 shows as "1234567.50" before its label.
    return fixed(amount, decimals) + QLatin1Char(' ') + currencyLabel(currencyCode);
}

QString arabicMonthName(int month)
{
    static const QStringList names {QStringLiteral("يناير"),
                                    QStringLiteral("فبراير"),
                                    QStringLiteral("مارس"),
                                    QStringLiteral("أبريل"),
                                    QStringLiteral("مايو"),
                                    QStringLiteral("يونيو"),
                                    QStringLiteral("يوليو"),
                                    QStringLiteral("أغسطس"),
                                    QStringLiteral("سبتمبر"),
                                    QStringLiteral("أكتوبر"),
                                    QStringLiteral("نوفمبر"),
                                    QStringLiteral("ديسمبر")};
    // An invalid QDate reports month 0, which gives an empty name instead of an index out of
    // range.
    return month >= 1 && month <= 12 ? names.at(month - 1) : QString();
}

QString arabicDayName(int dayOfWeek)
{
    // Order matters: the list starts on Monday, the day QDate numbers 1.
    static const QStringList names {QStringLiteral("الاثنين"),
                                    QStringLiteral("الثلاثاء"),
                                    QStringLiteral("الأربعاء"),
                                    QStringLiteral("الخميس"),
                                    QStringLiteral("الجمعة"),
                                    QStringLiteral("السبت"),
                                    QStringLiteral("الأحد")};
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? names.at(dayOfWeek - 1) : QString();
}

} // namespace Formatters

} // namespace ledrovo
