/*
 * Reads single values out of a server's JSON object, refusing a value of the wrong kind instead of
 * converting it. Most readers look the key up through presentValue, take their fallback when it
 * gives nothing, and check the kind before reading. The stricter readers build on the lenient ones
 * or repeat the check with a message that does not allow null.
 */
#include "data/sync/ServerJson.h"

#include "data/sync/ServerTime.h"

#include <cstdint>
#include <limits>

namespace ledrovo::serverjson
{

namespace
{

// Never returns, so callers may dereference their pointer or optional right after the check. A key
// of "id" with "a text" reads: Server field "id" must be a text.
[[noreturn]] void fail(const char* key, const char* expected)
{
    throw ServerDataError(std::string("Server field \"") + key + "\" must be " + expected);
}

// A value that is not text gives none, just like unreadable text, so each caller decides whether
// that is a failure.
std::optional<QDateTime> parseTime(const Json& value)
{
    if (!value.is_string())
        return std::nullopt;
    return readIsoTime(value.get_ref<const std::string&>());
}

} // namespace

const Json& requireObject(const Json& value, const char* what)
{
    if (!value.is_object())
        throw ServerDataError(std::string(what) + " must be a JSON object");
    return value;
}

QString requiredText(const Json& object, const char* key)
{
    const Json* value = presentValue(object, key);
    if (!value || !value->is_string())
        fail(key, "a text");
    return fromUtf8(value->get_ref<const std::string&>());
}

std::optional<QString> optionalText(const Json& object, const char* key)
{
    const Json* value = presentValue(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        fail(key, "a text or null");
    return fromUtf8(value->get_ref<const std::string&>());
}

QString textOr(const Json& object, const char* key, const QString& fallback)
{
    return optionalText(object, key).value_or(fallback);
}

std::optional<double> optionalNumber(const Json& object, const char* key)
{
    const Json* value = presentValue(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        fail(key, "a number or null");
    return value->get<double>();
}

double numberOr(const Json& object, const char* key, double fallback)
{
    return optionalNumber(object, key).value_or(fallback);
}

double requiredNumber(const Json& object, const char* key)
{
    const std::optional<double> value = optionalNumber(object, key);
    // Only a missing or null value gets here; one of another kind has already thrown inside
    // optionalNumber.
    if (!value)
        fail(key, "a number");
    return *value;
}

// Kinds are checked strictly: 3 passes, while 3.0 is held as floating point and refused. Only
// unsigned values need the range check, since signed ones already fit.
qint64 integerOr(const Json& object, const char* key, qint64 fallback)
{
    const Json* value = presentValue(object, key);
    if (!value)
        return fallback;
    // A number above what a signed 64-bit integer holds would read back wrapped (2^64 - 1 as -1).
    if (!value->is_number_integer()
        || (value->is_number_unsigned()
            && value->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max())))
        fail(key, "a whole number or null");
    return value->get<qint64>();
}

qint64 requiredInteger(const Json& object, const char* key)
{
    if (!presentValue(object, key))
        fail(key, "a whole number");
    // The 0 is never returned, because a missing or null value has failed above.
    return integerOr(object, key, 0);
}

bool booleanOr(const Json& object, const char* key, bool fallback)
{
    const Json* value = presentValue(object, key);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        fail(key, "true, false or null");
    return value->get<bool>();
}

QDateTime timeOr(const Json& object, const char* key, const QDateTime& fallback)
{
    return optionalTime(object, key).value_or(fallback);
}

// Unlike the other optional readers, this one does not throw for a value of the wrong kind: a
// number here gives none.
std::optional<QDateTime> optionalTime(const Json& object, const char* key)
{
    const Json* value = presentValue(object, key);
    return value ? parseTime(*value) : std::nullopt;
}

QDateTime requiredTime(const Json& object, const char* key)
{
    const Json* value = presentValue(object, key);
    const std::optional<QDateTime> time = value ? parseTime(*value) : std::nullopt;
    if (!time)
        fail(key, "an ISO-8601 time");
    return *time;
}

qint64 versionOf(const Json& object)
{
    const qint64 version = integerOr(object, "version", 1);
    if (version < 0)
        fail("version", "a whole number of 0 or more");
    return version;
}

const Json& listOf(const Json& object, const char* key)
{
    // Static, so that the reference returned for a missing list stays valid after the call.
    static const Json empty = Json::array();
    const Json* value = presentValue(object, key);
    if (!value)
        return empty;
    if (!value->is_array())
        fail(key, "a list");
    // Points into the caller's object, which must outlive the use of the list.
    return *value;
}

} // namespace ledrovo::serverjson
