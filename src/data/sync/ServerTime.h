#pragma once

// The times a server sends, read as local time. A pull reads several in every row of the answer, so the forms a server
// writes (date, "T", hours:minutes:seconds, a fraction of any length, then nothing, "Z" or an offset "+03:00") are
// read here directly; any other text is read by Qt's own ISO-8601 reading, so the result is always the one
// QDateTime::fromString(text, Qt::ISODateWithMs).toLocalTime() gives, and none where that is invalid.

#include <QDateTime>

#include <optional>
#include <string_view>

namespace ledrovo::serverjson
{

std::optional<QDateTime> readIsoTime(std::string_view text);

} // namespace ledrovo::serverjson
