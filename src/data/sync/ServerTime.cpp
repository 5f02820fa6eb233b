#include "data/sync/ServerTime.h"

#include <QString>

#include <algorithm>

namespace ledrovo::serverjson
{

namespace
{

// The number the `count` ASCII digits from `at` spell; -1 when one of them is no digit.
int digitsAt(std::string_view text, size_t at, size_t count)
{
    int value = 0;
    for (size_t index = at; index < at + count; ++index) {
        const char character = text[index];
        if (character < '0' || character > '9')
            return -1;
        value = value * 10 + (character - '0');
    }
    return value;
}

struct Offset
{
    Qt::TimeSpec spec = Qt::LocalTime;
    int seconds = 0;
};

// The zone that ends the text from `at` on: nothing, "Z" or "+HH:MM" / "-HH:MM"; none for anything else.
std::optional<Offset> zoneAt(std::string_view text, size_t at)
{
    const size_t left = text.size() - at;
    if (left == 0)
        return Offset {};
    if (left == 1 && text[at] == 'Z')
        return Offset {Qt::UTC, 0};
    if (left != 6 || (text[at] != '+' && text[at] != '-') || text[at + 3] != ':')
        return std::nullopt;
    const int hours = digitsAt(text, at + 1, 2);
    const int minutes = digitsAt(text, at + 4, 2);
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
        return std::nullopt;
    const int seconds = (hours * 60 + minutes) * 60;
    return Offset {Qt::OffsetFromUTC, text[at] == '-' ? -seconds : seconds};
}

// The forms a server writes, "yyyy-MM-ddTHH:mm:ss[.f...][Z|+HH:MM]", of a valid date and time; none for any other
// text, valid or not (hour 24, a comma before the fraction, a zone without minutes), which Qt reads instead.
std::optional<QDateTime> readServerForm(std::string_view text)
{
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    if (year < 1 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0
        || second > 59)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    size_t at = 19;
    int msec = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        const size_t first = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        if (at == first)
            return std::nullopt;
        // The first four digits, rounded to milliseconds (half a millisecond up), as Qt reads a fraction; what
        // follows them does not count. One that rounds up to the next second is left to Qt.
        const size_t read = std::min<size_t>(at - first, 4);
        const int digits = digitsAt(text, first, read);
        static constexpr int toMilliseconds[] = {0, 100, 10, 1};
        msec = read == 4 ? (digits + 5) / 10 : digits * toMilliseconds[read];
        if (msec > 999)
            return std::nullopt;
    }
    const std::optional<Offset> zone = zoneAt(text, at);
    if (!zone)
        return std::nullopt;
    const QTime timeOfDay(hour, minute, second, msec);
    const QDateTime time(date, timeOfDay, zone->spec, zone->seconds);
    // A local time the clocks skip (moved on by the zone) is left to Qt.
    if (!time.isValid() || time.date() != date || time.time() != timeOfDay)
        return std::nullopt;
    return time.toLocalTime();
}

} // namespace

std::optional<QDateTime> readIsoTime(std::string_view text)
{
    if (std::optional<QDateTime> time = readServerForm(text))
        return time;
    const QDateTime time
        = QDateTime::fromString(QString::fromUtf8(text.data(), qsizetype(text.size())), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time.toLocalTime();
}

} // namespace ledrovo::serverjson
