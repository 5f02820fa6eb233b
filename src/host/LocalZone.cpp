#include "host/LocalZone.h"

#include <QFileInfo>
#include <QtGlobal>

#include <ctime>

namespace ledrovo::host
{

QString LocalZone::_systemZonePath;
QByteArray LocalZone::_keptValue;
QByteArray LocalZone::_keptZone;

bool LocalZone::keep(const QString& systemZonePath)
{
#ifdef Q_OS_UNIX
    if (qEnvironmentVariableIsSet("TZ") || !systemZonePath.startsWith(u'/'))
        return false;
    _systemZonePath = systemZonePath;
    _keptZone = _linkedZone();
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
    const QByteArray zone = _linkedZone();
    if (zone.isEmpty() || zone == _keptZone)
        return;
    // The library reads the zone again only when the text of TZ changes: a zone's name is a new text, and it
    // names the same rules as the link does.
    _keptZone = zone;
    _keptValue = ":" + zone;
    qputenv("TZ", _keptValue);
    tzset();
#endif
}

QByteArray LocalZone::_linkedZone()
{
    static const QString database = QStringLiteral("/zoneinfo/");
    const QString target = QFileInfo(_systemZonePath).symLinkTarget();
    const qsizetype at = target.lastIndexOf(database);
    return at < 0 ? QByteArray() : target.mid(at + database.size()).toLocal8Bit();
}

} // namespace ledrovo::host
