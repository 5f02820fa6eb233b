#pragma once

#include <QByteArray>

namespace testsupport
{

// Sets TZ for one scope and puts the previous value back afterwards.
class TimeZoneScope
{
public:
    explicit TimeZoneScope(const char* zone);
    ~TimeZoneScope();
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    QByteArray _previous;
    bool _hadPrevious;
};

} // namespace testsupport
