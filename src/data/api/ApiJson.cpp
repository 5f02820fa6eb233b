/*
 * Reads typed fields from JSON objects and writes texts and times back. The readers look a field
 * up with presentValue and use the fallback if it finds nothing. A value of the wrong type throws
 * InvalidInput naming the record and key, except in dateTime, which falls back instead.
 */
#include "data/api/ApiJson.h"

#include "data/errors/DataError.h"

#include <cmath>
#include <stdexcept>

namespace ledrovo::apijson
{

namespace
{

// Being noreturn, it lets wholeNumber end without a return after its last call. The text reads
// like: invoice: "total" is not a number.
[[noreturn]] void wrongType(const char* record, const char* key, const char* expected)
{
    throw InvalidInput(DataErrorKind::ServerAnswerInvalid,
                       std::string(record) + ": \"" + key + "\" is not " + expected);
}

} // namespace

void requireObject(const Json& object, const char* record)
{
    if (!object.is_object())
        throw InvalidInput(DataErrorKind::ServerAnswerInvalid, std::string(record) + ": not a JSON object");
}

QString text(const Json& object, const char* record, const char* key, const QString& fallback)
{
    // The fallback replaces a missing value only; an empty text is kept.
    return optionalText(object, record, key).value_or(fallback);
}

std::optional<QString> optionalText(const Json& object, const char* record, const char* key)
{
    const Json* value = presentValue(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        wrongType(record, key, "a text");
    return fromUtf8(value->get<std::string>());
}

bool boolean(const Json& object, const char* record, const char* key, bool fallback)
{
    const Json* value = presentValue(object, key);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        wrongType(record, key, "a boolean");
    return value->get<bool>();
}

qint64 wholeNumber(const Json& object, const char* record, const char* key, qint64 fallback)
{
    const Json* value = presentValue(object, key);
    if (!value)
        return fallback;
    if (value->is_number_integer())
        return value->get<qint64>();
    if (value->is_number_float()) {
        const double number = value->get<double>();
        if (!std::isfinite(number))
            wrongType(record, key, "a finite number");
        // Cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<qint64>(std::trunc(number));
    }
    wrongType(record, key, "a number");
}

QDateTime dateTime(const Json& object, const char* key, const QDateTime& now)
{
    const Json* value = presentValue(object, key);
    if (!value)
        return now;
    const QDateTime parsed = QDateTime::fromString(jsonText(*value), Qt::ISODateWithMs);
    // A text that does not parse gives now as well. At UTC+3, 10:00Z becomes 13:00 local time.
    return parsed.isValid() ? parsed.toLocalTime() : now;
}

Json optionalTextJson(const std::optional<QString>& value)
{
    // No value becomes a JSON null.
    return value ? Json(toUtf8(*value)) : Json();
}

std::string isoText(const QDateTime& value)
{
    // Written in local time without an offset, which dateTime reads back as local time.
    return toUtf8(value.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
}

} // namespace ledrovo::apijson
