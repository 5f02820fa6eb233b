#pragma once

#include "platform/http/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace ledrovo::apijson
{

// Readers for the API records: an absent or null key gives the default; a key of another JSON type is an error
// (std::invalid_argument naming the record and the key).
QString text(const Json& object, const char* record, const char* key, const QString& fallback);
std::optional<QString> optionalText(const Json& object, const char* record, const char* key);
bool boolean(const Json& object, const char* record, const char* key, bool fallback);
qint64 wholeNumber(const Json& object, const char* record, const char* key, qint64 fallback);
// "created_at": the text form of the value parsed as ISO-8601, else `now`.
QDateTime dateTime(const Json& object, const char* key, const QDateTime& now);
void requireObject(const Json& object, const char* record);

Json optionalTextJson(const std::optional<QString>& value);
// ISO-8601 with milliseconds and no zone suffix, as the server payloads carry local times.
std::string isoText(const QDateTime& value);

} // namespace ledrovo::apijson
