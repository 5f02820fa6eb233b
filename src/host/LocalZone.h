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

    // Makes the library look at the kept zone file again, so a change of the system zone is followed (the file
    // is read again only when it changed). Does nothing when keep() did not set TZ or TZ was changed since.
    static void refresh();

    // How often the program calls refresh().
    static constexpr int refreshIntervalMs = 60 * 1000;

private:
    static QByteArray _keptValue;
};

} // namespace ledrovo::host
