/*
 * Swaps the whole process's TZ variable and has the C library reread it.
 */
#include "support/TimeZoneScope.h"

#include <QtGlobal>

#include <ctime>

namespace testsupport
{

TimeZoneScope::TimeZoneScope(const char* zone)
    : _previous(qgetenv("TZ"))
    , _hadPrevious(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", zone);
    tzset();
}

TimeZoneScope::~TimeZoneScope()
{
    // An empty TZ differs from an unset one, hence the flag.
    if (_hadPrevious)
        qputenv("TZ", _previous);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace testsupport
