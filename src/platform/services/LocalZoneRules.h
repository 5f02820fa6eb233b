#pragma once

// Local wall-clock time of a stored moment under the system zone's rules as Qt reads them from the zone database,
// for a thread that turns many moments into local text (a page of rows in their wire form). QDateTime's own local
// time asks the C library's zone for every value under the lock Qt keeps around the process's environment, and that
// lock is shared by every thread: on the window's thread QtNetwork takes it for each request it makes.
// Safe to call from any thread.

#include <QDateTime>

namespace ledrovo
{

class LocalZoneRules
{
public:
    // The moment in the local zone: the date and time of day QDateTime::fromSecsSinceEpoch gives, held in the system
    // zone itself (Qt::TimeZone) rather than as local time, so the value and its text cost no further conversion.
    // When Qt knows no rules for the system zone, or its rules and the C library's tell another time, it is
    // QDateTime::fromSecsSinceEpoch itself.
    static QDateTime at(qint64 secondsSinceEpoch);
    // Checks the system zone at the next conversion, however recently it was checked (TZ was changed on purpose).
    static void recheckNow();

    // How long a reading of the system zone is used before it is checked against the C library again: a change of
    // the system's zone (the program names another zone in TZ when it sees one) shows within it.
    static constexpr qint64 recheckIntervalMs = 60 * 1000;
};

} // namespace ledrovo
