#include "host/LocalZone.h"

#include <QtGlobal>

#include <ctime>

namespace ledrovo::host
{

QByteArray LocalZone::_keptValue;

bool LocalZone::keep(const QString& systemZonePath)
{
#ifdef Q_OS_UNIX
    if (qEnvironmentVariableIsSet("TZ") || !systemZonePath.startsWith(u'/'))
        return false;
    // The leading colon asks for the file itself, as an unset TZ does.
    _keptValue = ":" + systemZonePath.toLocal8Bit();
    qputenv("TZ", _keptValue);
    tzset();
    return true;
#else
    Q_UNUSED(systemZonePath);
    return false;
#endif
}

void LocalZone::refresh()
{
#ifdef Q_OS_UNIX
    if (_keptValue.isEmpty() || qgetenv("TZ") != _keptValue)
        return;
    // The library checks the zone file only when the text of TZ changes, so the same file is named by a second
    // spelling (one more leading slash) every other time; the file is then read again only if it changed.
    const QByteArray path = _keptValue.mid(1);
    _keptValue = ":" + (path.startsWith("//") ? path.mid(1) : "/" + path);
    qputenv("TZ", _keptValue);
    tzset();
#endif
}

} // namespace ledrovo::host
