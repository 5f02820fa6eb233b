#pragma once

// Keeps the C library's local zone loaded for the whole program. With TZ unset, every conversion between a
// date-time and local time re-checks the system zone file (a stat per value, several per row read from the book);
// naming that file in TZ once lets the library keep what it read, with the very same rules, DST included.

#include <QByteArray>
#include <QString>

namespace ledrovo::host
{

class LocalZone
{
public:
    // Names the system zone file in TZ when TZ is unset; a TZ the user set is left as it is. Call it at start,
    // before any thread runs: TZ is read by every thread that converts a date. The path is absolute. Returns
    // whether TZ was set.
    static bool keep(const QString& systemZonePath = QStringLiteral("/etc/localtime"));

    // Follows a change of the system zone: when the zone file, a link into the zone database, names another zone
    // than before, TZ names that zone, so the library reads it. Does nothing when keep() did not set TZ or TZ was
    // changed since. Each value TZ takes is one the library and Qt's own zone code both read as the system zone.
    static void refresh();

    // How often the program calls refresh().
    static constexpr int refreshIntervalMs = 60 * 1000;

private:
    // The zone the system zone file links to ("Africa/Khartoum"); empty when it is no such link.
    static QByteArray _linkedZone();

    static QString _systemZonePath;
    static QByteArray _keptValue;
    static QByteArray _keptZone;
};

} // namespace ledrovo::host
