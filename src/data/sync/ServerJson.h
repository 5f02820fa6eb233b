#pragma once

// Reading the rows the server sends. A required value that is missing, null or of another kind
// throws ServerDataError; the other readers give their fallback for a missing or null value.

#include "data/errors/DataError.h"
#include "platform/http/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

namespace ledrovo::serverjson
{

class ServerDataError : public DataRefusal
{
public:
    explicit ServerDataError(const std::string& detail)
        : DataRefusal(DataErrorKind::ServerAnswerInvalid, detail)
    {
    }
};

// The value itself, which must be an object.
const Json& requireObject(const Json& value, const char* what);

QString requiredText(const Json& object, const char* key);
std::optional<QString> optionalText(const Json& object, const char* key);
QString textOr(const Json& object, const char* key, const QString& fallback);
double numberOr(const Json& object, const char* key, double fallback);
std::optional<double> optionalNumber(const Json& object, const char* key);
double requiredNumber(const Json& object, const char* key);
qint64 integerOr(const Json& object, const char* key, qint64 fallback);
qint64 requiredInteger(const Json& object, const char* key);
bool booleanOr(const Json& object, const char* key, bool fallback);
// ISO-8601 text as local time; the fallback also for text that does not parse.
QDateTime timeOr(const Json& object, const char* key, const QDateTime& fallback);
// None also for text that does not parse.
std::optional<QDateTime> optionalTime(const Json& object, const char* key);
// Text that does not parse is a failure too.
QDateTime requiredTime(const Json& object, const char* key);
// "version", or 1 when it is missing or null.
qint64 versionOf(const Json& object);
// The list under `key` where it stands in the object, not a copy of it (an answer may hold thousands of rows); a
// missing or null one is empty, anything else but a list a failure.
const Json& listOf(const Json& object, const char* key);

} // namespace ledrovo::serverjson
