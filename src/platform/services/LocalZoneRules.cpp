#include "platform/services/LocalZoneRules.h"

#include <QMutex>
#include <QTimeZone>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <memory>

namespace ledrovo
{

namespace
{

struct ZoneReading
{
    QByteArray zoneVariable {};
    QTimeZone zone {};
    // Whether Qt's rules tell the local time the C library tells, at every instant tried.
    bool isUsable = false;
};

// Written only under readingMutex; read by every thread.
std::atomic<std::shared_ptr<const ZoneReading>> currentReading;
std::atomic<qint64> checkedAtMs {0};
QBasicMutex readingMutex;

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool tellsLocalTime(const QTimeZone& zone, qint64 secondsSinceEpoch)
{
    const QDateTime local = QDateTime::fromSecsSinceEpoch(secondsSinceEpoch);
    const QDateTime zoned = QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, zone);
    return local.date() == zoned.date() && local.time() == zoned.time();
}

std::shared_ptr<const ZoneReading> readZone()
{
    auto reading = std::make_shared<ZoneReading>();
    reading->zoneVariable = qgetenv("TZ");
    reading->zone = QTimeZone::systemTimeZone();
    bool agrees = reading->zone.isValid();
    // A zone Qt names otherwise than the C library reads it (a copied zone file, an unusual TZ) shows as another
    // offset somewhere in these forty years: once a month, at shifting hours, and now.
    constexpr qint64 day = 24 * 60 * 60;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (qint64 moment = now - 30 * 365 * day; agrees && moment <= now + 10 * 365 * day; moment += 30 * day + 3607)
        agrees = tellsLocalTime(reading->zone, moment);
    reading->isUsable = agrees && tellsLocalTime(reading->zone, now);
    return reading;
}

std::shared_ptr<const ZoneReading> checkedReading(qint64 nowMs)
{
    const QMutexLocker locker(&readingMutex);
    std::shared_ptr<const ZoneReading> reading = currentReading.load();
    if (reading && nowMs - checkedAtMs.load() < LocalZoneRules::recheckIntervalMs)
        return reading; // another thread checked meanwhile
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (!reading || qgetenv("TZ") != reading->zoneVariable
        || (reading->isUsable && !tellsLocalTime(reading->zone, now))) {
        reading = readZone();
        currentReading.store(reading);
    }
    checkedAtMs.store(nowMs);
    return reading;
}

} // namespace

QDateTime LocalZoneRules::at(qint64 secondsSinceEpoch)
{
    const qint64 nowMs = steadyMs();
    std::shared_ptr<const ZoneReading> reading = currentReading.load();
    if (!reading || nowMs - checkedAtMs.load() >= recheckIntervalMs)
        reading = checkedReading(nowMs);
    if (!reading->isUsable)
        return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch);
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, reading->zone);
}

void LocalZoneRules::recheckNow()
{
    checkedAtMs.store(steadyMs() - recheckIntervalMs);
}

} // namespace ledrovo
